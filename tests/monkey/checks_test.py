#!/usr/bin/env python3
"""The session fuzzer's checks fire on crafted session output, and stay
quiet on a clean one, so a broken checker cannot pass sessions silently."""

import os
import random
import sys
import unittest

sys.dont_write_bytecode = True     # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from checks import (check_labels_result, check_output, check_roundtrip,  # noqa: E402
                    check_save_sides)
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
             False, {}, "screen: side lists an album or cut number below 1"),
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
             "save file: a side's cut has a negative album or cut number"),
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
