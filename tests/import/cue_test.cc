// The cue sheet reader: what a good sheet gives, the text rule, and the
// line and reason of each bad sheet.
#include <gtest/gtest.h>

#include <string>

#include "cue.h"

namespace {

// CRLF line ends, a REM GENRE line, an unquoted two-word PERFORMER, FLAGS and lower-case keywords,
// all of which the reader must accept.
const char *const kSheet =
    "REM GENRE Test\r\n"
    "REM DATE 1999\r\n"
    "PERFORMER \"The Band\"\r\n"
    "TITLE \"Three Tones\"\r\n"
    "FILE \"Album.flac\" WAVE\r\n"
    "  TRACK 01 AUDIO\r\n"
    "    TITLE \"One\"\r\n"
    "    INDEX 01 00:00:00\r\n"
    "  TRACK 02 AUDIO\r\n"
    "    TITLE \"Two\"\r\n"
    "    PERFORMER Guest Star\r\n"
    "    FLAGS DCP\r\n"
    "    INDEX 00 00:01:70\r\n"
    "    INDEX 01 00:02:00\r\n"
    "  track 03 audio\r\n"
    "    title \"Three\"\r\n"
    "    INDEX 01 01:03:38\r\n";

TEST(CueSheet, TracksStartAtTheirIndexOneWithTheirTitlesAndPerformers) {
  CueSheet s;
  int line;
  std::string why;
  // false reads the text as a sheet beside its file; on failure the line and reason are printed.
  ASSERT_TRUE(parse_cue(kSheet, false, &s, &line, &why)) << line << why;
  EXPECT_EQ(s.title, "Three Tones");
  EXPECT_EQ(s.performer, "The Band");
  EXPECT_EQ(s.date, "1999");
  ASSERT_EQ(s.files.size(), 1u);
  EXPECT_EQ(s.files[0].name, "Album.flac");
  ASSERT_EQ(s.tracks.size(), 3u);
  const struct {
    int number;
    const char *title, *performer;
    // Starts are in CD frames, 75 a second. Track 2 starts at its INDEX 01, 2 s = 150, not at its
    // INDEX 00. Track 3 starts at 1:03 and 38 frames = 63 * 75 + 38 = 4763. A track with no
    // PERFORMER gets "", not the album's performer.
    long start;
  } want[] = {{1, "One", "", 0},
              {2, "Two", "Guest Star", 150},
              {3, "Three", "", (1 * 60 + 3) * 75 + 38}};
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(s.tracks[i].number, want[i].number);
    EXPECT_EQ(s.tracks[i].title, want[i].title);
    EXPECT_EQ(s.tracks[i].performer, want[i].performer);
    EXPECT_EQ(s.tracks[i].start, want[i].start);
    EXPECT_EQ(s.tracks[i].file, 0);
    EXPECT_TRUE(s.tracks[i].audio);
  }
}

TEST(CueSheet, TextIsUtf8WithOrWithoutAMarkElseLatin1) {
  const char *const body =
      "FILE a.wav WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";
  const struct {
    std::string head;
    const char *title;
  } cases[] = {
      {"TITLE \"Caf\xc3\xa9\"\n", "Caf\xc3\xa9"},
      {"\xef\xbb\xbfTITLE \"Caf\xc3\xa9\"\n", "Caf\xc3\xa9"},
      {"TITLE \"Caf\xe9\"\n", "Caf\xc3\xa9"},
  };
  for (const auto &c : cases) {
    CueSheet s;
    int line;
    std::string why;
    ASSERT_TRUE(parse_cue(c.head + body, false, &s, &line, &why)) << why;
    EXPECT_EQ(s.title, c.title);
  }
}

