#!/usr/bin/env python3
"""The session fuzzer's checks fire on crafted session output, and stay
quiet on a clean one, so a broken checker cannot pass sessions silently."""

import os
import random
import sys
import unittest

sys.dont_write_bytecode = True     # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from checks import (best_balance, best_fill, check_labels_result,  # noqa: E402
                    check_output, check_plans, check_roundtrip,
                    check_save_sides, side_length)
import monkey  # noqa: E402

CLEAN_SCREEN = (b"\nSide 1 of tape has 2 cuts for 07:40 so far. "
                b"(37:20 remaining)\n"
                b"  1.  1  1 04:35 Barometer Falling\n"
                b"  2.  1  3 03:05 Tin Roof Telegram\n"
                b"Press ENTER to continue: ")

CLEAN_CUT_LIST = (b"1 Albums selected from database. "
                  b"(Load CD changer in same order)\n"
                  b"\t  1. Glasshouse Weather (by Juniper Static)\n"
                  b"\nSide 1 of tape has 2 cuts for 07:40 so far. "
                  b"(37:20 remaining)\n"
                  b"\t(See bottom of page for column descriptions)\n"
                  b"  1.  1  1 04:35 Barometer Falling\n"
                  b"  2.  1  3 03:05 Tin Roof Telegram\n"
                  b"\nSide 2 of tape has 0 cuts for 00:00 so far. "
                  b"(45:00 remaining)\n"
                  b"\t(See bottom of page for column descriptions)\n")

HEAD = (b"*\n* This file is a load file for the CD program.\n*\n"
        b"* You should probably not play around with it.\n*\n"
        b"*\n* tot_dat, tot_album,MAXSIDES,mast_name\n1|4|4|music.mst\n"
        b"* tkeep, tcuts, tapelen,tapeside\n")


def save_file(counts=b"1|3|2700|0", side=b"Side|Juniper Static|2|456",
              entries=b"\t0|0|275|Barometer Falling|\n"
                      b"\t0|2|181|Tin Roof Telegram|\n"):
    text = HEAD + counts + b"\n"
    text += (b"* Kept Album 0:\n* ka_name, ka_art, ka_beg, ka_end\n"
             b"Glasshouse Weather|Juniper Static|0|3\n"
             b"* Cuts: #, name, min, sec\n"
             b"\t0|Barometer Falling|4:35|\n\t1|Glass|5:03|\n"
             b"\t2|Tin Roof Telegram|3:01|\n")
    text += b"*\n* Tape Configuration\n*\n"
    for s in range(4):
        text += b"* Tape Side %d:\n* name, artist, number cuts, tot time\n" % s
        text += (side + b"\n" + entries) if s == 0 else b"||0|0\n"
        text += b"*\n* End Tape Side %d\n*\n" % s
    return text


def signatures(findings):
    return [sig for sig, _ in findings]


