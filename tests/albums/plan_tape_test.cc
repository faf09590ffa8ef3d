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
const std::string kGap = "Seconds between cuts (ENTER for none): ";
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
       kGap + "Proposed for side 1: 2 cuts for 10:00, leaving 00:00\n"
              "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + kAdd + side_asked,
       "", "B C"},
      {600, "1\n\nn\n",
       kGap + "Proposed for side 1: 2 cuts for 10:00, leaving 00:00\n"
              "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + kAdd,
       "", ""},
      // Without a gap 11:30 takes A and B; 30 seconds after each cut leave
      // room only for B and C.
      {690, "\n\ny\n\n\n",
       kGap + "Proposed for side 1: 2 cuts for 11:00, leaving 00:30\n"
              "  1.  1  1 06:00 A\n  2.  1  2 05:00 B\n" + kAdd +
           "Enter ARTIST for tape (default Band, ? for `Various')\n"
           "Enter TITLE for tape side (default Trap, ? for `Various')\n",
       "", "A B"},
      {690, "\n61\n-1\nx\n 30\ny\n\n\n",
       kGap + kGap + kGap + kGap +
           "Proposed for side 1: 2 cuts for 10:00, leaving 00:30\n"
           "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + kAdd + side_asked,
       "Invalid time (61).  Try again.\nInvalid time (-1).  Try again.\n"
       "Invalid time (x).  Try again.\n",
       "B C"},
      {299, "\n\n", kGap + "No kept cut fits the 04:59 left on side 1.\n", "", ""},
      {600, "2\n", "Invalid range entered (2 to 2).\n", "", ""},
      {600, "x\n", "Invalid range entered (x).\n", "", ""},
      {600, "1-0\n", "Invalid range entered (1 to 0).\n", "", ""},
  };
  for (auto &c : cases) {
    init();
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
  tapelen = 240 + 660;
  Said said = run_dialogue("\n\ny\n", fill_tape);
  EXPECT_EQ(said.out,
            "Fill side 1 from which kept albums (1 to 2, ENTER for all): " +
                kGap + "1 kept cuts without a time are left out.\n"
                "Proposed for side 1: 2 cuts for 11:00, leaving 00:00\n"
                "  2.  1  1 06:00 A\n  3.  1  3 05:00 C\n" + kAdd);
  EXPECT_EQ(order(0), "D A C");
  EXPECT_EQ(tapes[0].ts_tape[2].tape_rec, 0);
  EXPECT_EQ(tapes[0].ts_tape[2].tape_cut, 2);
  check_side(0);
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
           "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n" + use,
       "A", "B C"},
      {"n\n\ny\n",
       ask +
           "\nSide 1 of tape has 2 cuts for 10:00 so far. (35:00 remaining)\n"
           "  1.  1  2 05:00 B\n  2.  1  3 05:00 C\n"
           "\nSide 2 of tape has 1 cuts for 06:00 so far. (39:00 remaining)\n"
           "  1.  1  1 06:00 A\n" + use,
       "B C", "A"},
      {"n\n\nn\n", "", "A B", "C"},
  };
  for (auto &c : cases) {
    init();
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
// earliest cuts.  A gap counts after every cut, so it weighs on the side
// with more cuts.
TEST_F(BalanceTape, TiesAndTheGap) {
  struct {
    std::vector<int> secs;  // 1 and 2 on side 1, the rest on side 2
    const char *answers;
    const char *first, *second;
  } cases[] = {
      {{60, 120, 60}, "n\n\ny\n", "1 3", "2"},
      {{60, 120, 60}, "y\n\ny\n", "1 2", "3"},
      {{200, 100, 100}, "n\n\ny\n", "1", "2 3"},
      {{200, 100, 100}, "n\n60\ny\n", "2 3", "1"},
  };
  for (auto &c : cases) {
    init();
    for (size_t k = 0; k < c.secs.size(); k++)
      put_cut(k < 2 ? 0 : 1, 0, static_cast<int>(k), c.secs[k],
              std::to_string(k + 1).c_str());
    run_dialogue(c.answers, balance_tape);
    EXPECT_EQ(order(0), c.first) << c.answers;
    EXPECT_EQ(order(1), c.second) << c.answers;
  }
}

// 100 cuts: each side must keep 50, so the best split is 25 short and 25
// long cuts a side, the first side taking the earliest of each.
TEST_F(BalanceTape, FiftyCutsASide) {
  for (int k = 0; k < 50; k++) {
    put_cut(2, 0, k, 10, ("s" + std::to_string(k + 1)).c_str());
    put_cut(3, 0, k, 100, ("l" + std::to_string(k + 1)).c_str());
  }
  tapeside = 3;
  run_dialogue("n\n\ny\n", balance_tape);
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
  said = run_dialogue("n\n\n", balance_tape);
  EXPECT_EQ(said.err,
            "Sides 1 and 2 last 1093:14 together: too long to balance.\n");
  EXPECT_EQ(order(0), "elsewhere");
  check_side(1);
}

}  // namespace
