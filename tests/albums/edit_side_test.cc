// Deleting, moving and editing cuts on the current side: the cuts left
// and their order, the side's time, the messages, and the side invariants
// after every answer.
#include "edit_side.h"

#include <gtest/gtest.h>
#include <string>

#include "define.h"
#include "tape_tables.h"

namespace {

using namespace tape_tables;

// The listing line of cut k of numbered_side.
std::string line(int k) {
  // Cut k of numbered_side is listed as album 1, cut k, k*10 seconds and name "k"; k = 2 gives "
  // 2.  1  2 00:20 2".
  char buf[64];
  int sec = k * 10;
  snprintf(buf, sizeof buf, "%3d.  1 %2d %02d:%02d %d\n", k, k, sec / 60,
           sec % 60, k);
  return buf;
}

// 10 + 20 + ... + 60 = 210 s, which is 03:30, leaving 41:30 of 45:00.
const std::string kSixSummary =
    "\nSide 1 of tape has 6 cuts for 03:30 so far. (41:30 remaining)\n";

// del_tape prints the summary once more before this, so its output starts with kSixSummary twice.
std::string six_listing() {
  std::string s = kSixSummary;
  for (int k = 1; k <= 6; k++)
    s += line(k);
  return s;
}

using DeleteCuts = TapeTables;

TEST_F(DeleteCuts, RangesConfirmationAndGapClosing) {
  const std::string ask = "Delete? (y or n): ";
  // "2-3,5" then y leaves 10 + 40 + 60 = 110 s; in "2,7" and "5-8" the cuts before the bad number
  // are listed and nothing is deleted; a repeated cut is listed twice but deleted once; a reversed
  // range such as 4-2 lists nothing, yet in "6-1,3-4" the valid 3-4 still goes, leaving 140; "
  // Yes" with a space confirms here.
  struct {
    const char *answers;
    std::string shown;  // after the prompt for the cuts
    const char *left;
    long time;
  } cases[] = {
      {"2-3,5\ny\n", line(2) + line(3) + line(5) + ask, "1 4 6", 110},
      {"2-3,5\nn\n", line(2) + line(3) + line(5) + ask + "Delete cancelled.\n",
       "1 2 3 4 5 6", 210},
      {"2\n Yes\n", line(2) + ask, "1 3 4 5 6", 190},
      {"2\n\n", line(2) + ask + "Delete cancelled.\n", "1 2 3 4 5 6", 210},
      {"7\n", "Invalid range (7 to 7)\n", "1 2 3 4 5 6", 210},
      {"2,7\n", line(2) + "Invalid range (7 to 7)\n", "1 2 3 4 5 6", 210},
      {"5-8\n", line(5) + line(6) + "Invalid range (5 to 8)\n", "1 2 3 4 5 6",
       210},
      {"0-1\n", "Invalid range (0 to 1)\n", "1 2 3 4 5 6", 210},
      {"1,1\ny\n", line(1) + line(1) + ask, "2 3 4 5 6", 200},
      {"2-4,3\ny\n", line(2) + line(3) + line(4) + line(3) + ask, "1 5 6",
       120},
      {"4-2\ny\n", ask, "1 2 3 4 5 6", 210},
      {"6-1,3-4\ny\n", line(3) + line(4) + ask, "1 2 5 6", 140},
      {"1-6\ny\n", line(1) + line(2) + line(3) + line(4) + line(5) + line(6) +
                       ask,
       "", 0},
      {"\n", "", "1 2 3 4 5 6", 210},
      {"x\n", "", "1 2 3 4 5 6", 210},
      {"1-\n", "", "1 2 3 4 5 6", 210},
  };
  for (auto &c : cases) {
    // Each case rebuilds the six-cut side, since the confirmed cases change it.
    init();
    numbered_side(0, 6);
    Said said = run_dialogue(c.answers, del_tape);
    EXPECT_EQ(said.out, kSixSummary + six_listing() +
                            "Enter cut to delete (1 to 6) or ENTER to cancel: " +
                            c.shown)
        << c.answers;
    EXPECT_EQ(said.err, "") << c.answers;
    // order gives the names of the side's cuts, which are numbers for numbered_side.
    EXPECT_EQ(order(0), c.left) << c.answers;
    EXPECT_EQ(tapes[0].ts_time, c.time) << c.answers;
    check_side(0);
  }
}

TEST_F(DeleteCuts, LastCutLeavesTitleAndArtist) {
  // Album index 1 and cut 4 are listed as 2 and 5, so the listing numbers from 1; 187 s is 03:07,
  // leaving 41:53.
  put_cut(0, 1, 4, 187, "Only", "Guest");
  set_text(&tapes[0].ts_name, "Side Title");
  set_text(&tapes[0].ts_art, "Side Artist");
  Said said = run_dialogue("1\ny\n", del_tape);
  std::string summary =
      "\nSide 1 of tape has 1 cuts for 03:07 so far. (41:53 remaining)\n";
  EXPECT_EQ(said.out, summary + summary + "  1.  2  5 03:07 Only\n" +
                          "Enter cut to delete (1 to 1) or ENTER to cancel: " +
                          "  1.  2  5 03:07 Only\nDelete? (y or n): ");
  // The side ends empty, yet its title and artist stay.
  EXPECT_EQ(tapes[0].ts_num, 0);
  EXPECT_EQ(tapes[0].ts_time, 0);
  EXPECT_STREQ(tapes[0].ts_name, "Side Title");
  EXPECT_STREQ(tapes[0].ts_art, "Side Artist");
  check_side(0);
}

TEST_F(DeleteCuts, EmptySideHasNothingToDelete) {
  // The fixture's side 1 starts empty, so the summary prints and the command ends without a
  // prompt.
  Said said = run_dialogue("1\ny\n", del_tape);
  EXPECT_EQ(said.out,
            "\nSide 1 of tape has 0 cuts for 00:00 so far. (45:00 remaining)\n"
            "Nothing to delete.  Command cancelled.\n");
}

// Only the current side changes.
TEST_F(DeleteCuts, ActsOnTheCurrentSide) {
  numbered_side(0, 3);
  numbered_side(2, 3);
  // tapeside picks the side by index; tapes[2] is side 3, and only its cut 2 goes.
  tapeside = 2;
  run_dialogue("2\ny\n", del_tape);
  EXPECT_EQ(order(0), "1 2 3");
  EXPECT_EQ(order(2), "1 3");
  check_side(0);
  check_side(2);
}

using MoveCuts = TapeTables;

TEST_F(MoveCuts, PositionsAndOrder) {
  const std::string first =
      "Enter position (1 to 6) of cut to move or ENTER to cancel: ";
  auto second = [](int from) {
    return "Enter position (1 to 6) of where to move cut " +
           std::to_string(from) + " or ENTER to cancel: ";
  };
  const std::string invalid = "Invalid position.  Command cancelled.\n";
  // Moving 5 to 2 shifts cuts 2 to 4 one place down, giving 1 5 2 3 4 6; text after a number is
  // ignored; any unusable position, first or second, prints the invalid message, and only an empty
  // first answer leaves silently.
  struct {
    const char *answers;
    std::string shown;  // after the first prompt
    const char *order;
  } cases[] = {
      {"5\n2\n", line(5) + second(5) + "Cut moved from position 5 to position 2\n",
       "1 5 2 3 4 6"},
      {"2\n5\n", line(2) + second(2) + "Cut moved from position 2 to position 5\n",
       "1 3 4 5 2 6"},
      {"1\n6\n", line(1) + second(1) + "Cut moved from position 1 to position 6\n",
       "2 3 4 5 6 1"},
      {"6\n1\n", line(6) + second(6) + "Cut moved from position 6 to position 1\n",
       "6 1 2 3 4 5"},
      {"2x\n 4 please\n",
       line(2) + second(2) + "Cut moved from position 2 to position 4\n",
       "1 3 4 2 5 6"},
      {"3\n3\n", line(3) + second(3) + "It's already there.  Command cancelled.\n",
       "1 2 3 4 5 6"},
      {"3\n\n", line(3) + second(3) + invalid, "1 2 3 4 5 6"},
      {"3\n7\n", line(3) + second(3) + invalid, "1 2 3 4 5 6"},
      {"3\n-1\n", line(3) + second(3) + invalid, "1 2 3 4 5 6"},
      {"0\n", invalid, "1 2 3 4 5 6"},
      {"7\n", invalid, "1 2 3 4 5 6"},
      {"-2\n", invalid, "1 2 3 4 5 6"},
      {"abc\n", invalid, "1 2 3 4 5 6"},
      {"99999999999999999999\n", invalid, "1 2 3 4 5 6"},
      {"\n", "", "1 2 3 4 5 6"},
  };
  for (auto &c : cases) {
    init();
    numbered_side(0, 6);
    Said said = run_dialogue(c.answers, move_tape);
    EXPECT_EQ(said.out, six_listing() + first + c.shown) << c.answers;
    EXPECT_EQ(said.err, "") << c.answers;
    EXPECT_EQ(order(0), c.order) << c.answers;
    // A move only reorders, so the total stays 210.
    EXPECT_EQ(tapes[0].ts_time, 210) << c.answers;
    check_side(0);
  }
}

TEST_F(MoveCuts, LastOfAFullSideToTheFront) {
  // The expected order has 50 numbers, so the side is full at 50 cuts; the last moves to the front
  // and the rest shift down across the whole array.
  numbered_side(0, MAXTAPECUTS);
  run_dialogue("50\n1\n", move_tape);
  std::string expected = "50";
  for (int k = 1; k <= 49; k++)
    expected += " " + std::to_string(k);
  EXPECT_EQ(order(0), expected);
  // The moved entry carries all its fields.
  EXPECT_EQ(tapes[0].ts_tape[0].tape_cut, 49);
  EXPECT_EQ(tapes[0].ts_tape[0].tape_sec, 500);
  check_side(0);
}

TEST_F(MoveCuts, OneCutIsNothingToMove) {
  numbered_side(0, 1);
  // With one cut there is nowhere to move it, and neither the listing nor a prompt appears.
  Said said = run_dialogue("1\n2\n", move_tape);
  EXPECT_EQ(said.out, "Nothing to move.\n");
  EXPECT_EQ(order(0), "1");
}

TEST_F(MoveCuts, MoveTcutCopiesTheWholeEntry) {
  // put_cut takes the side, album index, cut index, seconds, name and an optional artist.
  put_cut(1, 3, 7, 99, "Name", "Artist");
  put_cut(1, 0, 0, 1, "Other");
  char *name = tapes[1].ts_tape[0].t_cname;
  set_text(&tapes[1].ts_tape[1].t_cname, nullptr);  // given up before the copy
  // Copies entry 0 of side 2 onto entry 1, pointers included.
  move_tcut(1, 1, 0);
  const struct tape &t = tapes[1].ts_tape[1];
  EXPECT_EQ(t.tape_rec, 3);
  EXPECT_EQ(t.tape_cut, 7);
  EXPECT_EQ(t.tape_sec, 99);
  EXPECT_EQ(t.t_cname, name);  // the same text, not a copy
  EXPECT_STREQ(t.t_cart, "Artist");
  // Leave one owner of each text for the cleanup.
  tapes[1].ts_tape[0].t_cname = nullptr;
  tapes[1].ts_tape[0].t_cart = nullptr;
}

using EditCuts = TapeTables;

// Cut 2 of a side of three ("1" to "3", 10, 20 and 30 seconds) carries the
// artist Guest; each field is kept, changed or refused.
TEST_F(EditCuts, EachFieldKeptChangedOrRefused) {
  const std::string ask = "Enter position (1 to 3) to edit, or ENTER to return: ";
  const std::string name = "Name (ENTER keeps 2): ";
  const std::string time = "Time (ENTER keeps 00:20): ";
  const std::string artist = "Artist (ENTER keeps Guest, - for none): ";
  // "3.05" is read as 3:05, 185 s; a zero time, text, a bare number, 99999:00 and seconds of 60 or
  // more are each refused with a new prompt until 1:00 is given, and "-" then drops the artist;
  // editing cut 3 leaves cut 2 as set up; invalid positions prompt again until ENTER.
  struct {
    const char *answers;
    std::string shown;  // after the first prompt
    const char *err;
    const char *name, *artist;
    int sec;
  } cases[] = {
      {"2\n\n\n\n", name + time + artist + "  2.  1  2 00:20 2\n" + ask, "",
       "2", "Guest", 20},
      {"2\n Short Title\n3.05\nSolo\n",
       name + time + artist + "  2.  1  2 03:05 Short Title\n" + ask, "",
       "Short Title", "Solo", 185},
      {"2\n\n0:00\nx\n5\n99999:00\n99:99\n1.60\n1:00\n-\n",
       name + time + time + time + time + time + time + time + artist +
           "  2.  1  2 01:00 2\n" + ask,
       "Invalid time (0:00).  Try again.\n"
       "Invalid time (x).  Try again.\n"
       "Invalid time (5).  Try again.\n"
       "Invalid time (99999:00).  Try again.\n"
       "Invalid time (99:99): the seconds must be below 60.  Try again.\n"
       "Invalid time (1.60): the seconds must be below 60.  Try again.\n",
       "2", nullptr, 60},
      // With no artist to keep, the prompt offers none.
      {"3\n\n\n\n", "Name (ENTER keeps 3): Time (ENTER keeps 00:30): "
                     "Artist (ENTER for none): "
                     "  3.  1  3 00:30 3\n" + ask, "", "2", "Guest", 20},
      {"0\n4\nabc\n-1\n\n",
       "Invalid position (0).\n" + ask + "Invalid position (4).\n" + ask +
           "Invalid position (abc).\n" + ask + "Invalid position (-1).\n" + ask,
       "", "2", "Guest", 20},
  };
  for (auto &c : cases) {
    init();
    numbered_side(0, 3);
    set_text(&tapes[0].ts_tape[1].t_cart, "Guest");
    Said said = run_dialogue(c.answers, edit_tape);
    // After each edit the cut's line is shown and the position prompt returns; the dialogue ends
    // when the input runs out.
    EXPECT_EQ(said.out, ask + c.shown) << c.answers;
    EXPECT_EQ(said.err, c.err) << c.answers;
    const struct tape &t = tapes[0].ts_tape[1];
    EXPECT_STREQ(t.t_cname, c.name) << c.answers;
    EXPECT_STREQ(t.t_cart, c.artist) << c.answers;
    EXPECT_EQ(t.tape_sec, c.sec) << c.answers;
    EXPECT_EQ(order(0), std::string("1 ") + c.name + " 3") << c.answers;
    check_side(0);
  }
}

TEST_F(EditCuts, OneEditAfterAnotherAndAnEmptySide) {
  // Even with empty input the message comes at once, since no prompt is shown for an empty side.
  Said said = run_dialogue("", edit_tape);
  EXPECT_EQ(said.out, "Side 1 has no cuts.\n");
  tapeside = 2;
  numbered_side(2, 2);
  // Two edits run in one dialogue: cut 1 is renamed, then cut 2 is set to 1:00 with artist Singer,
  // so the side lasts 10 + 60 = 70 s.
  run_dialogue("1\nFirst\n\n\n2\n\n1:00\nSinger\n", edit_tape);
  EXPECT_EQ(order(2), "First 2");
  EXPECT_STREQ(tapes[2].ts_tape[1].t_cart, "Singer");
  EXPECT_EQ(tapes[2].ts_time, 70);
  check_side(2);
}

// A side's total must stay a time the program can show and save: a
// longer time that would pass 546:07 is refused, a shorter one is not.
TEST_F(EditCuts, TimeMayNotPushTheSidePastSixteenBits) {
  // 32000 + 700 = 32700 s; 546:07 is 32767 s, the largest 16-bit signed value.
  put_cut(0, 0, 0, 32000, "Long");
  put_cut(0, 0, 1, 700, "Short");
  // 20:00 would make 32000 + 1200 = 33200 and 12:48 would make 32768, so both are refused; 12:47
  // brings the side to exactly 32767.
  Said said = run_dialogue("2\n\n20:00\n12:48\n12:47\n\n", edit_tape);
  EXPECT_EQ(said.err, "Invalid time (20:00): the side would last longer than "
                      "546:07.  Try again.\n"
                      "Invalid time (12:48): the side would last longer than "
                      "546:07.  Try again.\n");
  EXPECT_EQ(tapes[0].ts_time, 32767);
  check_side(0);
}

}  // namespace
