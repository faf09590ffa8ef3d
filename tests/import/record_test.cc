// The import record: its name, reading it back, and refusing a damaged one.
#include <gtest/gtest.h>

#include <string>

#include "record.h"

namespace {

TEST(Record, NameReplacesTheLastExtension) {
  EXPECT_EQ(record_path("music.mst"), "music.imp");
  EXPECT_EQ(record_path("/a.b/my.music.mst"), "/a.b/my.music.imp");
  EXPECT_EQ(record_path("/a.b/music"), "/a.b/music.imp");
}

TEST(Record, ReadsWhatItWritesAndKeepsUnknownKinds) {
  const std::string text =
      "albums-import record 1\n"
      "R|/home/nora/Music\n"
      "D|music-import-01.dat\n"
      "A|music-import-01.dat|1|Kestrel~Nora|Lamp\n"
      "C|music-import-01.dat|1|1|61400|One|/home/nora/Music/a|b/01.flac\n"
      "C|music-import-01.dat|1|2|0|Two|/home/nora/Music/02.flac\n"
      "A|music-import-01.dat|2|Juniper|Glass\n"
      "F|1|2|FLAC|x\n"
      "ZZ\n";
  Record rec;
  std::string why;
  ASSERT_TRUE(parse_record(text, &rec, &why)) << why;
  ASSERT_EQ(rec.cuts.size(), 2u);
  EXPECT_EQ(rec.cuts[0].path, "/home/nora/Music/a|b/01.flac");
  EXPECT_EQ(rec.cuts[0].length_ms, 61400);
  EXPECT_EQ(rec.cuts[1].cut, 2);
  EXPECT_EQ(rec.albums[0].artists, "Kestrel~Nora");
  EXPECT_EQ(rec.albums[1].album, 2);
  ASSERT_EQ(rec.others.size(), 2u);
  EXPECT_EQ(rec.others[0].kind, "F");
  EXPECT_EQ(rec.others[0].rest, "1|2|FLAC|x");
  EXPECT_EQ(format_record(rec), text);

  // CR LF line ends and empty lines, as an editor may leave them.
  ASSERT_TRUE(parse_record("albums-import record 1\r\nR|/m\r\n\n", &rec, &why));
  EXPECT_EQ(rec.folders[0], "/m");
}

TEST(Record, DamagedLinesAreRefusedWithTheirNumber) {
  struct {
    const char *text;
    const char *why;
  } cases[] = {
      {"", "line 1: not an import record"},
      {"albums-import record 2\n", "line 1: not an import record"},
      {"albums-import record 1\nR\n", "line 2: folder missing"},
      {"albums-import record 1\nD|\n", "line 2: data file missing"},
      {"albums-import record 1\nA|d|1|x\n", "line 2: album line needs 5 fields"},
      {"albums-import record 1\nA|d|0|x|y\n", "line 2: album number is not a number from 1"},
      {"albums-import record 1\nC|d|1|x|5|t|/p\n", "line 2: album or cut number is not a number from 1"},
      {"albums-import record 1\nC|d|1|1|-5|t|/p\n", "line 2: length is not a number of milliseconds"},
      {"albums-import record 1\nC|d|1|1|5|t\n", "line 2: cut line needs 7 fields"},
      {"albums-import record 1\nR|/m\n|x\n", "line 3: no kind of line"},
      {"albums-import record 1\nr|/m\n", "line 2: no kind of line"},
  };
  for (const auto &c : cases) {
    Record rec;
    std::string why;
    EXPECT_FALSE(parse_record(c.text, &rec, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

}  // namespace
