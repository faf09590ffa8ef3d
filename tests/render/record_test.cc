// Reading the importer's record: its album and cut lines, the path that
// may hold "|", the kinds that are skipped, and the faults refused.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>

#include "record.h"

namespace {

bool read_text(const std::string &text, import_record *rec, int *line,
               std::string *why) {
  FILE *fp = tmpfile();
  fwrite(text.data(), 1, text.size(), fp);
  // fwrite leaves the position at the end of the text, so without rewinding read_record would meet
  // end of file at once instead of the header line.
  rewind(fp);
  bool ok = read_record(fp, rec, line, why);
  fclose(fp);
  return ok;
}

// An album line's title takes everything after its fourth field, and a cut line's path takes
// everything after its sixth, so both may hold "|". The R, D and FS lines are read but add no
// album or cut.
TEST(Record, ReadsAlbumAndCutLines) {
  import_record rec;
  int line;
  std::string why;
  ASSERT_TRUE(read_text("albums-import record 1\n"
                        "R|/music\n"
                        "D|imp.dat\n"
                        "A|imp.dat|3|Red~Blue|Live | Loud\n"
                        "C|imp.dat|3|2|183456|Song|/music/a|b/02.flac\n"
                        "FS|cache|1|2\n",
                        &rec, &line, &why))
      << why;
  ASSERT_EQ(rec.albums.size(), 1u);
  EXPECT_EQ(rec.albums[0].data_file, "imp.dat");
  EXPECT_EQ(rec.albums[0].number, 3);
  EXPECT_EQ(rec.albums[0].artists, "Red~Blue");
  EXPECT_EQ(rec.albums[0].title, "Live | Loud");
  ASSERT_EQ(rec.cuts.size(), 1u);
  EXPECT_EQ(rec.cuts[0].album, 3);
  EXPECT_EQ(rec.cuts[0].number, 2);
  EXPECT_EQ(rec.cuts[0].ms, 183456);
  EXPECT_EQ(rec.cuts[0].title, "Song");
  EXPECT_EQ(rec.cuts[0].path, "/music/a|b/02.flac");
}

TEST(Record, RefusesWhatIsNotARecord) {
  const std::string head = "albums-import record 1\n";
  struct {
    std::string text;
    int line;
    std::string why;
  } cases[] = {
      {"", 1, "not an import record"},
      {"albums-import record 2\n", 1, "not an import record"},
      {head + "A|d.dat|x|Art|Title\n", 2, "bad album line"},
      {head + "A|d.dat|1|Art\n", 2, "bad album line"},
      {head + "R|/m\nC|d.dat|1|1|-5|T|/a.wav\n", 3, "bad cut line"},
      {head + "C|d.dat|1|1|5|T|\n", 2, "bad cut line"},
      {head + "C|d.dat|1|0|5|T|/a.wav\n", 2, "bad cut line"},
      {head + "c|lower case kind\n", 2, "not a record line"},
      {head + "\n", 2, "not a record line"},
  };
  for (const auto &c : cases) {
    import_record rec;
    // line starts at 0 so that a failure which never sets it cannot match the expected line.
    int line = 0;
    std::string why;
    EXPECT_FALSE(read_text(c.text, &rec, &line, &why)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

// Only a trailing ".mst" is replaced, so the dots in "/a.b" and "music.x" stay. A name without
// ".mst" gets ".imp" appended.
TEST(Record, NameReplacesTheMasterExtension) {
  EXPECT_EQ(record_name("music.mst"), "music.imp");
  EXPECT_EQ(record_name("/a.b/music.x.mst"), "/a.b/music.x.imp");
  EXPECT_EQ(record_name("/a.b/music"), "/a.b/music.imp");
}

}  // namespace
