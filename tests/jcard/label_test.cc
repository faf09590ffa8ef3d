// Reading the cassette label file: the blocks, the cut times, the
// encodings, and the refusals with their line numbers.
#include "label.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Outcome of one read_label call: the flag it returned, the cassettes it filled and the error it
// reported.
struct Result {
  bool ok;
  std::vector<cassette> cassettes;
  // Tests read line and message only when ok is false; otherwise message only appears in the
  // output of a failed assertion.
  label_error err;
};

// The stream is closed before read returns, so everything read_label reports has to live in r,
// which outlasts the stream.
Result read(const std::string &bytes) {
  Result r;
  // fmemopen refuses an empty buffer.
  FILE *fp = bytes.empty() ? fopen("/dev/null", "rb")
                           : fmemopen(const_cast<char *>(bytes.data()),
                                      bytes.size(), "rb");
  // read_label fills the cassettes and the error through the pointers and returns whether the
  // whole input was accepted.
  r.ok = read_label(fp, &r.cassettes, &r.err);
  fclose(fp);
  return r;
}

// A studio block and a live block, as the label writer puts them one
// after the other; the second has no cuts on side B.
const std::string kTwoBlocks =
    "studio\n"
    "3/7/1992\n"
    "dolby\n"
    "Kestrel Avenue\n"
    "Northbound Signals\n"
    "Night Drive\n"
    "\tNorthbound Signals (04:05)\n"
    "\tStreetcar Static\n"
    "\n"
    "\tRadiator Hum (02:57)\n"
    "Studio\n"
    "6/21/1990\n"
    "aud\n"
    "\n"
    "dolby B\n"
    "Various Artists\n"
    "Mixtape\n"
    "\n"
    "\tSlow Pilot (03:58)\n"
    "\n";

TEST(ReadLabel, BlocksTakeSourceAndGenerationOnlyWhenNotExactlyStudio) {
  Result r = read(kTwoBlocks);
  ASSERT_TRUE(r.ok) << r.err.message;
  ASSERT_EQ(r.cassettes.size(), 2u);
  const cassette &a = r.cassettes[0];
  EXPECT_FALSE(a.concert);
  EXPECT_EQ(a.noise.text, "dolby");
  EXPECT_EQ(a.noise.line, 3);
  EXPECT_EQ(a.artist.text, "Kestrel Avenue");
  EXPECT_EQ(a.large.text, "Night Drive");
  ASSERT_EQ(a.side[0].size(), 2u);
  EXPECT_EQ(a.side[0][1].name.text, "Streetcar Static");
  EXPECT_FALSE(a.side[0][1].has_time);
  ASSERT_EQ(a.side[1].size(), 1u);
  // 02:57 gives 2 * 60 + 57 = 177 seconds.
  EXPECT_EQ(a.side[1][0].sec, 177);
  EXPECT_EQ(a.side[1][0].name.line, 10);

  const cassette &b = r.cassettes[1];
  EXPECT_TRUE(b.concert);
  EXPECT_EQ(b.type.line, 11);
  EXPECT_EQ(b.source.text, "aud");
  EXPECT_EQ(b.generation.text, "");
  EXPECT_EQ(b.noise.text, "dolby B");
  EXPECT_EQ(b.large.text, "");
  ASSERT_EQ(b.side[0].size(), 1u);
  EXPECT_TRUE(b.side[1].empty());
}

// Every "\n" becomes "\r\n", and a trailing empty CRLF line, an empty LF line and a 0x1A byte are
// added. The carriage return must not reach the cut time: 04:05 still gives 245.
TEST(ReadLabel, CrLfLinesAndTrailingEmptyLinesReadAsPlainOnes) {
  std::string crlf;
  for (char c : kTwoBlocks)
    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Result r = read(crlf + "\r\n\n\x1a");
  ASSERT_TRUE(r.ok) << r.err.message;
  ASSERT_EQ(r.cassettes.size(), 2u);
  EXPECT_EQ(r.cassettes[0].side[0][0].name.text, "Northbound Signals");
  EXPECT_EQ(r.cassettes[0].side[0][0].sec, 245);
  EXPECT_EQ(r.cassettes[1].noise.text, "dolby B");
}