class OutputChecks(unittest.TestCase):
    def test_clean_session_has_no_finding(self):
        files = {"t.cut": CLEAN_CUT_LIST, "one.dmp": save_file()}
        self.assertEqual(check_output(CLEAN_SCREEN, b"", 0, False, files), [])

    def test_album_listing_after_a_summary_is_not_a_side_listing(self):
        screen = (b"\nSide 1 of tape has 0 cuts for 00:00 so far. "
                  b"(45:00 remaining)\n"
                  b"\t  1. 1999 1999 Glass Harbour (by Red Band)\n"
                  b"\t 1.  9:40 Outro\n")
        self.assertEqual(check_output(screen, b"", 0, False, {}), [])

    def test_each_fault_is_found(self):
        cases = [
            # (stdout, stderr, status, hang, files, expected signature)
            (b"", b"add_tape.cc:115:14: runtime error: signed integer "
                  b"overflow: 2147483647 + 252 cannot be represented in type "
                  b"'int'\n", 1, False, {},
             "session: add_tape.cc:115:14: runtime error: signed integer "
             "overflow: # + # cannot be represented in type 'int'"),
            (b"", b"==1==ERROR: AddressSanitizer: heap-buffer-overflow on "
                  b"address 0x1\n    #0 0x5 in list_tcut /w/albums/listings.cc:"
                  b"86:3\n", 1, False, {},
             "session: ERROR: AddressSanitizer: heap-buffer-overflow "
             "in listings.cc"),
            (b"", b"", 0, True, {}, "session: hang (no answer asked for, "
                                    "no end)"),
            (b"", b"Internal error.  Album has only 2 fields.\n", 4, False,
             {}, "session: exit status 4: Internal error.  Album has only # "
                 "fields."),
            (b"", b"", -11, False, {}, "session: exit status -11: "),
            (b"Enter option: \0", b"", 0, False, {},
             "session: NUL byte in standard output"),
            (b"", b"", 0, False, {"t.cas": b"studio\0\n"},
             "session: NUL byte in cas"),
            (CLEAN_SCREEN.replace(b"07:40 so far", b"09:15 so far"), b"", 0,
             False, {}, "screen: side total differs from the sum of its "
                        "cuts"),
            (CLEAN_SCREEN.replace(b"has 2 cuts", b"has 3 cuts"), b"", 0,
             False, {}, "screen: side lists other cuts, its summary says "
                        "another count"),
            (CLEAN_SCREEN.replace(b"  1  3 03:05", b"  1  0 03:05"), b"", 0,
             False, {}, "screen: side lists an album or cut number no "
                        "session makes"),
            (CLEAN_SCREEN.replace(b"  1  3 03:05", b" 31  3 03:05"), b"", 0,
             False, {}, "screen: side lists an album or cut number no "
                        "session makes"),
            (b"Juniper Static|Glasshouse Weather|Northlight|1994|NL-2207\n"
             b" 1. Barometer Falling|4:12\n\r 2. \r 3. Tin Roof|3:41\n\r",
             b"", 0, False, {},
             "screen: the browser lists a cut without a name"),
            (b"", b"", 0, False,
             {"t.cut": CLEAN_CUT_LIST.replace(b"for 07:40", b"for 00:00")},
             "cut list: side total differs from the sum of its cuts"),
            (b"", b"", 0, False,
             {"t.cut": CLEAN_CUT_LIST.replace(b"  2.  1  3 03:05 Tin Roof "
                                              b"Telegram\n", b"")},
             "cut list: side lists other cuts, its summary says another "
             "count"),
        ]
        for out, err, status, hang, files, expected in cases:
            with self.subTest(expected=expected):
                self.assertIn(expected, signatures(
                    check_output(out, err, status, hang, files)))


class SaveFileChecks(unittest.TestCase):
    def test_clean_save_file_has_no_finding(self):
        self.assertEqual(check_save_sides("one.dmp", save_file()), [])

    def test_each_fault_is_found(self):
        cases = [
            (save_file(side=b"Side|Juniper Static|2|2147483647"),
             "save file: side total or count differs from its cuts"),
            (save_file(side=b"Side|Juniper Static|3|456"),
             "save file: side total or count differs from its cuts"),
            (save_file(entries=b"\t0|0|275|Barometer Falling|\n"
                               b"\t0|-1|181|Tin Roof Telegram|\n"),
             "save file: a side's cut has an album or cut number no session "
             "makes"),
            (save_file(entries=b"\t0|0|275|Barometer Falling|\n"
                               b"\t30|2|181|Tin Roof Telegram|\n"),
             "save file: a side's cut has an album or cut number no session "
             "makes"),
            (save_file(entries=b"\t0|0|275|Barometer Falling|\n"
                               b"\t0|1|181|Tin Roof Telegram|\n"),
             "save file: a side's cut names the wrong album or cut"),
            (save_file(counts=b"1|500|2700|0"),
             "save file: the cut pool holds cuts no kept album holds"),
        ]
        for data, expected in cases:
            with self.subTest(expected=expected):
                self.assertIn(expected, signatures(
                    check_save_sides("one.dmp", data)))

    def test_cleared_keep_list_leaves_sides_naming_old_albums(self):
        data = save_file(entries=b"\t0|0|275|Barometer Falling|\n"
                                 b"\t0|1|181|Tin Roof Telegram|\n")
        self.assertEqual(check_save_sides("one.dmp", data, cleared=True), [])

    def test_edited_cut_and_warned_side_title_pass(self):
        data = save_file(entries=b"\t0|0|275|Shorter Name|\n"
                                 b"\t0|1|181|Tin Roof Telegram|\n")
        self.assertEqual(check_save_sides("one.dmp", data, edited=True), [])
        self.assertIn("save file: a side's cut names the wrong album or cut",
                      signatures(check_save_sides("one.dmp", data)))
        data = save_file(side=b"A|B|C|Band|1|99")
        self.assertEqual(check_save_sides("one.dmp", data), [])

    def test_round_trip(self):
        one = save_file()
        self.assertEqual(check_roundtrip("one.dmp", one, [one, one]), [])
        torn = HEAD + b"0|0|2700|0\n"
        self.assertEqual(signatures(check_roundtrip(
            "one.dmp", one, [torn, torn],
            b"Wrong number of fields (4) in Tape Cut Line.\n")),
            ["save -> load -> save differs in a counts line, the load says "
             "Wrong number of fields (...) in Tape Cut Line."])
        blank = one.replace(b"\nGlasshouse Weather|", b"\n Glasshouse Weather|")
        self.assertEqual(signatures(check_roundtrip(
            "one.dmp", blank, [one, one])),
            ["save -> load -> save differs in a kept-album line, silently"])
        # Appended to: the last working set is the one to load.
        self.assertEqual(signatures(check_roundtrip(
            "day.dmp", torn + one, [torn, torn])),
            ["save -> load -> save differs in a counts line, silently"])
        self.assertEqual(check_roundtrip("day.dmp", torn + one, [one, one]),
                         [])
        self.assertEqual(signatures(check_roundtrip(
            "one.dmp", None, [one, torn])),
            ["load -> save -> load -> save differs"])

    def test_label_refused_by_jcard(self):
        self.assertEqual(check_labels_result("t.cas", 0, b"1 card written",
                                             b""), [])
        self.assertEqual(signatures(check_labels_result(
            "t.cas", 1, b"", b"jcard: t.cas:4: cassette block ends early, "
                             b"before the title\n")),
            ["jcard refuses a label: jcard: FILE.cas:#: cassette block ends "
             "early"])


