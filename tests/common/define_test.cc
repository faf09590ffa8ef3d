// The reset of the global tables.
#include "define.h"

#include <gtest/gtest.h>

#include "fields.h"

TEST(Init, EmptiesEveryTableAndReleasesTexts) {
  // The tables start reset, so the texts taken with getcore below are the only ones the next init
  // must release.
  init();
  tot_dat = 3;
  max_open = 3;
  datafile[1].df_fname = getcore("a.dat");
  datafile[1].df_time = 7;
  tkeep = 2;
  keep[1].ka_name = getcore("Title");
  keep[1].ka_end = 4;
  tcuts = 4;
  cuts[3].cut_name = getcore("Cut");
  cuts[3].cut_min = 3;
  tapes[2].ts_name = getcore("Side");
  tapes[2].ts_num = 1;
  tapes[2].ts_tape[0].t_cname = getcore("Cut");
  // Tape settings get values away from their defaults, so the checks below show init restoring
  // defaults rather than zeroing.
  tapelen = 1800;
  tapeside = 2;
  tapegap = 0;
  tapeleader = 10;

  init();
  init();  // a second reset changes nothing and frees nothing twice

  EXPECT_EQ(tot_dat, 0);
  // max_open returns to 5, not 0: init restores a default here.
  EXPECT_EQ(max_open, 5);
  EXPECT_EQ(datafile[1].df_fname, nullptr);
  EXPECT_EQ(datafile[1].df_time, 0);
  EXPECT_EQ(tkeep, 0);
  EXPECT_EQ(keep[1].ka_name, nullptr);
  EXPECT_EQ(keep[1].ka_end, 0);
  EXPECT_EQ(tcuts, 0);
  EXPECT_EQ(cuts[3].cut_name, nullptr);
  EXPECT_EQ(cuts[3].cut_min, 0);
  EXPECT_EQ(tapes[2].ts_name, nullptr);
  EXPECT_EQ(tapes[2].ts_num, 0);
  EXPECT_EQ(tapes[2].ts_tape[0].t_cname, nullptr);
  // The tape settings come back as 2700, 0, 2 and 4, which are defaults and not zeros.
  EXPECT_EQ(tapelen, 2700);
  EXPECT_EQ(tapeside, 0);
  EXPECT_EQ(tapegap, 2);
  EXPECT_EQ(tapeleader, 4);
}

// Clearing an entry releases its texts once, however often it is cleared,
// and set_text replaces a text by a copy of its own.
TEST(OwnedTexts, SetAndClearReleaseEachTextOnce) {
  // Earlier tests may have left texts in these entries, so the tables are reset first.
  init();
  char typed[] = "Typed";
  set_text(&tapes[0].ts_name, typed);
  // set_text stores its own copy, not the caller's array, so clearing can release it without
  // touching the caller's memory.
  EXPECT_NE(tapes[0].ts_name, typed);
  EXPECT_STREQ(tapes[0].ts_name, "Typed");
  // A second set_text replaces the stored copy with a copy of the new text.
  set_text(&tapes[0].ts_name, "Other");
  EXPECT_STREQ(tapes[0].ts_name, "Other");
  tapes[0].ts_num = 1;
  tapes[0].ts_time = 40000;
  set_text(&tapes[0].ts_tape[0].t_cname, "Cut");
  set_text(&keep[0].ka_art, "Artist");
  keep[0].ka_end = 2;
  set_text(&cuts[1].cut_name, "Cut");
  cuts[1].cut_sec = 5;
  // The second round finds null pointers and must neither release anything again nor fail.
  for (int twice = 0; twice < 2; twice++) {
    // clear_side also releases the texts of the cuts a side holds, such as t_cname.
    clear_side(tapes[0]);
    clear_keep(keep[0]);
    clear_cut(cuts[1]);
  }
  EXPECT_EQ(tapes[0].ts_name, nullptr);
  EXPECT_EQ(tapes[0].ts_num, 0);
  EXPECT_EQ(tapes[0].ts_time, 0);
  EXPECT_EQ(tapes[0].ts_tape[0].t_cname, nullptr);
  EXPECT_EQ(keep[0].ka_art, nullptr);
  EXPECT_EQ(keep[0].ka_end, 0);
  EXPECT_EQ(cuts[1].cut_name, nullptr);
  EXPECT_EQ(cuts[1].cut_sec, 0);
}