// A time is read only from a trailing " (M:SS)": a blank before the parenthesis, two-digit seconds
// below 60, and at most 546:07, which is 546 * 60 + 7 = 32767 seconds. In every other case the
// whole text after the tab is the name and there is no time.
TEST(ReadLabel, CutTimesAreTakenOnlyInTheWritersForm) {
  struct {
    const char *line;
    const char *name;
    int sec;  // -1: no time
  } cases[] = {
      {"\tSong (03:07)", "Song", 187},
      {"\tSong (100:00)", "Song", 6000},
      {"\tSong (546:07)", "Song", 32767},
      {"\tBarometer (Demo) (03:36)", "Barometer (Demo)", 216},
      {"\t (01:00)", "", 60},
      {"\tBarometer (Demo)", "Barometer (Demo)", -1},
      {"\tSong (3:07)", "Song", 187},
      {"\tSong (03:7)", "Song (03:7)", -1},
      {"\tSong (03:75)", "Song (03:75)", -1},
      {"\tSong (546:08)", "Song (546:08)", -1},
      {"\tSong(03:07)", "Song(03:07)", -1},
      {"\tSong (03:07) ", "Song (03:07) ", -1},
      {"\tSong (x3:07)", "Song (x3:07)", -1},
  };
  for (auto &c : cases) {
    // The smallest studio block: type, date, noise, artist, title and large title, then one cut
    // and the empty line that closes side A.
    Result r = read(std::string("studio\nd\nn\na\nt\nl\n") + c.line + "\n\n");
    ASSERT_TRUE(r.ok) << c.line;
    const label_cut &cut = r.cassettes[0].side[0][0];
    EXPECT_EQ(cut.name.text, c.name) << c.line;
    EXPECT_EQ(cut.has_time, c.sec >= 0) << c.line;
    // A cut without a time keeps sec at 0.
    EXPECT_EQ(cut.sec, c.sec >= 0 ? c.sec : 0) << c.line;
  }
}

// 245 from Northbound Signals plus 0 for the untimed Streetcar Static gives 245, and an empty side
// sums to 0.
TEST(ReadLabel, SideTotalCountsCutsWithoutTimeAsZero) {
  Result r = read(kTwoBlocks);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(side_total(r.cassettes[0].side[0]), 245);
  EXPECT_EQ(side_total({}), 0);
}

// A line that is valid UTF-8 is kept byte for byte. Any other line, such as a lone lead byte
// followed by '(', is converted one byte at a time as single-byte text.
TEST(ReadLabel, LinesThatAreNotUtf8AreReadAsLatin1) {
  struct {
    const char *artist;
    const char *expected;
  } cases[] = {
      {"Caf\xe9 Cr\xe8me", "Caf\xc3\xa9 Cr\xc3\xa8me"},
      {"\x93Quoted\x94 \x80 5", "\xe2\x80\x9cQuoted\xe2\x80\x9d \xe2\x82\xac 5"},
      {"Caf\xc3\xa9", "Caf\xc3\xa9"},
      {"\xce\x9c\xce\xbf\xcf\x85\xcf\x83\xce\xb9\xce\xba\xce\xae",
       "\xce\x9c\xce\xbf\xcf\x85\xcf\x83\xce\xb9\xce\xba\xce\xae"},
      {"\xc3\x28", "\xc3\x83("},
      {"\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},
      // A byte that is no character at Windows' places is no reason to
      // refuse the label.
      {"A\x8d" "B\x81", "A\xef\xbf\xbd" "B\xef\xbf\xbd"},
  };
  for (auto &c : cases) {
    Result r = read(std::string("studio\nd\nn\n") + c.artist + "\nt\nl\n\tc\n\n");
    ASSERT_TRUE(r.ok) << r.err.message;
    EXPECT_EQ(r.cassettes[0].artist.text, c.expected);
  }
}

TEST(ReadLabel, ByteOrderMarkAndLongLinesAreNoObstacle) {
  std::string long_title(1500, 'x');
  Result r = read("\xef\xbb\xbfstudio\nd\nn\na\n" + long_title + "\nl\n\tc\n\n");
  ASSERT_TRUE(r.ok) << r.err.message;
  EXPECT_FALSE(r.cassettes[0].concert);
  EXPECT_EQ(r.cassettes[0].title.text, long_title);
  EXPECT_EQ(r.cassettes[0].large.line, 6);
}

// Input made only of empty lines, LF or CRLF, is accepted and yields no block.
TEST(ReadLabel, EmptyFileHoldsNoCassette) {
  for (const char *bytes : {"", "\n", "\r\n\n"}) {
    Result r = read(bytes);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.cassettes.empty());
  }
}