def transcript(steps, tail):
    """A session's standard output and the marks of its answers, from
    (screen, answer) steps and what came after the last answer."""
    out, marks = b"", []
    for screen, answer in steps:
        out += screen.encode("latin-1")
        marks.append((len(out), answer.encode("latin-1")))
    return out + tail.encode("latin-1"), marks


MENU = "\nSide 1 of tape has 1 cuts for 04:12 so far. (40:48 remaining)\n" \
       "Options:\nF\tFill Side from Kept Cuts\n\nEnter Option: "
GAP = "Seconds between cuts (ENTER for 2): "
FORMATS = "\nEnter Output Format, or press ENTER for list (c,l,a,q,?): "
PAUSE = "Press ENTER to continue: "
NORTHBOUND = ("1 Albums selected from database.\n"
              "\t  1. Northbound Signals (by Kestrel Avenue)\n")


def fill_session(side_cut, proposal, gap="", leader=4, kept_cuts=None,
                 cut_list=True):
    """F on side 1, which holds side_cut (a listing line) and lasts 45:00;
    kept: album 1 with Northbound Signals 4:05 and Streetcar Static 3:32,
    or kept_cuts (album list lines).  Without cut_list the survey before
    it shows no sides, as a replay cut down may."""
    kept_cuts = kept_cuts or ("\t 1.  4:05 Northbound Signals\n"
                              "\t 2.  3:32 Streetcar Static (Guest)\n")
    steps = [
        (MENU, "G"), (GAP, ""),
        ("Seconds of leader before the first cut (ENTER for %d): " % leader,
         ""),
        ("Sides are recorded with 2 seconds between cuts and a leader of %d "
         "seconds\n" % leader + MENU, "W"),
        ("\nEnter base name (1 to 8 characters): ", "*"),
        (FORMATS, "a"),
        (NORTHBOUND + kept_cuts + "\t    07:37 Total Time\n" + PAUSE, ""),
        (PAUSE, ""), (FORMATS, "c"), (NORTHBOUND + PAUSE, ""),
        ("\nSide 1 of tape has 1 cuts for 04:12 so far. (40:48 remaining)\n"
         + side_cut + PAUSE, ""),
        (PAUSE, ""), (PAUSE, ""), (PAUSE, ""), (FORMATS, "q"), (MENU, "f"),
        ("Fill side 1 from which kept albums (1 to 1, ENTER for all): ", ""),
        (GAP, "x"), (GAP, gap)]
    if not cut_list:
        del steps[8:14]
    return transcript(steps, proposal + "Add these cuts? (y or n): ")


