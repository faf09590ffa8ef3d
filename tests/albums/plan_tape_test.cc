// Filling the current side and balancing a cassette: what is proposed and
// shown, the answers that change nothing, and the side invariants after a
// yes.
#include "plan_tape.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"
#include "tape_tables.h"

namespace {

using namespace tape_tables;

// Album 1: A 6:00, B 5:00, C 5:00, the trap for a greedy fill of 10:00.
void keep_greedy_trap() {
  add_kept("Trap", "Band", {{"A", 6, 0, nullptr}, {"B", 5, 0, "Guest"},
                            {"C", 5, 0, nullptr}});
}

const std::string kWhich =
    "Fill side 1 from which kept albums (1 to 1, ENTER for all): ";
const std::string kGap = "Seconds between cuts (ENTER for 0): ";
const std::string kAdd = "Add these cuts? (y or n): ";

using FillTape = TapeTables;

TEST_F(FillTape, ExactFillAndItsAnswers) {
  const std::string side_asked =
      "Enter ARTIST for tape (default Guest, ? for `Various')\n"
      "Enter TITLE for tape side (default Trap, ? for `Various')\n";
  struct {
    int room;
    const char *answers;
    std::string shown;  // after the album question
    const char *err;
    const char *left;   // the side's cuts afterwards
  } cases[] = {
      {600, "\n\ny\n\n\n",
       kGap + "Proposed for side 1: 2 cuts for 10:00, leaving 00:00 with leader and gaps\n"
              "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + kAdd + side_asked,
       "", "B C"},
      {600, "1\n\nn\n",
       kGap + "Proposed for side 1: 2 cuts for 10:00, leaving 00:00 with leader and gaps\n"
              "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + kAdd,
       "", ""},
      // Without a gap 11:30 takes A and B; with one, B and C (below).
      {690, "\n\ny\n\n\n",
       kGap + "Proposed for side 1: 2 cuts for 11:00, leaving 00:30 with leader and gaps\n"
              "  1.  1  1 06:00 A\n  2.  1  2 05:00 B\n" + kAdd +
           "Enter ARTIST for tape (default Band, ? for `Various')\n"
           "Enter TITLE for tape side (default Trap, ? for `Various')\n",
       "", "A B"},
      // 31 seconds between A and B make 11:31.
      {690, "\n61\n-1\nx\n 31\ny\n\n\n",
       kGap + kGap + kGap + kGap +
           "Proposed for side 1: 2 cuts for 10:00, leaving 00:59 with leader and gaps\n"
           "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + kAdd + side_asked,
       "Invalid time (61): from 0 to 60 seconds.  Try again.\n"
       "Invalid time (-1): from 0 to 60 seconds.  Try again.\n"
       "Invalid time (x): from 0 to 60 seconds.  Try again.\n",
       "B C"},
      {299, "\n\n", kGap + "No kept cut fits the 04:59 left on side 1.\n", "", ""},
      {600, "2\n", "Invalid range entered (2 to 2).\n", "", ""},
      {600, "x\n", "Invalid range entered (x).\n", "", ""},
      {600, "1-0\n", "Invalid range entered (1 to 0).\n", "", ""},
  };
  for (auto &c : cases) {
    init();
    // The exact choice alone: no gap, no leader.
    tapegap = 0;
    tapeleader = 0;
    keep_greedy_trap();
    tapelen = static_cast<int16_t>(c.room);
    Said said = run_dialogue(c.answers, fill_tape);
    EXPECT_EQ(said.out, kWhich + c.shown) << c.answers;
    EXPECT_EQ(said.err, c.err) << c.answers;
    EXPECT_EQ(order(0), c.left) << c.answers;
    check_side(0);
  }
}

// Cuts on any side are left out, and so are cuts without a time, with a
// note; the proposal is numbered on after the side's own cuts.
TEST_F(FillTape, CutsOnASideAndCutsWithoutATimeAreLeftOut) {
  keep_greedy_trap();
  add_kept("Quiet", "Band", {{"Silent", 0, 0, nullptr}, {"D", 4, 0, nullptr}});
  put_cut(1, 0, 1, 300, "B");
  put_cut(0, 1, 1, 240, "D");
  tapegap = 0;
  tapeleader = 0;
  tapelen = 240 + 660;
  Said said = run_dialogue("\n\ny\n", fill_tape);
  EXPECT_EQ(said.out,
            "Fill side 1 from which kept albums (1 to 2, ENTER for all): " +
                kGap + "1 kept cuts without a time are left out.\n"
                "Proposed for side 1: 2 cuts for 11:00, leaving 00:00 with leader and gaps\n"
                "  2.  1  1 06:00 A\n  3.  1  3 05:00 C\n" + kAdd);
  EXPECT_EQ(order(0), "D A C");
  EXPECT_EQ(tapes[0].ts_tape[2].tape_rec, 0);
  EXPECT_EQ(tapes[0].ts_tape[2].tape_cut, 2);
  check_side(0);
}

// What F leaves is the side as it will be recorded: the leader before the
// first cut and a gap between each two, the cuts already on the side
// counted with them.  The gap asked for becomes the tape's.
TEST_F(FillTape, LeavingCountsLeaderAndGaps) {
  struct {
    int room, gap, leader;
    bool side_has_cut;  // D 4:00 on the side before the fill
    const char *answers;
    const char *proposed;
    const char *left;
    int gap_after;
  } cases[] = {
      // 4 + 6:00 alone: B and C with their gap would take 10:06.
      {600, 2, 4, false, "\n\ny\n\n\n",
       "Proposed for side 1: 1 cuts for 06:00, leaving 03:56 with leader and gaps\n", "A", 2},
      // 4 + 5:00 + 2 + 5:00 = 10:06 just fits 10:06.
      {606, 2, 4, false, "\n\ny\n\n\n",
       "Proposed for side 1: 2 cuts for 10:00, leaving 00:00 with leader and gaps\n", "B C", 2},
      {610, 2, 4, false, "\n\ny\n\n\n",
       "Proposed for side 1: 2 cuts for 10:00, leaving 00:04 with leader and gaps\n", "B C", 2},
      // The answer 5 counts: 4 + 5:00 + 5 + 5:00 = 10:09.
      {609, 2, 4, false, "\n5\ny\n\n\n",
       "Proposed for side 1: 2 cuts for 10:00, leaving 00:00 with leader and gaps\n", "B C", 5},
      {609, 2, 0, false, "\n0\ny\n\n\n",
       "Proposed for side 1: 2 cuts for 10:00, leaving 00:09 with leader and gaps\n", "B C", 0},
      // After D: 4 + 4:00, then a gap before each added cut.
      {4 + 240 + 2 + 300 + 2 + 300, 2, 4, true, "\n\ny\n",
       "Proposed for side 1: 2 cuts for 10:00, leaving 00:00 with leader and gaps\n", "D B C", 2},
      {4 + 240 + 5 + 360, 5, 4, true, "\n\ny\n",
       "Proposed for side 1: 1 cuts for 06:00, leaving 00:00 with leader and gaps\n", "D A", 5},
  };
  for (auto &c : cases) {
    init();
    tapegap = static_cast<int16_t>(c.gap);
    tapeleader = static_cast<int16_t>(c.leader);
    keep_greedy_trap();
    if (c.side_has_cut) {
      add_kept("Other", "Band", {{"D", 4, 0, nullptr}});
      put_cut(0, 1, 0, 240, "D");
    }
    tapelen = static_cast<int16_t>(c.room);
    Said said = run_dialogue(c.answers, fill_tape);
    EXPECT_NE(said.out.find("Seconds between cuts (ENTER for " +
                            std::to_string(c.gap) + "): " + c.proposed),
              std::string::npos)
        << c.room << " " << c.answers << "\n" << said.out;
    EXPECT_EQ(order(0), c.left) << c.room << " " << c.answers;
    EXPECT_EQ(tapegap, c.gap_after);
    EXPECT_EQ(tapeleader, c.leader);
    check_side(0);
  }
}

// A side already over its length, leader and gaps counted, has nothing
// left to fill.
TEST_F(FillTape, NothingLeftOnASideAtItsLength) {
  keep_greedy_trap();
  add_kept("Other", "Band", {{"D", 4, 0, nullptr}});
  put_cut(0, 1, 0, 240, "D");
  tapelen = 4 + 240;
  Said said = run_dialogue("\n\n", fill_tape);
  EXPECT_EQ(said.out,
            "Fill side 1 from which kept albums (1 to 2, ENTER for all): "
            "Seconds between cuts (ENTER for 2): "
            "No kept cut fits the 00:00 left on side 1.\n");
}

TEST_F(FillTape, FiftyCutsToASide) {
  add_kept("Minutes", "Band", {{"M1", 1, 0, nullptr}, {"M2", 1, 0, nullptr},
                               {"M3", 1, 0, nullptr}, {"M4", 1, 0, nullptr}});
  for (int k = 0; k < 47; k++)
    put_cut(0, 5, k, 10, "other");
  tapelen = 16380;
  Said said = run_dialogue("\n\ny\n", fill_tape);
  EXPECT_NE(said.out.find("Proposed for side 1: 3 cuts for 03:00, leaving "),
            std::string::npos)
      << said.out;
  EXPECT_EQ(tapes[0].ts_num, 50);
  EXPECT_STREQ(tapes[0].ts_tape[49].t_cname, "M3");
  check_side(0);
  said = run_dialogue("\n\n", fill_tape);
  EXPECT_NE(said.out.find("No kept cut fits the "), std::string::npos)
      << said.out;
}

TEST_F(FillTape, NothingKeptIsRefused) {
  Said said = run_dialogue("\n\n", fill_tape);
  EXPECT_EQ(said.out, "");
  EXPECT_EQ(said.err, "No albums kept yet.  Use K to keep albums first.\n");
}

using BalanceTape = TapeTables;

// Side 1 holds A 6:00 and B 5:00, side 2 C 5:00.
TEST_F(BalanceTape, WithAndWithoutTheOrder) {
  const std::string ask = "Keep the order of the cuts (y or n): " + kGap;
  const std::string last = "Sides 1 and 2 last 06:00 and 10:00 with leader and gaps.\n";
  const std::string use = "Use this layout? (y or n): ";
  struct {
    const char *answers;
    std::string shown;
    const char *first, *second;
  } cases[] = {
      {"y\n\ny\n",
       ask +
           "\nSide 1 of tape has 1 cuts for 06:00 so far. (39:00 remaining)\n"
           "  1.  1  1 06:00 A\n"
           "\nSide 2 of tape has 2 cuts for 10:00 so far. (35:00 remaining)\n"
           "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + last + use,
       "A", "B C"},
      {"n\n\ny\n",
       ask +
           "\nSide 1 of tape has 2 cuts for 10:00 so far. (35:00 remaining)\n"
           "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n"
           "\nSide 2 of tape has 1 cuts for 06:00 so far. (39:00 remaining)\n"
           "  1.  1  1 06:00 A\n"
           "Sides 1 and 2 last 10:00 and 06:00 with leader and gaps.\n" + use,
       "B C", "A"},
      {"n\n\nn\n", "", "A B", "C"},
  };
  for (auto &c : cases) {
    init();
    tapegap = 0;
    tapeleader = 0;
    set_text(&tapes[1].ts_name, "Side Two");
    put_cut(0, 0, 0, 360, "A");
    put_cut(0, 0, 1, 300, "B", "Guest");
    put_cut(1, 0, 2, 300, "C");
    tapeside = 1;
    Said said = run_dialogue(c.answers, balance_tape);
    if (!c.shown.empty()) {
      EXPECT_EQ(said.out, c.shown) << c.answers;
    }
    EXPECT_EQ(said.err, "");
    EXPECT_EQ(order(0), c.first) << c.answers;
    EXPECT_EQ(order(1), c.second) << c.answers;
    EXPECT_STREQ(tapes[1].ts_name, "Side Two");
    check_side(0);
    check_side(1);
  }
  // The artist travels with its cut.
  EXPECT_STREQ(tapes[0].ts_tape[1].t_cart, "Guest");
}

// Ties leave the first side the longer, and of those it takes the
// earliest cuts.  A gap counts between each two cuts, so it weighs on the
// side with more cuts; the leader weighs on both alike.  The sides are
// shown as they will be recorded.
TEST_F(BalanceTape, TiesGapAndLeader) {
  struct {
    std::vector<int> secs;  // 1 and 2 on side 1, the rest on side 2
    int leader;
    const char *answers;
    const char *first, *second;
    const char *lasts;  // the two recorded lengths shown
  } cases[] = {
      {{60, 120, 60}, 0, "n\n0\ny\n", "1 3", "2", "02:00 and 02:00"},
      {{60, 120, 60}, 0, "y\n0\ny\n", "1 2", "3", "03:00 and 01:00"},
      {{60, 120, 60}, 4, "n\n\ny\n", "1 3", "2", "02:06 and 02:04"},
      {{200, 100, 100}, 0, "n\n0\ny\n", "1", "2 3", "03:20 and 03:20"},
      {{200, 100, 100}, 4, "n\n2\ny\n", "2 3", "1", "03:26 and 03:24"},
      {{200, 100, 100}, 4, "n\n60\ny\n", "2 3", "1", "04:24 and 03:24"},
      {{200, 100, 100}, 60, "n\n0\ny\n", "1", "2 3", "04:20 and 04:20"},
  };
  for (auto &c : cases) {
    init();
    tapeleader = static_cast<int16_t>(c.leader);
    for (size_t k = 0; k < c.secs.size(); k++)
      put_cut(k < 2 ? 0 : 1, 0, static_cast<int>(k), c.secs[k],
              std::to_string(k + 1).c_str());
    Said said = run_dialogue(c.answers, balance_tape);
    EXPECT_EQ(order(0), c.first) << c.answers << c.leader;
    EXPECT_EQ(order(1), c.second) << c.answers << c.leader;
    EXPECT_NE(said.out.find(std::string("Sides 1 and 2 last ") + c.lasts +
                            " with leader and gaps.\nUse this layout? "),
              std::string::npos)
        << said.out;
  }
}

// A side that had no cut takes, with its first cuts from B, the artist and
// title that A offers: the first cut's own artist, else its album's, and
// the album's title.  A side that had cuts keeps its own.
TEST_F(BalanceTape, AnEmptySideIsNamedAsAWouldNameIt) {
  struct {
    const char *cut_artist;  // of the cut that goes to side 2
    const char *art, *name;  // side 2's afterwards
  } cases[] = {
      {nullptr, "Band", "Album"},
      {"Guest", "Guest", "Album"},
  };
  for (auto &c : cases) {
    init();
    add_kept("Album", "Band", {{"A", 6, 0, nullptr}, {"B", 5, 0, c.cut_artist}});
    set_text(&tapes[0].ts_name, "Mine");
    set_text(&tapes[0].ts_art, "Me");
    // Left over from cuts deleted: an empty side is named anew.
    set_text(&tapes[1].ts_name, "Old");
    put_cut(0, 0, 0, 360, "A");
    put_cut(0, 0, 1, 300, "B", c.cut_artist);
    run_dialogue("y\n\ny\n", balance_tape);
    EXPECT_EQ(order(1), "B");
    EXPECT_STREQ(tapes[1].ts_art, c.art);
    EXPECT_STREQ(tapes[1].ts_name, c.name);
    EXPECT_STREQ(tapes[0].ts_art, "Me");
    EXPECT_STREQ(tapes[0].ts_name, "Mine");
  }
  // The answer "n" names nothing.
  init();
  add_kept("Album", "Band", {{"A", 6, 0, nullptr}, {"B", 5, 0, nullptr}});
  put_cut(0, 0, 0, 360, "A");
  put_cut(0, 0, 1, 300, "B");
  run_dialogue("y\n\nn\n", balance_tape);
  EXPECT_EQ(tapes[1].ts_art, nullptr);
  EXPECT_EQ(tapes[1].ts_name, nullptr);
}

// 100 cuts: each side must keep 50, so the best split is 25 short and 25
// long cuts a side, the first side taking the earliest of each.
TEST_F(BalanceTape, FiftyCutsASide) {
  for (int k = 0; k < 50; k++) {
    put_cut(2, 0, k, 10, ("s" + std::to_string(k + 1)).c_str());
    put_cut(3, 0, k, 100, ("l" + std::to_string(k + 1)).c_str());
  }
  tapeside = 3;
  run_dialogue("n\n0\ny\n", balance_tape);
  EXPECT_EQ(tapes[2].ts_num, 50);
  EXPECT_EQ(tapes[3].ts_num, 50);
  EXPECT_EQ(tapes[2].ts_time, 2750);
  EXPECT_EQ(tapes[3].ts_time, 2750);
  EXPECT_STREQ(tapes[2].ts_tape[0].t_cname, "s1");
  EXPECT_STREQ(tapes[2].ts_tape[25].t_cname, "l1");
  EXPECT_STREQ(tapes[3].ts_tape[0].t_cname, "s26");
  check_side(2);
  check_side(3);
  EXPECT_EQ(tapes[0].ts_num, 0);
}

TEST_F(BalanceTape, EmptyCassetteAndTooLongSides) {
  put_cut(0, 0, 0, 60, "elsewhere");
  tapeside = 2;
  Said said = run_dialogue("", balance_tape);
  EXPECT_EQ(said.out, "Sides 3 and 4 have no cuts.\n");
  tapeside = 0;
  put_cut(1, 0, 0, 32767, "Mix");
  put_cut(1, 0, 0, 32767, "Mix");
  said = run_dialogue("n\n0\n", balance_tape);
  EXPECT_EQ(said.err,
            "Sides 1 and 2 last 1093:22 together: too long to balance.\n");
  EXPECT_EQ(order(0), "elsewhere");
  check_side(1);
}

}  // namespace

