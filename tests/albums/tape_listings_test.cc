// The side summary, the side listing with its legend, and clearing every
// side, as the tape menu and the output files show them.
#include "listings.h"

#include <gtest/gtest.h>
#include <string>

#include "define.h"
#include "tape_tables.h"

namespace {

using namespace tape_tables;

using TapeListings = TapeTables;

// Runs tape_used on side with no keyboard input and returns what it printed; sides are numbered
// from 0 but shown from 1, so side 1 prints as "Side 2".
std::string summary_of(int side) {
  return run_dialogue("", [side] { tape_used(stdout, side); }).out;
}

// tapelen and each time are in seconds: 2700 is 45:00, and 2790 runs 90 seconds past it, shown as
// "over by 01:30".
TEST_F(TapeListings, SummaryAgainstTheTapeLength) {
  struct {
    int len, time;
    const char *tail;
  } cases[] = {
      {2700, 0, "0 cuts for 00:00 so far. (45:00 remaining)\n"},
      {2700, 2700, "1 cuts for 45:00 so far. - Perfect fit!\n"},
      {2700, 2790, "1 cuts for 46:30 so far. *** over by 01:30\n"},
      {1350, 1349, "1 cuts for 22:29 so far. (00:01 remaining)\n"},
  };
  for (auto &c : cases) {
    // put_cut appends, so the tables are reset for each case; the case with time 0 puts no cut and
    // shows "0 cuts".
    init();
    tapelen = static_cast<int16_t>(c.len);
    if (c.time > 0)
      put_cut(1, 0, 0, c.time, "Cut");
    EXPECT_EQ(summary_of(1), std::string("\nSide 2 of tape has ") + c.tail);
  }
}

// Fifty cuts of 546 minutes make 1638000 seconds.
TEST_F(TapeListings, SummaryOfALongSideIsTrue) {
  // 32760 seconds is 546:00, and fifty of them total 1638000 seconds, past what an int16_t holds;
  // against the 45:00 tape that is over by 27255:00.
  for (int i = 0; i < MAXTAPECUTS; i++)
    put_cut(3, 0, 0, 32760, "Mix");
  EXPECT_EQ(summary_of(3), "\nSide 4 of tape has 50 cuts for 27300:00 so far. "
                           "*** over by 27255:00\n");
}

TEST_F(TapeListings, FileListingPointsToTheLegend) {
  // Album and cut given from 0 are listed from 1, as "2  5"; the artist "Guest" does not appear in
  // the listing.
  put_cut(0, 1, 4, 187, "Fifth Cut");
  for (int i = 1; i < 11; i++)
    put_cut(0, 0, 0, 1, "Filler");
  put_cut(0, 1, 4, 187, "Fifth Cut", "Guest");
  // Written to a file, the listing gains the line pointing to the legend that cut_trail prints;
  // 187 + 10 + 187 seconds make 06:24, leaving 38:36.
  FILE *fp = tmpfile();
  ontape(fp, 0);
  cut_trail(fp);
  rewind(fp);
  std::string text;
  for (int ch; (ch = fgetc(fp)) != EOF;)
    text += static_cast<char>(ch);
  fclose(fp);
  std::string expected =
      "\nSide 1 of tape has 12 cuts for 06:24 so far. (38:36 remaining)\n"
      "\t(See bottom of page for column descriptions)\n"
      "  1.  2  5 03:07 Fifth Cut\n";
  for (int i = 2; i <= 11; i++) {
    char buf[64];
    // %3d pads the sequence number to three columns, matching " 12." below.
    snprintf(buf, sizeof buf, "%3d.  1  1 00:01 Filler\n", i);
    expected += buf;
  }
  expected +=
      " 12.  2  5 03:07 Fifth Cut\n"
      " |   |  |  |     |\n"
      " |   |  |  |     -- Name of cut\n"
      " |   |  |  --- Time of cut\n"
      " |   |  --- Cut number on album\n"
      " |   --- Album number (see top of page)\n"
      " --- Sequence number on tape\n";
  EXPECT_EQ(text, expected);
}

TEST_F(TapeListings, ScreenListingHasNoPointer) {
  put_cut(0, 0, 0, 60, "One");
  // The same listing on stdout has no pointer line.
  Said said = run_dialogue("", [] { ontape(stdout, 0); });
  EXPECT_EQ(said.out,
            "\nSide 1 of tape has 1 cuts for 01:00 so far. (44:00 remaining)\n"
            "  1.  1  1 01:00 One\n");
}

// Sides 1 and 3 hold cuts; side 2 only a title, which it keeps.
void fill_sides() {
  // tapelen 1800 (30:00) is why side 1 shows 29:00 remaining in the question below.
  put_cut(0, 0, 0, 60, "One", "Guest");
  set_text(&tapes[0].ts_name, "First");
  set_text(&tapes[0].ts_art, "Band");
  put_cut(2, 1, 2, 90, "Three");
  set_text(&tapes[1].ts_name, "Kept");
  tapeside = 2;
  tapelen = 1800;
}

const std::string kZapQuestion =
    "\nSide 1 of tape has 1 cuts for 01:00 so far. (29:00 remaining)\n"
    "  1.  1  1 01:00 One\n"
    "\n***WARNING****!\n4 tape sides will be cleared!\n"
    "\nContinue? (y or n): ";

void expect_cleared() {
  // Sides 0 and 2 lose their cuts, time and texts, while side 1's title, tapeside and tapelen stay
  // as set.
  for (int s : {0, 2}) {
    EXPECT_EQ(tapes[s].ts_num, 0);
    EXPECT_EQ(tapes[s].ts_time, 0);
    EXPECT_EQ(tapes[s].ts_name, nullptr);
    EXPECT_EQ(tapes[s].ts_art, nullptr);
    check_side(s);
  }
  EXPECT_STREQ(tapes[1].ts_name, "Kept");
  EXPECT_EQ(tapeside, 2);
  EXPECT_EQ(tapelen, 1800);
}

TEST_F(TapeListings, ZapAsksFirst) {
  // Answers starting with y, in either case and after blanks, clear; any other answer, an empty
  // one included, cancels and leaves the sides as they were.
  for (const char *yes : {"y\n", "Yes\n", "  y\n"}) {
    init();
    fill_sides();
    Said said = run_dialogue(yes, [] { zap_tape(1); });
    EXPECT_EQ(said.out, kZapQuestion) << yes;
    expect_cleared();
  }
  for (const char *no : {"n\n", "\n", "x\n"}) {
    init();
    fill_sides();
    Said said = run_dialogue(no, [] { zap_tape(1); });
    EXPECT_EQ(said.out, kZapQuestion + "Command cancelled.\n") << no;
    EXPECT_EQ(order(0), "One");
    EXPECT_EQ(order(2), "Three");
    EXPECT_STREQ(tapes[0].ts_name, "First");
  }
}

TEST_F(TapeListings, ZapWithoutAskingSaysNothing) {
  fill_sides();
  // With 0, zap_tape clears without asking or printing.
  Said said = run_dialogue("", [] { zap_tape(0); });
  EXPECT_EQ(said.out, "");
  EXPECT_EQ(said.err, "");
  expect_cleared();
}

}  // namespace
