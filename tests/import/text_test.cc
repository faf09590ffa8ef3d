// Mending tag text, file-name titles, disc folders, years, and the line
// limit.
#include <gtest/gtest.h>

#include <string>

#include "cache.h"
#include "catalogue.h"
#include "text.h"

namespace {

// Each case gives the raw tag, what mend keeps for an ordinary field and what mend_artist keeps
// for an artist. The two differ only on '~', which an artist has turned to '-' because
// join_artists uses '~' between artists. '|' becomes '/' in both, control bytes become blanks, and
// bytes that are not valid UTF-8 are read as Latin-1.
TEST(Mend, WhatTheFormatsCannotHoldIsMended) {
  struct {
    const char *in;
    const char *field;
    const char *artist;
  } cases[] = {
      {"AC|DC", "AC/DC", "AC/DC"},
      {"Tilde~Band", "Tilde~Band", "Tilde-Band"},
      {"Tab\tLine\nCR\rEnd", "Tab Line CR End", "Tab Line CR End"},
      {"eof\x1amark", "eof mark", "eof mark"},
      {"   leading and trailing  ", "leading and trailing", "leading and trailing"},
      {"\xc3\x89t\xc3\xa9", "\xc3\x89t\xc3\xa9", "\xc3\x89t\xc3\xa9"},  // valid UTF-8 kept
      {"\xc9t\xe9", "\xc3\x89t\xc3\xa9", "\xc3\x89t\xc3\xa9"},          // Latin-1 read as such
      // A surrogate is not UTF-8; 0x80 is the euro sign where Windows
      // puts it.
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac", "\xc3\xad\xc2\xa0\xe2\x82\xac"},
      {"", "", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(mend(c.in), c.field) << c.in;
    EXPECT_EQ(mend_artist(c.in), c.artist) << c.in;
  }
  // The length 8 is given so that the string keeps its NUL and the bytes after it, rather than
  // stopping at the NUL as a char pointer would.
  EXPECT_EQ(mend(std::string("nul\0byte", 8)), "nul byte");
}

TEST(Mend, SeveralArtistsAreJoinedByTilde) {
  // The names are trimmed, the empty one is dropped, and the second "Blue" (equal once trimmed) is
  // dropped. A '~' inside a name becomes '-', so '~' appears only between names.
  EXPECT_EQ(join_artists({"Red~Band", " Blue ", "", "Blue"}), "Red-Band~Blue");
}

// A number is taken only when a separator follows it. "2001 A Space", "01.flac" with no title
// after it, and "1st" all give number 0 and keep their digits in the title.
TEST(FileNames, LeadingTrackNumberAndSeparatorGiveTheOrder) {
  struct {
    const char *name;
    const char *title;
    int number;
  } cases[] = {
      {"01 Song.flac", "Song", 1},       {"01 - Song.mp3", "Song", 1},
      {"01. Song.ogg", "Song", 1},       {"7_Song.wav", "Song", 7},
      {"2001 A Space.flac", "2001 A Space", 0},
      {"99 Luftballons.mp3", "Luftballons", 99},
      {"01.flac", "01", 0},              {"Song.flac", "Song", 0},
      {"1st Song.mp3", "1st Song", 0},
  };
  for (const auto &c : cases) {
    // The number starts at -1 so that the cases expecting 0 show that title_of_file writes 0
    // rather than leaving the value untouched.
    int number = -1;
    EXPECT_EQ(title_of_file(c.name, &number), c.title) << c.name;
    EXPECT_EQ(number, c.number) << c.name;
  }
}

TEST(FileNames, DiscFolders) {
  struct {
    const char *name;
    int disc;  // 0: not a disc folder
  } cases[] = {{"CD1", 1},     {"Disc 2", 2}, {"disc 02", 2}, {"Disk3", 3},
               {"cd_4", 4},    {"CD", 0},     {"CDs", 0},     {"Discography", 0},
               {"Disc 0", 0}};
  for (const auto &c : cases) {
    int disc = 0;
    // The disc number is compared only when disc_folder reports a disc folder.
    EXPECT_EQ(disc_folder(c.name, &disc), c.disc != 0) << c.name;
    if (c.disc != 0) {
      EXPECT_EQ(disc, c.disc) << c.name;
    }
  }
}

TEST(Years, FirstFourDigitsOfTheDate) {
  EXPECT_EQ(year_of("2003-05-01"), "2003");
  EXPECT_EQ(year_of("May 1999"), "1999");
  EXPECT_EQ(year_of("03"), "");
  EXPECT_EQ(year_of(""), "");
}

// Worked example: "Kestrel|Short|2003|FLAC|" takes 24 bytes, so 486 of the 600 folder bytes fit in
// the 510.
TEST(LineLimit, FolderShortenedFirstThenTitleNeverInsideACharacter) {
  Album a;
  a.artists = "Kestrel";
  a.year = "2003";
  a.format = "FLAC";
  a.title = "Short";
  a.folder = std::string(600, 'f');
  std::string line = album_line(a);
  EXPECT_EQ(line.size(), 510u);
  EXPECT_EQ(line.substr(0, 24), "Kestrel|Short|2003|FLAC|");

  std::string e_acute = "\xc3\xa9";
  a.title.clear();
  for (int i = 0; i < 300; i++)
    a.title += e_acute;  // 600 bytes
  // The 600-byte title alone passes the limit, so the folder goes first. The title is then cut at
  // a two-byte é boundary, which leaves 509 or 510 bytes.
  line = album_line(a);
  EXPECT_LE(line.size(), 510u);
  EXPECT_GE(line.size(), 509u);
  EXPECT_EQ(line.substr(line.size() - 11), "|2003|FLAC|");  // folder gone
  // 8 is the length of "Kestrel|", and 19 is those 8 plus the 11 bytes of the tail.
  std::string title = line.substr(8, line.size() - 19);
  EXPECT_EQ(title.size() % 2, 0u);  // whole characters only

  Cut c;
  c.title = std::string(600, 't');
  c.artist = "Nora";
  c.length_ms = 61499;
  line = cut_line(c);
  EXPECT_EQ(line.size(), 510u);
  EXPECT_EQ(line.substr(line.size() - 6), "t|1:01");  // the artist went first
}

TEST(CutTimes, RoundedToTheNearestSecond) {
  struct {
    long ms;
    const char *time;
  } cases[] = {{0, "0:00"},        {499, "0:00"},       {500, "0:01"},
               {61499, "1:01"},    {3599500, "60:00"},  {32767499, "546:07"}};
  for (const auto &c : cases) {
    Cut cut;
    cut.title = "T";
    cut.length_ms = c.ms;
    // With an empty artist, the line opens with a blank before the title.
    EXPECT_EQ(cut_line(cut), std::string(" T|") + c.time) << c.ms;
  }
}

TEST(Cache, LinesReadBackAsWritten) {
  Track t;
  // The path, artists and album hold '|', '%', ';' and a newline, so cache_line must escape them
  // for parse_cache_line to split the fields correctly.
  t.path = "/m/a|b/01 %20;x.flac";
  t.size = 12345;
  t.mtime = 1797286781329879389LL;
  t.format = "FLAC";
  t.length_ms = 61400;
  t.album_artists = {"Red;Band", "Blue|Band"};
  t.artists = {"50% Off"};
  t.album = "Line\nEnd";
  t.title = "T";
  t.date = "2003";
  t.disc = 2;
  t.track = 11;
  t.compilation = true;
  Track back;
  ASSERT_TRUE(parse_cache_line(cache_line(t), &back));
  EXPECT_EQ(back.path, t.path);
  EXPECT_EQ(back.size, t.size);
  EXPECT_EQ(back.mtime, t.mtime);
  EXPECT_EQ(back.album_artists, t.album_artists);
  EXPECT_EQ(back.artists, t.artists);
  EXPECT_EQ(back.album, t.album);
  EXPECT_EQ(back.disc, 2);
  EXPECT_EQ(back.track, 11);
  EXPECT_TRUE(back.compilation);
  // Writing the parsed Track again gives the same bytes, so nothing is lost or altered in the
  // round trip.
  EXPECT_EQ(cache_line(back), cache_line(t));
  EXPECT_EQ(cache_line(t).find('\n'), std::string::npos);
  // Apart from the empty line, each bad line has one faulty field: a letter in the fourth, the
  // escape %ZZ, a 2 in the seventh, or an empty last field.
  for (const char *bad : {"", "1|2|FLAC|x|0|0|0|||||T|/p", "1|2|%ZZ|1|0|0|0|||||T|/p",
                          "1|2|FLAC|1|0|0|2|||||T|/p", "1|2|FLAC|1|0|0|0|||||T|"}) {
    Track u;
    EXPECT_FALSE(parse_cache_line(bad, &u)) << bad;
  }
}

}  // namespace
