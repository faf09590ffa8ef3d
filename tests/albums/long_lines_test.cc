// A data line of 511 characters, the longest a catalogue allows, is one
// line to every reader: the index builder, the browser, the album search
// with its cut loading, and the cut search.
#include <gtest/gtest.h>
#include <string>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

// An album line and a cut line (CR LF) of 511 characters each.
const std::string kTitle = "Wide " + std::string(485, 'w');
const std::string kAlbum = "Wide Band|" + kTitle + "|cd|2000|W1";
const std::string kSong = "Long Song " + std::string(495, 'o');
const std::string kCut = " " + kSong + "|4:00";
const std::string kData = kAlbum + "\n" + kCut + "\r\n Next|1:00\n" +
                          "Other Band|Other|cd|2001|O1\n Salt|2:00\n";

class LongLines : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(kAlbum.size(), 511u);
    ASSERT_EQ(kCut.size(), 511u);
    dir_.write("cat.mst", "rock.dat|cd\n");
    dir_.write("rock.dat", kData);
    dir_.write("albums.hlp", source_file("albums/albums.hlp"));
    ::Run r = index_catalogue(dir_, "cat.mst");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  ::Run albums(const std::string &input) {
    return run_program(ALBUMS_BIN, {"cat.mst"}, input, dir_.path());
  }
  ScratchDir dir_;
};

// Two albums, and a cut key for each of the three cuts under its album.
TEST_F(LongLines, IndexBuilderFindsTwoAlbumsAndThreeCuts) {
  const long other = static_cast<long>(kData.find("Other Band"));
  EXPECT_EQ(dir_.read("cat.kcu"), key_line("lngsng", 0, 1, 0) +
                                      key_line("nxt", 0, 1, 0) +
                                      key_line("slt", 0, 2, other));
  std::string kti = dir_.read("cat.kti");
  std::string trailer = key_line("", 0, 2, 0);
  ASSERT_GE(kti.size(), trailer.size());
  EXPECT_EQ(kti.substr(kti.size() - trailer.size()), trailer);
}

// The browser shows the album with two cuts, numbered 1 and 2, each line
// ended as the data file ends it.
TEST_F(LongLines, BrowserShowsTheCutsOnce) {
  ::Run r = albums("b\n1\n1\n\nq\nq\nx\ny\n");
  std::string shown = kAlbum + "\n 1. " + kSong + "|4:00\r\n\r" +
                      " 2. Next|1:00\n\r" + kPause;
  EXPECT_NE(r.out.find(shown), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(" 3. "), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

const std::string kKept = "\t 1.  4:00 " + kSong + "\n"
                          "\t 2.  1:00 Next\n"
                          "\t    05:00 Total Time\n";

// The album search lists the album line whole and keeps the album with
// its two cuts.
TEST_F(LongLines, AlbumSearchKeepsTheAlbumWithItsCuts) {
  ::Run r = albums("k\na\nwide band\n\n1\n\n\nq\nx\ny\n");
  EXPECT_NE(r.out.find("   1 - " + kAlbum + "\n" + kSelectPrompt +
                       "Keeping album 1 in position 1\n"
                       "\t  1. " + kTitle + " (by Wide Band)\n" + kKept),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The cut search finds Next as cut 2 of the album and keeps it.
TEST_F(LongLines, CutSearchNumbersTheCutsRight) {
  ::Run r = albums("f\nnext\n1\n\nx\ny\n");
  EXPECT_NE(r.out.find("1 matches for key string >>nxt<<\n"
                       "   1 - " + kAlbum + "\n"
                       "\t 2.  1:00 Next\n" + kSelectPrompt +
                       "Keeping album 1 in position 1\n"
                       "\t  1. " + kTitle + " (by Wide Band)\n" + kKept),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