TEST(CueSheet, BadSheetsAreRefusedWithTheirLine) {
  const std::string file = "FILE \"a.flac\" WAVE\n";
  const std::string one = "TRACK 01 AUDIO\nINDEX 01 00:00:00\n";
  const struct {
    std::string text;
    int line;
    const char *why;
  } cases[] = {
      {file + one + "TRACK 02 AUDIO\nINDEX 01 00:00:00\n", 5,
       "INDEX 01 does not come after the index before it"},
      {file + "TRACK 01 AUDIO\nINDEX 01 00:05:00\nTRACK 02 AUDIO\n"
              "INDEX 00 00:04:00\nINDEX 01 00:06:00\n",
       5, "INDEX 00 does not come after the index before it"},
      {file + "TRACK 01 AUDIO\nINDEX 01 00:05:00\nINDEX 00 00:06:00\n", 4,
       "INDEX 00 comes after INDEX 01"},
      {file + one + "TRACK 02 AUDIO\nTITLE x\nTRACK 03 AUDIO\n", 4,
       "TRACK 02 has no INDEX 01"},
      {file + one + "TRACK 02 AUDIO\nINDEX 00 00:01:00\n", 4,
       "TRACK 02 has no INDEX 01"},
      {file + "TRACK 01 AUDIO\nINDEX 01 00:60:00\n", 3,
       "INDEX time is not minutes:seconds:frames"},
      {file + "TRACK 01 AUDIO\nINDEX 01 00:00:75\n", 3,
       "INDEX time is not minutes:seconds:frames"},
      {file + "TRACK 100 AUDIO\n", 2, "TRACK without a number from 1 to 99"},
      {one, 1, "TRACK before any FILE"},
      {"INDEX 01 00:00:00\n", 1, "INDEX before any TRACK"},
      {"FILE \"/music/a.flac\" WAVE\n" + one, 1,
       "FILE names a file outside the sheet's folder"},
      {"FILE \"C:\\rips\\a.wav\" WAVE\n" + one, 1,
       "FILE names a file outside the sheet's folder"},
      {"FILE \"../a.flac\" WAVE\n" + one, 1,
       "FILE names a file outside the sheet's folder"},
      {"FILE \"sub\\..\\..\\a.flac\" WAVE\n" + one, 1,
       "FILE names a file outside the sheet's folder"},
      {"FILE \"a.flac WAVE\n" + one, 1, "a quote is not closed"},
      {file + "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", 1,
       "no AUDIO track in it"},
      {"", 1, "no AUDIO track in it"},
      {file + std::string("TITLE \"a\0b\"\n", 12) + one, 2, "not text"},
      {std::string("\xff\xfe" "F\0I\0L\0E\0", 10), 1, "not text"},
  };
  for (const auto &c : cases) {
    CueSheet s;
    // line starts at 0, so each refusal must set it.
    int line = 0;
    std::string why;
    EXPECT_FALSE(parse_cue(c.text, false, &s, &line, &why)) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(why, c.why) << c.text;
  }
}

TEST(CueSheet, ASheetInsideItsFileIgnoresWhatItsFileLineNames) {
  const std::string one = "TRACK 01 AUDIO\nINDEX 01 00:00:00\n";
  CueSheet s;
  int line;
  std::string why;
  // With true the sheet counts as inside its audio file: the FILE name, even a Windows path, is
  // not checked, but a second FILE is refused on its own line.
  EXPECT_TRUE(
      parse_cue("FILE \"C:\\rips\\a.wav\" WAVE\n" + one, true, &s, &line, &why));
  EXPECT_FALSE(parse_cue("FILE a.wav WAVE\n" + one + "FILE b.wav WAVE\n", true,
                         &s, &line, &why));
  EXPECT_EQ(line, 4);
  EXPECT_EQ(why, "a second FILE in a sheet inside an audio file");
}

TEST(CueSheet, ATableOfTracksReadsBackAsASheet) {
  // cue_text writes a sheet from a file name and pairs of track number and start in frames, with
  // the quotes in the name turned to underscores. 4537 frames is 60 s and 37 frames, 01:00:37;
  // 300000 frames is 4000 s, 66:40:00.
  std::string text = cue_text("Disc \"1\".flac", {{1, 0}, {2, 4537}, {3, 300000}});
  EXPECT_EQ(text,
            "FILE \"Disc _1_.flac\" WAVE\n"
            "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
            "  TRACK 02 AUDIO\n    INDEX 01 01:00:37\n"
            "  TRACK 03 AUDIO\n    INDEX 01 66:40:00\n");
  CueSheet s;
  int line;
  std::string why;
  ASSERT_TRUE(parse_cue(text, true, &s, &line, &why)) << why;
  ASSERT_EQ(s.tracks.size(), 3u);
  EXPECT_EQ(s.tracks[1].start, 4537);
  EXPECT_EQ(s.tracks[2].start, 300000);
}

}  // namespace
