// The keep menu, the listings of the keep list (into a file and on the
// console with their pauses) and clearing the list.
#include "keep_menu.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"
#include "fields.h"
#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

struct Cut {
  const char *name;
  int min, sec;
  const char *art;
};

// Appends a kept album with its cuts to the tables, as keeping one does.
void add_kept(const char *name, const char *art, const std::vector<Cut> &list) {
  struct keep &k = keep[tkeep++];
  k.ka_name = getcore(name);
  k.ka_art = getcore(art);
  k.ka_beg = tcuts;
  for (const Cut &c : list) {
    cuts[tcuts].cut_name = getcore(c.name);
    cuts[tcuts].cut_min = static_cast<int16_t>(c.min);
    cuts[tcuts].cut_sec = static_cast<int16_t>(c.sec);
    cuts[tcuts].cut_art = getcore(c.art);
    tcuts++;
  }
  k.ka_end = tcuts;
}

class Listing : public testing::Test {
 protected:
  void SetUp() override {
    init();
    fp_ = tmpfile();
  }
  void TearDown() override {
    fclose(fp_);
    init();
  }

  // What has been written to the file so far.
  std::string written() {
    fflush(fp_);
    rewind(fp_);
    std::string s;
    int c;
    while ((c = fgetc(fp_)) != EOF)
      s += static_cast<char>(c);
    return s;
  }

  FILE *fp_ = nullptr;
};

TEST_F(Listing, CutsShowPaddedTimesArtistsAndTotal) {
  add_kept("Title", "Band", {{"One", 4, 35, "Guest"}, {"Two", 3, 5, nullptr}});
  list_cuts(fp_, 0, 2);
  EXPECT_EQ(written(),
            "\t 1.  4:35 One (Guest)\n"
            "\t 2.  3:05 Two\n"
            "\t    07:40 Total Time\n");
}

TEST_F(Listing, NoCutsShowsZeroTotal) {
  add_kept("Title", "Band", {});
  list_cuts(fp_, 0, 0);
  EXPECT_EQ(written(), "\t    00:00 Total Time\n");
}

TEST_F(Listing, StretchOutsideThePoolPrintsNothing) {
  add_kept("Title", "Band", {{"One", 1, 0, nullptr}, {"Two", 2, 0, nullptr}});
  struct {
    int beg, end;
  } cases[] = {{-1, 1}, {2, 1}, {0, 3}, {3, 3}};
  for (auto &c : cases)
    list_cuts(fp_, c.beg, c.end);
  EXPECT_EQ(written(), "");
}

// Ten one-hour mixes make 36000 seconds, more than 16 bits hold.
TEST_F(Listing, LongTotalDoesNotWrap) {
  std::vector<Cut> mixes(10, Cut{"Mix", 60, 0, nullptr});
  add_kept("Mixes", "DJ", mixes);
  list_cuts(fp_, 0, 10);
  std::string out = written();
  std::string last = out.substr(out.rfind("\t    "));
  EXPECT_EQ(last, "\t    600:00 Total Time\n");
  EXPECT_NE(out.find("\t10. 60:00 Mix\n"), std::string::npos) << out;
}

TEST_F(Listing, AbsentTitleAndArtistShowAsNull) {
  // Empty title and artist fields are kept as absent texts.
  add_kept(nullptr, "Band", {});
  add_kept("Other", nullptr, {});
  list_album(fp_, 0, 0);
  list_album(fp_, 1, 0);
  EXPECT_EQ(written(),
            "\t  1. (null) (by Band)\n"
            "\t  2. Other (by (null))\n");
}

TEST_F(Listing, FileListingHasChangerHeaderAndNoPauses) {
  add_kept("First", "Band", {{"One", 4, 35, nullptr}, {"Two", 3, 5, "Guest"}});
  add_kept("Second", "Other", {});
  testing::internal::CaptureStdout();
  list_albums(fp_, 1);
  std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(written(),
            "2 Albums selected from database. (Load CD changer in same order)\n"
            "\t  1. First (by Band)\n"
            "\t 1.  4:35 One\n"
            "\t 2.  3:05 Two (Guest)\n"
            "\t    07:40 Total Time\n"
            "\t  2. Second (by Other)\n"
            "\t    00:00 Total Time\n");
  EXPECT_EQ(console, "");
}