TEST(ReadLabel, RefusalsNameTheLine) {
  struct {
    const char *name;
    std::string bytes;
    int line;
    const char *message;
  } cases[] = {
      {"nul", std::string("studio\nd\0x\n", 11), 2,
       "binary byte 0x00, not a label file"},
      {"control", "studio\nd\nn\na\x01\n", 4,
       "binary byte 0x01, not a label file"},
      {"cut first", "\tcut\n", 1,
       "cut line where the type of recording was expected"},
      {"empty first", "\nstudio\n", 1,
       "empty line where the type of recording was expected"},
      {"cut for source", "live\nd\n\tcut\n", 3,
       "cut line where the source was expected"},
      {"cut for large title", "studio\nd\nn\na\nt\n\tcut\n\n", 6,
       "cut line where the title for the large label was expected"},
      {"no cut on A", "studio\nd\nn\na\nt\nl\nstudio\n", 7,
       "expected the first cut of side A (a line beginning with a tab)"},
      {"text after A", "studio\nd\nn\na\nt\nl\n\tc\nstudio\n", 8,
       "expected a cut of side A or the empty line before side B"},
      {"blank between blocks", "studio\nd\nn\na\nt\nl\n\tc\n\n\tb\n\nlive\n",
       10, "empty line where the type of recording was expected"},
      {"ends in facts", "live\nd\ns\ng\n", 4,
       "cassette block ends early, before the noise reduction"},
      {"ends before cuts", "studio\nd\nn\na\nt\nl\n", 6,
       "cassette block ends early, before the cuts of side A"},
      {"ends in A", "studio\nd\nn\na\nt\nl\n\tc\n", 7,
       "cassette block ends early, before the empty line after side A"},
      {"too long", "studio\n" + std::string(70000, 'x') + "\n", 2,
       "line too long for a label file"},
  };
  // Only ok, line and message are checked; the cassettes read before a refusal are not.
  for (auto &c : cases) {
    Result r = read(c.bytes);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.err.line, c.line) << c.name;
    EXPECT_EQ(r.err.message, c.message) << c.name;
  }
}

// Text outside a label gets the same treatment as its lines: UTF-8 is kept, other bytes are
// converted, and nothing is refused.
TEST(TextFromBytes, UTF8StaysLatin1IsConvertedNothingIsRefused) {
  struct {
    std::string raw, text;
  } cases[] = {
      {"tape.cas", "tape.cas"},
      {"caf\xc3\xa9.cas", "caf\xc3\xa9.cas"},
      {"caf\xe9.cas", "caf\xc3\xa9.cas"},
      {"\x80 5", "\xe2\x82\xac 5"},
      // A byte that is no character in Latin-1 nor at Windows' places.
      {"a\x81" "b", "a\xef\xbf\xbd" "b"},
  };
  for (auto &c : cases)
    EXPECT_EQ(text_from_bytes(c.raw), c.text) << c.raw;
}

}  // namespace
