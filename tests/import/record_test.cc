// The import record: its name, reading it back, and refusing a damaged one.
#include <gtest/gtest.h>

#include <string>

#include "glance.h"
#include "record.h"

namespace {

// record_path swaps only the text after the last dot of the file name: "my.music.mst" keeps its
// inner dot, a dot in a folder such as "/a.b/" is not taken as an extension, and a name without
// one just gets ".imp" added.
TEST(Record, NameReplacesTheLastExtension) {
  EXPECT_EQ(record_path("music.mst"), "music.imp");
  EXPECT_EQ(record_path("/a.b/my.music.mst"), "/a.b/my.music.imp");
  EXPECT_EQ(record_path("/a.b/music"), "/a.b/music.imp");
}

TEST(Record, ReadsWhatItWritesAndKeepsUnknownKinds) {
  // The first cut's path holds a '|' yet reads back whole, so the seventh field of a C line takes
  // the rest of the line. The F and ZZ lines are of kinds the reader does not know; they are kept
  // in others.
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
  // A length of 0 is accepted, while album and cut numbers must start from 1.
  EXPECT_EQ(rec.cuts[1].cut, 2);
  EXPECT_EQ(rec.albums[0].artists, "Kestrel~Nora");
  EXPECT_EQ(rec.albums[1].album, 2);
  // Each unknown line is split once: the kind before the first '|' and everything after it in
  // rest, '|' included.
  ASSERT_EQ(rec.others.size(), 2u);
  EXPECT_EQ(rec.others[0].kind, "F");
  EXPECT_EQ(rec.others[0].rest, "1|2|FLAC|x");
  // format_record gives back the very same text, with the A, C and unknown lines still in their
  // first order.
  EXPECT_EQ(format_record(rec), text);

  // CR LF line ends and empty lines, as an editor may leave them.
  ASSERT_TRUE(parse_record("albums-import record 1\r\nR|/m\r\n\n", &rec, &why));
  // The trailing CR is cut from "/m", and the empty line is skipped rather than refused.
  EXPECT_EQ(rec.folders[0], "/m");
}

// The importer writes and removes the data files its D lines name: it
// follows only names it gives them, in the catalogue's own folder.
TEST(Record, TheImporterFollowsOnlyDataFileNamesItGives) {
  // The strict parse, where the fourth argument is true, and glance_record both accept only names
  // of the form stem-import-digits.dat. A one-digit number, a 0x, a space, an empty stem, any
  // folder part or another extension is refused. A stem may hold dots, underscores and digits.
  const struct {
    const char *name;
    bool own;
  } cases[] = {
      {"music-import-01.dat", true},       {"my.music_1-import-123.dat", true},
      {"../victim.txt", false},            {"/etc/music-import-01.dat", false},
      {"sub/music-import-01.dat", false},  {"..\\music-import-01.dat", false},
      {"music-import-1.dat", false},       {"music-import-01.txt", false},
      {"-import-01.dat", false},           {"music-import-0x.dat", false},
      {"my music-import-01.dat", false},   {"cd.dat", false},
  };
  for (const auto &c : cases) {
    const std::string text = std::string("albums-import record 1\nR|/m\nD|") + c.name + "\n";
    Record rec;
    std::string why;
    EXPECT_EQ(parse_record(text, &rec, &why, true), c.own) << c.name;
    EXPECT_EQ(why, c.own ? "" : "line 3: not a data file name the importer writes") << c.name;
    // Other readers do not follow the names: they take them all.
    EXPECT_TRUE(parse_record(text, &rec, &why)) << c.name;
    Glance g;
    EXPECT_EQ(glance_record(text, &g), c.own) << c.name;
  }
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

// A P line sets the start and end of the cut just before it. An empty end reads as -1, a cut with
// no P line gets 0 and -1, and P lines are not kept in others.
TEST(Record, APartLineGivesTheCutBeforeItItsPartOfTheFile) {
  const std::string text =
      "albums-import record 1\n"
      "A|d|1|Band|Disc\n"
      "C|d|1|1|2000|One|/m/Disc.flac\n"
      "P|0|88200\n"
      "C|d|1|2|993|Two|/m/Disc.flac\n"
      "P|88200|\n"
      "C|d|1|3|5000|Whole|/m/b.flac\n";
  Record rec;
  std::string why;
  ASSERT_TRUE(parse_record(text, &rec, &why)) << why;
  ASSERT_EQ(rec.cuts.size(), 3u);
  EXPECT_EQ(rec.cuts[0].start, 0);
  EXPECT_EQ(rec.cuts[0].end, 88200);
  EXPECT_EQ(rec.cuts[1].start, 88200);
  EXPECT_EQ(rec.cuts[1].end, -1);
  EXPECT_EQ(rec.cuts[2].start, 0);
  EXPECT_EQ(rec.cuts[2].end, -1);
  EXPECT_TRUE(rec.others.empty());
  EXPECT_EQ(format_record(rec), text);

  // A P line must follow a C line directly and only once, and its end must be a number greater
  // than its start. rec and why are reused here, so each case must set its own why.
  const struct {
    const char *text;
    const char *why;
  } bad[] = {
      {"albums-import record 1\nP|0|5\n", "line 2: part line not after a cut line"},
      {"albums-import record 1\nC|d|1|1|5|t|/p\nR|/m\nP|0|5\n",
       "line 4: part line not after a cut line"},
      {"albums-import record 1\nC|d|1|1|5|t|/p\nP|0|5\nP|5|9\n",
       "line 4: part line not after a cut line"},
      {"albums-import record 1\nC|d|1|1|5|t|/p\nP|5|5\n",
       "line 3: part line needs a first sample and a later end"},
      {"albums-import record 1\nC|d|1|1|5|t|/p\nP|x|\n",
       "line 3: part line needs a first sample and a later end"},
      {"albums-import record 1\nC|d|1|1|5|t|/p\nP\n",
       "line 3: part line needs a first sample and a later end"},
  };
  for (const auto &c : bad) {
    EXPECT_FALSE(parse_record(c.text, &rec, &why)) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

}  // namespace

namespace {

// The header ends in CR LF while the other lines use LF. glance_record counts A lines and collects
// F, W and T lines. It skips C lines and unknown kinds without failing. The F path and the T text
// keep their '|'.
TEST(Glance, SeesTheFilesAndStampsWithoutReadingEveryLine) {
  const std::string text =
      "albums-import record 1\r\n"
      "R|/m\n"
      "D|music-import-01.dat\n"
      "A|music-import-01.dat|1|Kestrel|Lamp\n"
      "C|music-import-01.dat|1|1|61400|One|/m/a|b.flac\n"
      "F|12345|1797286781329879389|FLAC|61400|0|1|0||||Lamp|One|/m/a|b.flac\n"
      "W|168|1797286781000000001|music-import-01.dat\n"
      "T|Kestrel|Lamp (a): missing track numbers\n"
      "ZZ|anything\n";
  Glance g;
  ASSERT_TRUE(glance_record(text, &g));
  EXPECT_EQ(g.folders, std::vector<std::string>{"/m"});
  EXPECT_EQ(g.data_files, std::vector<std::string>{"music-import-01.dat"});
  EXPECT_EQ(g.albums, 1u);
  ASSERT_EQ(g.files.size(), 1u);
  EXPECT_EQ(g.files[0].path, "/m/a|b.flac");
  EXPECT_EQ(g.files[0].size, 12345);
  EXPECT_EQ(g.files[0].mtime, 1797286781329879389LL);
  EXPECT_EQ(g.files[0].length_ms, 61400);
  ASSERT_EQ(g.written.size(), 1u);
  EXPECT_EQ(g.written[0].name, "music-import-01.dat");
  EXPECT_EQ(g.written[0].mtime, 1797286781000000001LL);
  EXPECT_EQ(g.troubles, std::vector<std::string_view>{"Kestrel|Lamp (a): missing track numbers"});

  // Refused in turn: a wrong version, an F length near the 64-bit limit, an F size past it, a W
  // line with no name, and a lowercase kind.
  for (const char *bad : {"albums-import record 2\n",
                          "albums-import record 1\nF|1|2|x|9223372036854775000|0|0|0|||||t|/p\n",
                          "albums-import record 1\nF|99999999999999999999|1|x|1|0|0|0|||||t|/p\n",
                          "albums-import record 1\nW|1|2|\n", "albums-import record 1\nr|x\n"})
    EXPECT_FALSE(glance_record(bad, &g)) << bad;
}

}  // namespace
