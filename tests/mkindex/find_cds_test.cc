// find_ftype and find_cd: file types of master lines, and the album lines
// of a data file with their byte positions.
#include "find_cds.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "define.h"

TEST(FindFtype, MapsTypeWords) {
  struct {
    const char *word;
    int code;
  } cases[] = {
      {"cd", 1},       {"cas", 2},     {"cass", 2},    {"cassette", 2},
      {"rec", 4},      {"records", 4}, {"CD", 0},      {"cd ", 0},
      {"cdx", 0},      {"c", 0},       {"ca", 0},      {"re", 0},
      {"Cassette", 0}, {"", 0},        {" cd", 0},     {"dat", 0},
  };
  for (auto &c : cases)
    EXPECT_EQ(find_ftype(c.word), c.code) << "type: \"" << c.word << "\"";
}

typedef std::vector<std::pair<long, std::string>> Albums;

// Every album line find_cd finds in a file holding bytes, with its
// position, until it reports the end.
static Albums scan(const std::string &bytes) {
  FILE *fp = tmpfile();
  EXPECT_NE(fp, nullptr);
  fwrite(bytes.data(), 1, bytes.size(), fp);
  rewind(fp);
  Albums found;
  char buf[LINELEN];
  long loc;
  while ((loc = find_cd(fp, buf)) != -1) {
    found.emplace_back(loc, buf);
    if (found.size() > 100)  // never loop for ever on a bad reader
      break;
  }
  fclose(fp);
  return found;
}

TEST(FindCd, FindsAlbumLinesAndTheirPositions) {
  std::string x511(511, 'x');
  std::string y9(9, 'y');
  struct {
    const char *what;
    std::string bytes;
    Albums albums;
  } cases[] = {
      {"cut lines and an empty line are passed over",
       "A|t|1|2|3\n  one|4:35\n\ttwo|3:00\n\nB|u|1|2|3\n",
       {{0, "A|t|1|2|3"}, {32, "B|u|1|2|3"}}},
      {"carriage returns count as bytes",
       "A|t\r\n  c|1:00\r\n\r\nB|u\r\n",
       {{0, "A|t"}, {17, "B|u"}}},
      {"blank, tab, carriage return and empty lines before an album",
       "\n \n\t\n\r\n  \nA\n", {{10, "A"}}},
      {"a first line that is a cut line belongs to no album",
       "  lost|1:00\nA|b\n", {{12, "A|b"}}},
      {"last line without a line end", "  c\nZ|z", {{4, "Z|z"}}},
      {"empty file", "", {}},
      {"only cut lines", "  a\n  b\n", {}},
      {"line cut at the end-of-file mark", "A|b\x1arest\nC\n",
       {{0, "A|b"}, {9, "C"}}},
      {"a line starting with the end-of-file mark is an empty album line",
       "\x1a\nA\n", {{0, ""}, {2, "A"}}},
      {"a line starting with a NUL byte is passed over",
       std::string("\0abc\nA|b\n", 9), {{5, "A|b"}}},
      {"NUL bytes inside a line still count",
       std::string("A\0b|c\n  x\0\0\nB\n", 14), {{0, "A"}, {12, "B"}}},
      {"bytes above 127 start an album line", "\xff\xfe|x\n",
       {{0, "\xff\xfe|x"}}},
      {"form feed is not passed over", "\fA\n", {{0, "\fA"}}},
      {"a long album line arrives in pieces", x511 + "xx\nB\n",
       {{0, x511}, {511, "xx"}, {514, "B"}}},
      {"511 characters and a line end: the line end alone is passed over",
       x511 + "\nB\n", {{0, x511}, {512, "B"}}},
      {"the rest of a long cut line counts as an album line",
       "  " + std::string(509, 'c') + y9 + "\nB\n",
       {{511, y9}, {521, "B"}}},
      {"a long line of blanks gives pieces that are passed over",
       std::string(1500, ' ') + "\nB\n", {{1501, "B"}}},
  };
  for (auto &c : cases)
    EXPECT_EQ(scan(c.bytes), c.albums) << c.what;
}

TEST(FindCd, StartsFromWhereTheStreamStands) {
  FILE *fp = tmpfile();
  ASSERT_NE(fp, nullptr);
  fputs("A|a\n  c\nB|b\n", fp);
  fseek(fp, 4, SEEK_SET);
  char buf[LINELEN];
  EXPECT_EQ(find_cd(fp, buf), 8);
  EXPECT_STREQ(buf, "B|b");
  EXPECT_EQ(find_cd(fp, buf), -1);
  fclose(fp);
}
