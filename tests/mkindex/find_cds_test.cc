// find_ftype and find_cd: file types of master lines, and the album lines
// of a data file with their byte positions.
#include "find_cds.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "define.h"
#include "fields.h"
#include "get_key.h"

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

// The scan as it was before it walked files in memory: pieces read a
// byte at a time, keys made whole by get_key, every key line written by
// fprintf.  The reference the scan must agree with byte for byte.
static int reference_scan(FILE *in, int fnumb, FILE *art, FILE *tit,
                          FILE *cut) {
  char buf[LINELEN];
  long pos = 0;
  int cnt = 0;
  long owner_loc = 0;
  for (;;) {
    long loc = pos;
    long n = 0;
    int c;
    while (n < LINELEN - 1 && (c = getc(in)) != EOF) {
      buf[n++] = static_cast<char>(c);
      if (c == '\n')
        break;
    }
    buf[n] = '\0';
    if (n == 0)
      return cnt;
    pos += n;
    if (buf[0] == ' ' || buf[0] == '\t') {
      if (cnt > 0) {
        char *title = clean_up(buf);
        title[strcspn(title, "|")] = '\0';
        const char *key = get_key(title);
        if (key[0] != '\0')
          fprintf(cut, "%-12.12s|%.3d|%.3d|%ld\n", key, fnumb, cnt, owner_loc);
      }
      continue;
    }
    if (buf[0] == '\0' || buf[0] == '\n' || buf[0] == '\r')
      continue;
    buf[strcspn(buf, "\n\r\x1a")] = '\0';
    if (buf[0] == '\0')
      continue;
    cnt++;
    owner_loc = loc;
    char *flds[6];
    int nflds = split_flds(buf, flds, '|', 0, 5);
    for (int f = 0; f < 2 && f < nflds; f++) {
      char *parts[6];
      int nparts = split_flds(flds[f], parts, '~', 0, 5);
      for (int i = 0; i < nparts && i < 5; i++)
        fprintf(f == 0 ? art : tit, "%-12.12s|%.3d|%.3d|%ld\n",
                get_key(parts[i]), fnumb, cnt, loc);
    }
  }
}

// The bytes written to a stream opened by open_memstream.
struct Written {
  char *buf = nullptr;
  size_t len = 0;
  FILE *fp = open_memstream(&buf, &len);
  std::string text() {
    fclose(fp);
    fp = nullptr;
    std::string t(buf, len);
    free(buf);
    return t;
  }
};

// A random data file: album lines, cut lines, empty lines and lines of
// every byte a line can hold (line ends, NUL, the end-of-file mark,
// separators, bytes above 127), some far longer than a line buffer.
static std::string random_data(std::mt19937 &rnd) {
  static const char *const bits[] = {
      "a", "B", "c", "~", "|", " ", "\t", "\r", "\x1a", "\v", "\f", "Z",
      "9", "\xc3\xa9", "ll", "\n", "e", "q", "Rolling ", "Hills"};
  auto text = [&](int lo, int hi) {
    std::string t;
    for (int n = lo + static_cast<int>(rnd() % (hi - lo + 1)); n > 0; n--) {
      if (rnd() % 40 == 0)
        t += '\0';
      else
        t += bits[rnd() % 20];
    }
    return t;
  };
  std::string data;
  for (int n = static_cast<int>(rnd() % 60); n > 0; n--) {
    switch (rnd() % 6) {
      case 0: case 1: data += text(0, 20) + "|" + text(0, 20) + "|x|y|z"; break;
      case 2: case 3: data += (rnd() % 2 ? "  " : "\t") + text(0, 30); break;
      case 4:  // a long album or cut line, in pieces
        data += std::string(rnd() % 2 ? "" : "  ") +
                std::string(400 + rnd() % 700, "xa |"[rnd() % 4]) + text(0, 10);
        break;
      default: data += text(0, 40); break;
    }
    data += '\n';
  }
  if (!data.empty() && rnd() % 2)
    data.pop_back();
  return data;
}

TEST(ScanAlbums, WritesTheKeyLinesOfTheLineByLineScan) {
  std::mt19937 rnd(7);
  // stdout takes the lists of fields of odd album lines.
  testing::internal::CaptureStdout();
  for (int f = 0; f < 300; f++) {
    std::string data = random_data(rnd);
    FILE *in = tmpfile();
    ASSERT_NE(in, nullptr);
    fwrite(data.data(), 1, data.size(), in);
    rewind(in);
    Written art[2], tit[2], cut[2];
    int cnt = reference_scan(in, f, art[0].fp, tit[0].fp, cut[0].fp);
    rewind(in);
    testing::internal::CaptureStderr();
    EXPECT_EQ(scan_albums(in, "x.dat", f, art[1].fp, tit[1].fp, cut[1].fp), cnt)
        << "file " << f;
    testing::internal::GetCapturedStderr();
    fclose(in);
    EXPECT_EQ(art[1].text(), art[0].text()) << "file " << f;
    EXPECT_EQ(tit[1].text(), tit[0].text()) << "file " << f;
    EXPECT_EQ(cut[1].text(), cut[0].text()) << "file " << f;
  }
  testing::internal::GetCapturedStdout();
}
