// The word key files mkindex writes beside its key files, byte for byte,
// and their sorted copies made by the reindex script.
#include <gtest/gtest.h>
#include <string>

#include "session.h"

namespace {

// Album 1: two artists, a cut with its own artist, a blank line and a
// line of blanks that are no cuts, a vowel-only title; album 2 at byte 105.
const char kData[] =
    "Red Band~Old Blue Band|Night Train|x|y|z\n"
    " Summer Hill|4:35|Guest Star\n"
    "\n"
    "   \n"
    " Io|1:00\n"
    " Blue Moon|2:00|Blue\n"
    "Io|Train Songs Train|x|y|z\n"
    " Night Train|3:00|Guest Star\n";

TEST(WordFiles, MkindexWritesEveryWordKeyOnceAnAlbumOrACut) {
  ScratchDir dir;
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat", kData);
  ::Run r = run_program(MKINDEX_BIN, {"cat.mst"}, "", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // Artist words: the later words of each artist and, once an album, the
  // whole and later words of its cuts' artists (Blue, a cut's artist, is
  // there already), with the bytes they share with the album's artist
  // keys.
  EXPECT_EQ(dir.read("cat.kaw"),
            "bnd         |000|001|0|0|0\n"
            "blu         |000|001|0|0|0\n"
            "guststr     |000|001|0|1|0\n"
            "str         |000|001|0|1|0\n"
            "io          |000|002|105|0|0\n"
            "guststr     |000|002|105|1|0\n"
            "str         |000|002|105|1|0\n");
  EXPECT_EQ(dir.read("cat.ktw"),
            "trn         |000|001|0|0|0\n"
            "sngs        |000|002|105|0|0\n"
            "trn         |000|002|105|0|3\n");
  // Cut words: cuts counted as the keep list counts them; Star shares s
  // with Summer Hill, Blue all of it with Blue Moon.
  EXPECT_EQ(dir.read("cat.kcw"),
            "hl          |000|001|0|1|0\n"
            "guststr     |000|001|0|1|0\n"
            "str         |000|001|0|1|1\n"
            "io          |000|001|0|2|0\n"
            "mn          |000|001|0|3|0\n"
            "blu         |000|001|0|3|3\n"
            "trn         |000|002|105|1|0\n"
            "guststr     |000|002|105|1|0\n"
            "str         |000|002|105|1|0\n");
}

TEST(WordFiles, ReindexSortsThemWhole) {
  ScratchDir dir;
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat", kData);
  ::Run r = index_catalogue(dir, "cat.mst");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("cat.stw"),
            "sngs        |000|002|105|0|0\n"
            "trn         |000|001|0|0|0\n"
            "trn         |000|002|105|0|3\n");
  std::string scw = dir.read("cat.scw");
  EXPECT_EQ(scw.substr(0, 54),
            "blu         |000|001|0|3|3\n"
            "guststr     |000|001|0|1|0\n");
  EXPECT_EQ(dir.read("cat.saw").size(), dir.read("cat.kaw").size());
}

}  // namespace
