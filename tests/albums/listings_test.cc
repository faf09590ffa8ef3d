// The listings of the keep list (into a file and on the console with
// their pauses) and clearing the list.
#include "listings.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"
#include "fields.h"
#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

// Checks how kept albums and their cuts are printed and how zap_all clears the tables. The tests
// fill the global keep, cuts and tapes tables by hand, then read back what the listing functions
// wrote to a temporary file. add_kept appends an album the way keeping one does, giving it the
// stretch of cuts from tcuts onward, so albums must be added in order. Each fixture test starts
// and ends with init(), which the tests expect to empty the tables, so no test sees another's
// albums.
struct Cut {
  const char *name;
  int min, sec;
  const char *art;
};

// Appends a kept album with its cuts to the tables, as keeping one does.
void add_kept(const char *name, const char *art, const std::vector<Cut> &list) {
  // Takes the next free keep slot; nothing here checks the table's size.
  struct keep &k = keep[tkeep++];
  k.ka_name = getcore(name);
  k.ka_art = getcore(art);
  // ka_beg to ka_end is a half-open stretch of the cut pool: an album with two cuts added to an
  // empty pool gets 0 and 2.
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
    // fflush pushes out what the listing functions buffered, and rewind makes each call return the
    // whole file, not only the text written since the last call.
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
  // Cuts 0 and 1: 4:35 plus 3:05 is 275 + 185 = 460 seconds, shown as 07:40. Cut times pad their
  // minutes with a blank, while the total pads with a zero.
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
  // The total line is the last one starting with a tab and four blanks.
  std::string last = out.substr(out.rfind("\t    "));
  EXPECT_EQ(last, "\t    600:00 Total Time\n");
  EXPECT_NE(out.find("\t10. 60:00 Mix\n"), std::string::npos) << out;
}

TEST_F(Listing, AbsentTitleAndArtistShowAsNull) {
  // Empty title and artist fields are kept as absent texts.
  add_kept(nullptr, "Band", {});
  add_kept("Other", nullptr, {});
  // The listing number is the keep index plus one.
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
  // With a second argument of 1, each album is followed by its cuts and total;
  // FileListingWithoutCuts passes 0 and gets album lines only.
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

// An emptied keep list holds no cut: the whole pool is free, also of
// entries no album held.
TEST(ZapAll, EmptiesKeepListAndPoolButLeavesTapes) {
  init();
  // Setting tcuts to 1 places the kept albums' cuts behind this one, so the pool holds four
  // entries.
  cuts[0].cut_name = getcore("Earlier");  // a cut of no kept album
  cuts[0].cut_min = 1;
  tcuts = 1;
  add_kept("First", "Band", {{"One", 4, 35, "Guest"}});
  add_kept("Second", "Other", {{"Two", 3, 5, nullptr}, {"Three", 1, 0, nullptr}});
  // A filled tape slot shows that zap_all leaves the tapes alone.
  tapes[0].ts_num = 1;
  tapes[0].ts_time = 275;
  tapes[0].ts_tape[0].t_cname = getcore("One");
  tapes[0].ts_tape[0].tape_sec = 275;

  zap_all();

  EXPECT_EQ(tkeep, 0);
  EXPECT_EQ(tcuts, 0);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(keep[i].ka_name, nullptr);
    EXPECT_EQ(keep[i].ka_art, nullptr);
    EXPECT_EQ(keep[i].ka_beg, 0);
    EXPECT_EQ(keep[i].ka_end, 0);
  }
  for (int c = 0; c < 4; c++) {
    EXPECT_EQ(cuts[c].cut_name, nullptr) << c;
    EXPECT_EQ(cuts[c].cut_art, nullptr) << c;
    EXPECT_EQ(cuts[c].cut_min, 0) << c;
    EXPECT_EQ(cuts[c].cut_sec, 0) << c;
  }
  EXPECT_EQ(tapes[0].ts_num, 1);
  EXPECT_EQ(tapes[0].ts_time, 275);
  EXPECT_STREQ(tapes[0].ts_tape[0].t_cname, "One");
  init();
}

}  // namespace
