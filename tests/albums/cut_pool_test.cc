// The cut pool gives back what no kept album holds: packing the pool on
// tables filled directly, and sessions that fill the pool, empty the keep
// list or delete albums and keep again, save and load.
#include "cut_pool.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "catalogue.h"
#include "define.h"
#include "session.h"
#include "tables.h"

namespace {

using namespace fixture;

// Each kept album as "first cut|end of cuts|its cut names".
std::vector<std::string> stretches() {
  std::vector<std::string> v;
  for (int i = 0; i < tkeep; i++) {
    std::string s = std::to_string(keep[i].ka_beg) + "|" +
                    std::to_string(keep[i].ka_end) + "|";
    for (int c = keep[i].ka_beg; c < keep[i].ka_end; c++)
      s += std::string(cuts[c].cut_name ? cuts[c].cut_name : "-") + ",";
    v.push_back(s);
  }
  return v;
}

// The texts the pool holds past its end: none may stay.
int texts_past_end() {
  int n = 0;
  for (int c = tcuts; c < MAXCUTS; c++)
    n += (cuts[c].cut_name != nullptr) + (cuts[c].cut_art != nullptr);
  return n;
}

struct PackCase {
  const char *name;
  void (*fill)();
  std::vector<std::string> after;
  int tcuts;
};

TEST(PackCuts, HeldCutsCloseUpAndStretchesFollow) {
  const PackCase cases[] = {
      {"packed already",
       [] {
         tables::add_kept("A", "x", {{"a1", 1, 0, nullptr}, {"a2", 2, 0, "G"}});
         tables::add_kept("B", "x", {});
         tables::add_kept("C", "x", {{"c1", 3, 0, nullptr}});
       },
       {"0|2|a1,a2,", "2|2|", "2|3|c1,"}, 3},
      {"holes before, between and behind",
       [] {
         tcuts = 2;  // two cuts of no album, with texts
         cuts[0].cut_name = getcore("gone");
         cuts[1].cut_art = getcore("gone");
         tables::add_kept("A", "x", {{"a1", 1, 0, nullptr}});
         tcuts = 6;
         tables::add_kept("B", "x", {{"b1", 1, 0, nullptr}, {"b2", 1, 0, nullptr}});
         tcuts = 20;
       },
       {"0|1|a1,", "1|3|b1,b2,"}, 3},
      {"stretches out of keep-list order",
       [] {
         tables::add_kept("A", "x", {{"a1", 1, 0, nullptr}});
         tables::add_kept("B", "x", {{"b1", 1, 0, nullptr}});
         std::swap(keep[0], keep[1]);
         tcuts = 4;
         keep[1].ka_beg = 3;  // A's cut is moved to 3 by hand
         keep[1].ka_end = 4;
         cuts[3] = cuts[0];
         cuts[0] = {};
       },
       {"0|1|b1,", "1|2|a1,"}, 2},
      {"shared entries stay shared",
       [] {
         tables::add_kept("A", "x", {{"a1", 1, 0, nullptr}, {"a2", 1, 0, nullptr}});
         tcuts = 5;
         keep[0].ka_beg = 2;
         keep[0].ka_end = 4;
         cuts[2] = cuts[0];
         cuts[3] = cuts[1];
         cuts[0] = cuts[1] = {};
         tables::add_kept("B", "x", {{"b1", 1, 0, nullptr}});
         keep[1].ka_beg = 3;  // a2, the empty entry behind it and b1
       },
       {"0|2|a1,a2,", "1|4|a2,-,b1,"}, 4},
      {"a stretch outside the pool holds nothing",
       [] {
         tables::add_kept("A", "x", {{"a1", 1, 0, nullptr}});
         tables::add_kept("B", "x", {});
         keep[1].ka_beg = 7;
         keep[1].ka_end = 3;
       },
       {"0|1|a1,", "1|1|"}, 1},
  };
  for (const PackCase &c : cases) {
    SCOPED_TRACE(c.name);
    init();
    c.fill();
    pack_cuts();
    EXPECT_EQ(stretches(), c.after);
    EXPECT_EQ(tcuts, c.tcuts);
    EXPECT_EQ(texts_past_end(), 0);
    init();
  }
}

// A catalogue of two albums, one of 60 cuts of a minute and one of 3.
class CutPoolSession : public testing::Test {
 protected:
  void SetUp() override {
    std::string sixty;
    for (int c = 1; c <= 60; c++)
      sixty += " Cut " + std::to_string(c) + "|1:00\n";
    write_rock_catalogue(dir_, {{"Long Band|Sixty|cd|2000|L1", sixty},
                                {"Short Band|Three|cd|2001|S1",
                                 " One|1:00\n Two|2:00\n Three|3:00\n"}});
  }
  ::Run session(const std::string &input) { return keep_session(dir_, input); }
  ScratchDir dir_;
};

// Keeps Sixty n times in one selection, back at the keep menu.
std::string keep_sixty(int n) {
  std::string sel;
  for (int i = 0; i < n; i++)
    sel += i == 0 ? "1" : ",1";
  return "a\nLong Band\n\n" + sel + "\n\n\n";
}

// How often text stands in out.
int count(const std::string &out, const std::string &text) {
  int n = 0;
  for (size_t at = out.find(text); at != std::string::npos;
       at = out.find(text, at + 1))
    n++;
  return n;
}

const std::string kFull = "Can only store 500 cuts\n";

// Nine times 60 cuts fill the pool; after the keep list is emptied, by
// "Z" or by opening the catalogue again, Sixty is kept whole again.
TEST_F(CutPoolSession, EmptiedKeepListEmptiesThePool) {
  const struct {
    const char *name;
    std::string empty;
  } cases[] = {
      {"Z", "z\ny\n"},
      {"main menu M", "q\nm\nk\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ::Run r = session(keep_sixty(9) + c.empty + keep_sixty(1) + "q\nx\ny\n");
    // The ninth copy got the 20 cuts left, the tenth all 60.
    EXPECT_EQ(count(r.out, "\t    60:00 Total Time\n"), 9);
    EXPECT_EQ(count(r.out, "\t    20:00 Total Time\n"), 1);
    EXPECT_NE(r.out.find("Keeping album 1 in position 1\n"
                         "\t  1. Sixty (by Long Band)\n"
                         "\t 1.  1:00 Cut 1\n"),
              std::string::npos);
    EXPECT_EQ(r.err, kFull);
    EXPECT_EQ(r.status, 0);
  }
}

// Deleting albums frees their cuts: the pool refuses only when the kept
// albums hold 500.
TEST_F(CutPoolSession, DeletedAlbumsFreeTheirCuts) {
  // 9 copies hold 500 cuts; the 8 deleted ones held 480, the one left 20.
  // Then 8 copies: 20 + 480 = 500, and a ninth finds the pool full.
  ::Run r = session(keep_sixty(9) + "d\n1-8\ny\n" + keep_sixty(9) +
                    "l\n\nq\nx\ny\n");
  // 8 kept, 8 listed for deletion, 8 kept again.
  EXPECT_EQ(count(r.out, "\t    60:00 Total Time\n"), 24);
  EXPECT_NE(r.out.find("Keeping album 1 in position 10\n"
                       "\t 10. Sixty (by Long Band)\n"
                       "\t    00:00 Total Time\n"),
            std::string::npos);
  EXPECT_EQ(r.err, kFull + kFull);
  EXPECT_EQ(r.status, 0);
}

// After a deletion the save file names the packed pool, loads back and
// saves to the same bytes.
TEST_F(CutPoolSession, SaveLoadSaveAfterADelete) {
  ::Run r = session("a\nShort Band\n\n1\n\n\n" + keep_sixty(1) +
                    "a\nShort Band\n\n1\n\n\nd\n1\ny\nq\n"
                    "s\none\nl\none\ns\ntwo\nx\ny\n");
  std::string one = dir_.read("one.dmp");
  EXPECT_EQ(one, dir_.read("two.dmp"));
  EXPECT_NE(one.find("* tkeep, tcuts, tapelen,tapeside\n2|63|2700|0\n"
                     "* Kept Album 0:\n* ka_name, ka_art, ka_beg, ka_end\n"
                     "Sixty|Long Band|0|60\n* Cuts: #, name, min, sec\n"
                     "\t0|Cut 1|1:00|\n"),
            std::string::npos)
      << one;
  EXPECT_NE(one.find("* Kept Album 1:\n* ka_name, ka_art, ka_beg, ka_end\n"
                     "Three|Short Band|60|63\n* Cuts: #, name, min, sec\n"
                     "\t60|One|1:00|\n\t61|Two|2:00|\n\t62|Three|3:00|\n"),
            std::string::npos)
      << one;
  EXPECT_EQ(count(r.out, "Wrong"), 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
