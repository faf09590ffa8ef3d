// find_cut on sorted cut key files written byte by byte: the bisection's
// edges, prefix matches, the limit, reports of lines that are not key
// lines, and agreement with a plain pass over many random files.
#include "find_cut.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "catalogue.h"
#include "define.h"

namespace {

using fixture::key_line;

struct Search {
  std::vector<std::string> lines;  // each hit as a key line
  std::string err;
};

// Searches a cut key file holding text for key.
Search search(const std::string &text, const char *key, int maxmatch = 20) {
  FILE *fp = tmpfile();
  fwrite(text.data(), 1, text.size(), fp);
  struct key_match matches[64];
  stored_key keys[64];
  testing::internal::CaptureStderr();
  int n = find_cut(fp, key, matches, keys, maxmatch);
  Search s;
  s.err = testing::internal::GetCapturedStderr();
  fclose(fp);
  for (int i = 0; i < n; i++)
    s.lines.push_back(key_line(keys[i], matches[i].km_file, matches[i].km_rec,
                               matches[i].km_loc));
  return s;
}

// count lines of key, for albums from rec on: key|000|rec|rec*10.
std::vector<std::string> run_of(const std::string &key, int rec, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; i++)
    lines.push_back(key_line(key, 0, rec + i, (rec + i) * 10L));
  return lines;
}

std::string join(const std::vector<std::string> &lines) {
  std::string text;
  for (const std::string &l : lines)
    text += l;
  return text;
}

// 200 lines before, 61 equal keys across the middle, 200 after: about 11
// kilobytes, so the search bisects before it reads lines.
std::vector<std::string> spanning_file() {
  std::vector<std::string> lines = run_of("bbb", 1, 200);
  for (const std::string &l : run_of("mmm", 300, 61))
    lines.push_back(l);
  for (const std::string &l : run_of("yyy", 400, 200))
    lines.push_back(l);
  return lines;
}

TEST(FindCut, BisectionEdges) {
  std::vector<std::string> file = spanning_file();
  std::string text = join(file);
  ASSERT_GT(text.size(), 8000u);
  auto slice = [&](size_t from, size_t n) {
    return std::vector<std::string>(file.begin() + from, file.begin() + from + n);
  };
  struct {
    const char *what;
    const char *key;
    std::vector<std::string> hits;
  } cases[] = {
      {"before the first line", "b", slice(0, 20)},
      {"sorting before every line", "a", {}},
      {"after the last line", "z", {}},
      {"the last lines of the file", "yyy", slice(200 + 61, 20)},
      {"equal keys across the middle: the first 20", "mmm", slice(200, 20)},
      {"between two keys", "mmn", {}},
      {"a key longer than 12 characters compares on 12", "mmm         xyz",
       slice(200, 20)},
      {"an empty key matches from the first line", "", slice(0, 20)},
  };
  for (auto &c : cases) {
    Search s = search(text, c.key);
    EXPECT_EQ(s.lines, c.hits) << c.what;
    EXPECT_EQ(s.err, "") << c.what;
  }
  // The limit: fewer than all the equal keys, and all of the last ones.
  EXPECT_EQ(search(text, "mmm", 5).lines, slice(200, 5));
  EXPECT_EQ(search(join(slice(200 + 61, 200)), "yyy", 64).lines,
            slice(200 + 61, 64));
}

TEST(FindCut, SmallFiles) {
  std::string two = key_line("slwplt", 0, 1, 0) + key_line("slwplt", 1, 2, 30);
  struct {
    const char *what;
    std::string text;
    const char *key;
    std::vector<std::string> hits;
  } cases[] = {
      {"empty file", "", "slw", {}},
      {"one line", key_line("slw", 0, 1, 0), "slw", {key_line("slw", 0, 1, 0)}},
      {"prefix", key_line("slw", 0, 1, 0) + two + key_line("slx", 0, 3, 9),
       "slw", {key_line("slw", 0, 1, 0), key_line("slwplt", 0, 1, 0),
               key_line("slwplt", 1, 2, 30)}},
      {"the whole key is not a prefix of a shorter one", key_line("slw", 0, 1, 0),
       "slwplt", {}},
      {"no line end after the last line", two.substr(0, two.size() - 1),
       "slwplt", {key_line("slwplt", 0, 1, 0), key_line("slwplt", 1, 2, 30)}},
      {"CR LF line ends", "slwplt      |000|001|0\r\n", "slwplt",
       {key_line("slwplt", 0, 1, 0)}},
  };
  for (auto &c : cases) {
    Search s = search(c.text, c.key);
    EXPECT_EQ(s.lines, c.hits) << c.what;
    EXPECT_EQ(s.err, "") << c.what;
  }
}