TEST_F(Listing, FileListingWithoutCuts) {
  list_albums(fp_, 0);
  add_kept("First", "Band", {{"One", 4, 35, nullptr}});
  list_albums(fp_, 0);
  EXPECT_EQ(written(),
            "0 Albums selected from database. (Load CD changer in same order)\n"
            "1 Albums selected from database. (Load CD changer in same order)\n"
            "\t  1. First (by Band)\n");
}

TEST(ZapAll, EmptiesKeepListButLeavesPoolSizeAndTapes) {
  init();
  cuts[0].cut_name = getcore("Earlier");  // a cut of no kept album
  cuts[0].cut_min = 1;
  tcuts = 1;
  add_kept("First", "Band", {{"One", 4, 35, "Guest"}});
  add_kept("Second", "Other", {{"Two", 3, 5, nullptr}, {"Three", 1, 0, nullptr}});
  tapes[0].ts_num = 1;
  tapes[0].ts_time = 275;
  tapes[0].ts_tape[0].t_cname = getcore("One");
  tapes[0].ts_tape[0].tape_sec = 275;

  zap_all();

  EXPECT_EQ(tkeep, 0);
  EXPECT_EQ(tcuts, 4);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(keep[i].ka_name, nullptr);
    EXPECT_EQ(keep[i].ka_art, nullptr);
    EXPECT_EQ(keep[i].ka_beg, 0);
    EXPECT_EQ(keep[i].ka_end, 0);
  }
  for (int c = 1; c < 4; c++) {
    EXPECT_EQ(cuts[c].cut_name, nullptr) << c;
    EXPECT_EQ(cuts[c].cut_art, nullptr) << c;
    EXPECT_EQ(cuts[c].cut_min, 0) << c;
    EXPECT_EQ(cuts[c].cut_sec, 0) << c;
  }
  EXPECT_STREQ(cuts[0].cut_name, "Earlier");
  EXPECT_EQ(tapes[0].ts_num, 1);
  EXPECT_EQ(tapes[0].ts_time, 275);
  EXPECT_STREQ(tapes[0].ts_tape[0].t_cname, "One");
  init();
}

// Keeping hits 1 and 2 of Rolling Hills, back at the keep menu.
const std::string keep_two = "a\nRolling Hills\n\n1-2\n\n\n";

const std::string two_albums =
    "2 Albums selected from database.\n"
    "\t  1. Summer Hill (by Rolling Hills)\n"
    "\t  2. Night Train (by Rolling Hills)\n" + kPause;
const std::string two_albums_with_cuts =
    "2 Albums selected from database.\n"
    "\t  1. Summer Hill (by Rolling Hills)\n"
    "\t 1.  4:35 Summer Hill\n"
    "\t 2.  3:05 Night Train (Guest)\n"
    "\t    07:40 Total Time\n" + kPause +
    "\t  2. Night Train (by Rolling Hills)\n"
    "\t 1.  5:00 Long Road\n"
    "\t    05:00 Total Time\n" + kPause;

// The end of out, as long as expected.
std::string tail(const std::string &out, const std::string &expected) {
  return out.size() < expected.size() ? out
                                      : out.substr(out.size() - expected.size());
}

class KeepMenu : public testing::Test {
 protected:
  void SetUp() override { write_rock_catalogue(dir_, rock_albums()); }
  ::Run session(const std::string &input) { return keep_session(dir_, input); }
  ScratchDir dir_;
};