class PlanChecks(unittest.TestCase):
    def test_side_length(self):
        for secs, gap, leader, expected in [([], 2, 4, 0), ([60], 2, 4, 64),
                                            ([60, 30, 10], 2, 4, 108),
                                            ([60, 30], 0, 0, 90)]:
            self.assertEqual(side_length(secs, gap, leader), expected)

    def test_best_fill(self):
        cases = [
            # (secs, side's cuts, gap, leader, limit, maxcuts, expected)
            ([360, 300, 300], [], 0, 0, 600, 50, [1, 2]),  # not greedy
            ([300, 300, 300], [], 0, 0, 600, 50, [0, 1]),  # earliest
            ([300, 300, 300], [], 0, 0, 600, 1, [0]),
            # The leader and a gap between the two: 4 + 300 + 2 + 294.
            ([300, 294, 295], [], 2, 4, 600, 50, [0, 1]),
            ([300, 295], [], 2, 4, 600, 50, [0]),
            # A side of one cut: each added cut brings a gap.
            ([100, 98], [200], 2, 4, 406, 50, [0, 1]),
            ([100, 98], [200], 2, 4, 405, 50, [0]),
            ([601], [], 0, 0, 600, 50, []),
            ([10], [590], 2, 4, 600, 50, []),
        ]
        for secs, side, gap, leader, limit, maxcuts, expected in cases:
            with self.subTest(secs=secs, side=side, limit=limit):
                self.assertEqual(best_fill(secs, side, gap, leader, limit,
                                           maxcuts), expected)

    def test_best_balance(self):
        cases = [
            # (secs, keep_order, gap, leader, the longer side at best)
            ([360, 300, 300], False, 0, 0, 600),
            ([360, 300, 300], True, 0, 0, 600),
            ([300, 360, 300], True, 0, 0, 660),
            ([300, 360, 300], False, 2, 4, 606),
            ([100], False, 2, 4, 104),
            ([100] * 101, False, 0, 0, None),     # 50 cuts a side at most
        ]
        for secs, keep_order, gap, leader, expected in cases:
            with self.subTest(secs=secs[:3], keep_order=keep_order):
                self.assertEqual(best_balance(secs, keep_order, gap, leader),
                                 expected)

    STALE = "  1.  1  1 04:12 Barometer Falling\n"
    BOTH = ("Proposed for side 1: 2 cuts for 07:37, leaving 33:03 with leader and gaps\n"
            "  2.  1  1 04:05 Northbound Signals\n"
            "  3.  1  2 03:32 Streetcar Static\n")
    SECOND = ("Proposed for side 1: 1 cuts for 03:32, leaving 37:10 with leader and gaps\n"
              "  2.  1  2 03:32 Streetcar Static\n")

    def test_fill_proposals(self):
        held = "  1.  1  1 04:05 Northbound Signals\n"
        cases = [
            # (side's cut, proposal, gap answered, leader, expected)
            (self.STALE, self.BOTH, "", 4, []),
            # The stale entry hides cut 1 of the album now kept.
            (self.STALE, self.SECOND, "", 4,
             ["plan: F's proposal is not the best fit"]),
            (held, self.SECOND.replace("37:10", "37:17"), "", 4, []),
            # An entry with the cut's numbers and name but another time
            # holds another cut.
            (held.replace("04:05", "04:06"), self.SECOND.replace(
                "37:10", "37:16"), "", 4,
             ["plan: F's proposal is not the best fit"]),
            (self.STALE, self.BOTH.replace("33:03", "33:07"), "", 4,
             ["plan: F's time or what it leaves differs from the cuts it "
              "proposes"]),
            # Without gaps and a leader 8 seconds more are left.
            (self.STALE, self.BOTH.replace("33:03", "33:11"), "0", 0, []),
            (self.STALE, "No kept cut fits the 40:48 left on side 1.\n", "",
             4, ["plan: F finds no cut that fits where some do"]),
            (self.STALE, self.BOTH.replace("Streetcar", "Tramcar"), "", 4,
             ["plan: F proposes a cut that is on a side, not kept or not "
              "chosen"]),
        ]
        for side_cut, proposal, gap, leader, expected in cases:
            with self.subTest(side_cut=side_cut, proposal=proposal[:40]):
                out, marks = fill_session(side_cut, proposal, gap, leader)
                self.assertEqual(signatures(check_plans(out, marks, "plan")),
                                 expected)

    def test_fill_after_a_survey_without_the_sides_is_not_checked(self):
        wrong = self.BOTH.replace("33:03", "33:07")
        out, marks = fill_session(self.STALE, wrong)
        self.assertTrue(check_plans(out, marks, "plan"))
        out, marks = fill_session(self.STALE, wrong, cut_list=False)
        self.assertEqual(check_plans(out, marks, "plan"), [])

    def test_fill_prefers_the_earliest_cuts(self):
        # Side 1 has room for one of two cuts of 3:32.
        kept = ("\t 1.  3:32 Northbound Signals\n"
                "\t 2.  3:32 Streetcar Static\n")
        long_cut = "  1.  5  1 40:00 Long\n"
        for cut, expected in [
                ("  2.  1  1 03:32 Northbound Signals\n", []),
                ("  2.  1  2 03:32 Streetcar Static\n",
                 ["plan: F's proposal is not the best fit with the earliest "
                  "cuts"])]:
            with self.subTest(cut=cut):
                out, marks = fill_session(long_cut, "Proposed for side 1: 1 "
                                          "cuts for 03:32, leaving 01:22 with leader and gaps\n" +
                                          cut, kept_cuts=kept)
                self.assertEqual(signatures(check_plans(out, marks, "plan")),
                                 expected)

    def test_cut_number_outside_its_album(self):
        out, marks = fill_session(self.STALE.replace("  1  1 ", "  1  9 "),
                                  self.BOTH)
        self.assertEqual(signatures(check_plans(out, marks, "plan")),
                         ["plan: a side lists a cut number outside its "
                          "album"])
        self.assertEqual(check_plans(out, marks, "plan", cleared=True), [])

    def test_balance_splits(self):
        def session(order, first, second):
            steps = [(MENU, "G"), (GAP, ""),
                     ("Seconds of leader before the first cut (ENTER for "
                      "4): ", ""),
                     ("Sides are recorded with 2 seconds between cuts and a "
                      "leader of 4 seconds\n" + MENU, "b"),
                     ("Keep the order of the cuts (y or n): ", order),
                     (GAP, "")]
            shown = ""
            for side, cuts in ((1, first), (2, second)):
                shown += "\nSide %d of tape has %d cuts for 00:00 so far.\n" \
                    % (side, len(cuts))
                for k, t in enumerate(cuts):
                    shown += "%3d.  1  %d %s Cut\n" % (k + 1, k + 1, t)
            return transcript(steps, shown + "Use this layout? (y or n): ")
        cases = [
            ("n", ["05:00", "05:00"], ["06:00"], []),
            ("y", ["06:00"], ["05:00", "05:00"], []),
            ("n", ["06:00", "05:00"], ["05:00"],
             ["plan: B's split is not the most even"]),
            # In order, A B | C is the best of A | B C and A B | C.
            ("y", ["05:00", "06:00"], ["05:00"], []),
        ]
        for order, first, second, expected in cases:
            with self.subTest(order=order, first=first):
                out, marks = session(order, first, second)
                self.assertEqual(signatures(check_plans(out, marks, "plan")),
                                 expected)