// Matching lines that are not key lines are reported with their byte
// position and skipped; the search goes on to the good lines after them.
TEST(FindCut, ReportsAndSkipsLinesThatAreNotKeyLines) {
  const std::string good = key_line("slwplt", 0, 1, 0);
  struct {
    const char *what;
    std::string bad;
    std::string err;
  } cases[] = {
      {"two fields", "slwplt      |000\n",
       "find_cut: cut key line at byte 0 contains 2 fields\n"
       "\t(should be 4) >>slwplt      <<\n"},
      {"five fields", "slwplt      |000|001|0|9\n",
       "find_cut: cut key line at byte 0 contains 5 fields\n"
       "\t(should be 4) >>slwplt      <<\n"},
      {"a key not 12 wide", "slwplt|000|001|0\n",
       "find_cut: cut key line at byte 0 is not a key line >>slwplt<<\n"},
      {"a zero byte", std::string("slwplt      |000|0\0001|0\n", 23),
       "find_cut: cut key line at byte 0 is not a key line\n"},
      {"a line longer than 511 bytes",
       "slwplt      |000|001|" + std::string(600, '1') + "\n",
       "find_cut: cut key line at byte 0 is not a key line\n"},
      {"a negative position", "slwplt      |000|001|-5\n",
       "find_cut: cut key line at byte 0 holds a number out of range "
       ">>slwplt      <<\n"},
      {"a position past 32 bits", "slwplt      |000|001|4294967296\n",
       "find_cut: cut key line at byte 0 holds a number out of range "
       ">>slwplt      <<\n"},
      {"album number 0", "slwplt      |000|000|0\n",
       "find_cut: cut key line at byte 0 holds a number out of range "
       ">>slwplt      <<\n"},
      {"a file number past 16 bits", "slwplt      |32768|001|0\n",
       "find_cut: cut key line at byte 0 holds a number out of range "
       ">>slwplt      <<\n"},
      {"a number with letters", "slwplt      |000|1x|0\n",
       "find_cut: cut key line at byte 0 holds a number out of range "
       ">>slwplt      <<\n"},
  };
  for (auto &c : cases) {
    Search s = search(c.bad + good, "slw");
    EXPECT_EQ(s.lines, std::vector<std::string>{good}) << c.what;
    EXPECT_EQ(s.err, c.err) << c.what;
  }
  // The position reported is the line's own.
  Search s = search(good + "slwplt      |000\n", "slw");
  EXPECT_EQ(s.err, "find_cut: cut key line at byte 23 contains 2 fields\n"
                   "\t(should be 4) >>slwplt      <<\n");
}

// Files that were never sorted key files end every search, however they
// are made: long stretches without a line end, binary bytes, no order.
TEST(FindCut, EndsOnAnyFile) {
  std::mt19937 rnd(7);
  for (int round = 0; round < 200; round++) {
    std::string text(rnd() % 20000, '\0');
    int newline_odds = 1 + static_cast<int>(rnd() % 2000);
    for (char &c : text)
      c = rnd() % newline_odds == 0 ? '\n' : static_cast<char>(rnd() % 256);
    Search s = search(text, round % 2 ? "" : "b");
    EXPECT_LE(s.lines.size(), 20u);
  }
}

// On sorted files of random key lines the bisection finds exactly what a
// pass from the top finds.
TEST(FindCut, AgreesWithAPlainPass) {
  std::mt19937 rnd(11);
  const char letters[] = "bcdfg";
  auto word = [&](size_t max) {
    std::string w;
    for (size_t n = 1 + rnd() % max; n > 0; n--)
      w += letters[rnd() % 5];
    return w;
  };
  for (int round = 0; round < 300; round++) {
    std::vector<std::string> lines;
    for (int n = static_cast<int>(rnd() % 700); n > 0; n--)
      lines.push_back(key_line(word(4), static_cast<int>(rnd() % 3),
                               1 + static_cast<int>(rnd() % 30),
                               static_cast<long>(rnd() % 5000)));
    std::sort(lines.begin(), lines.end());
    std::string key = word(3);
    int maxmatch = 1 + static_cast<int>(rnd() % 25);
    std::vector<std::string> expect;
    for (const std::string &l : lines)
      if (l.compare(0, key.size(), key) == 0 &&
          static_cast<int>(expect.size()) < maxmatch)
        expect.push_back(l);
    Search s = search(join(lines), key.c_str(), maxmatch);
    ASSERT_EQ(s.lines, expect) << "round " << round << " key " << key;
  }
}

}  // namespace