TEST_F(KeepMenu, ListingsPauseOnceOrAfterEachAlbum) {
  ::Run r = session(keep_two + "l\n\nc\n\n\nq\n");
  std::string expected = kKeepMenu + two_albums + kKeepMenu +
                         two_albums_with_cuts + kKeepMenu + kMainMenu;
  EXPECT_EQ(tail(r.out, expected), expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// With nothing kept, "L" still pauses and "C" does not: a pause there
// would swallow the "q".
TEST_F(KeepMenu, EmptyKeepList) {
  ::Run r = session("l\n\nc\nz\n\nq\n");
  EXPECT_EQ(r.out, kKeepMenu + "0 Albums selected from database.\n" + kPause +
                       kKeepMenu + "0 Albums selected from database.\n" +
                       kKeepMenu + "\nClear out all 0 albums being kept? (y or n): " +
                       kKeepMenu + kMainMenu);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(KeepMenu, ClearAsksAndActsOnlyOnYes) {
  ::Run r = session(keep_two + "z\nn\nl\n\nz\n\nz\n  y\nl\n\nz\nYes\nl\n\nq\n");
  std::string ask = "\nClear out all 2 albums being kept? (y or n): ";
  std::string expected = kKeepMenu + ask + kKeepMenu + two_albums +
                         kKeepMenu + ask + kKeepMenu + ask + kKeepMenu +
                         "0 Albums selected from database.\n" + kPause +
                         kKeepMenu +
                         "\nClear out all 0 albums being kept? (y or n): " +
                         kKeepMenu + "0 Albums selected from database.\n" +
                         kPause + kKeepMenu + kMainMenu;
  EXPECT_EQ(tail(r.out, expected), expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Deleting, moving and writing are not offered yet.
TEST_F(KeepMenu, InvalidOptionsOnStandardErrorEmptyAnswersSilent) {
  ::Run r = session("k\nd\nM\nw\n\n   \nq\n");
  std::string menus;
  for (int i = 0; i < 7; i++)
    menus += kKeepMenu;
  EXPECT_EQ(r.out, menus + kMainMenu);
  std::string invalid = "Invalid option.  Try again\n";
  EXPECT_EQ(r.err, invalid + invalid + invalid + invalid);
  EXPECT_EQ(r.status, 0);
}

TEST_F(KeepMenu, FirstCharacterChooses) {
  ::Run r = session(" add\n\n\nQuit\n");
  EXPECT_EQ(r.out, kKeepMenu + kArtistPrompt + kTitlePrompt + kKeepMenu +
                       kMainMenu);
  EXPECT_EQ(r.err, "");
}

TEST_F(KeepMenu, LeavingReturnsTheChoiceToTheMainProgram) {
  struct {
    const char *input;
    std::string out;
  } cases[] = {
      {"q\n", kKeepMenu + kMainMenu},
      {"Q\n", kKeepMenu + kMainMenu},
      {"x\ny\n", kKeepMenu + kExitQuestion},
      {"X\nn\n", kKeepMenu + kExitQuestion + kMainMenu},
  };
  for (auto &c : cases) {
    ::Run r = session(c.input);
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
    EXPECT_EQ(r.status, 0) << c.input;
  }
}

TEST_F(KeepMenu, TapeChoiceLeavesTheMenu) {
  ::Run r = session("t\n");
  ASSERT_EQ(r.out.substr(0, kKeepMenu.size()), kKeepMenu);
  std::string after = r.out.substr(kKeepMenu.size());
  EXPECT_NE(after.substr(0, 30), kKeepMenu.substr(0, 30)) << after;
  EXPECT_EQ(r.status, 0);
}

// The subject may run over pages; spare empty answers only show the menu
// again.
TEST_F(KeepMenu, HelpShowsTheKeepSubject) {
  ::Run r = session("?\n\n\n\n\nq\n");
  EXPECT_NE(r.out.find(kKeepMenu + "The keep menu."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Press Enter to continue: " + kKeepMenu), std::string::npos);
  std::string expected = kKeepMenu + kMainMenu;
  EXPECT_EQ(tail(r.out, expected), expected);
  EXPECT_EQ(r.err, "");
}

}  // namespace