class AnswersFitPrompts(unittest.TestCase):
    TAPE_MENU = ("\nSide 1 of tape has 0 cuts for 00:00 so far. (45:00 "
                 "remaining)\nOptions:\nL\tList Cuts on Tape\nA\tAdd Cuts to "
                 "Tape\nN\tChange to New Side of Tape\nQ\tReturn to Main "
                 "Program\n\nEnter Option: ")

    def test_menu_answers_come_from_the_menu_shown(self):
        rng = random.Random(1)
        letters = set()
        for _ in range(400):
            a = monkey.choose(rng, self.TAPE_MENU, {}, {})
            if len(a) == 1 and a.isalpha():
                letters.add(a.decode().upper())
        self.assertEqual(letters, {"L", "A", "N", "Q"})

    def test_prompts_get_fitting_answers(self):
        names = {"artists": ["Juniper Static"], "titles": ["Paper"],
                 "cuts": ["Salt"]}
        cases = [
            ("Enter new side (1 to 4): ",
             {b"1", b"2", b"3", b"4", b"0", b"5", b"-1", b"2x", b""}),
            ("\nEnter base name (1-8 chars) of Save File: ",
             {b"*", b""} | {n.encode() for n in monkey.SAVE_NAMES}),
            ("\nEnter Output Format, or press ENTER for list (c,l,a,q,?): ",
             {b"c", b"l", b"a", b"q", b"?", b"", b"x"}),
        ]
        rng = random.Random(2)
        for prompt, allowed in cases:
            with self.subTest(prompt=prompt):
                for _ in range(50):
                    self.assertIn(monkey.choose(rng, prompt, names, {}),
                                  allowed)


if __name__ == "__main__":
    unittest.main()