namespace {

using tape_tables::Said;
using tape_tables::run_dialogue;

using TapeSpacing = tape_tables::TapeTables;

// G sets the gap and the leader, each kept with ENTER and asked again
// until it is 0 to 60 seconds.
TEST_F(TapeSpacing, GapAndLeaderAreSetOrKept) {
  const std::string gap_q = "Seconds between cuts (ENTER for ";
  const std::string lead_q = "Seconds of leader before the first cut (ENTER for ";
  struct {
    const char *answers;
    std::string out, err;
    int gap, leader;
  } cases[] = {
      {"\n\n", gap_q + "2): " + lead_q + "4): ", "", 2, 4},
      {"0\n60\n", gap_q + "2): " + lead_q + "4): ", "", 0, 60},
      {"5\n61\n-1\n 10 \n",
       gap_q + "2): " + lead_q + "4): " + lead_q + "4): " + lead_q + "4): ",
       "Invalid time (61): from 0 to 60 seconds.  Try again.\n"
       "Invalid time (-1): from 0 to 60 seconds.  Try again.\n",
       5,
       10},
  };
  for (auto &c : cases) {
    init();
    Said said = run_dialogue(c.answers, tape_spacing);
    EXPECT_EQ(said.out, c.out + "Sides are recorded with " +
                            std::to_string(c.gap) +
                            " seconds between cuts and a leader of " +
                            std::to_string(c.leader) + " seconds\n")
        << c.answers;
    EXPECT_EQ(said.err, c.err) << c.answers;
    EXPECT_EQ(tapegap, c.gap);
    EXPECT_EQ(tapeleader, c.leader);
  }
}

}  // namespace
