// Playing times and number lists.
#include "times.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

// Results seen in these cases: 0 for empty or blank text, -1 when no number starts it, -2 when no
// colon or full stop follows the first number, and -3 for anything bad after that. Seconds may
// pass 59, so "1:75" gives 60 + 75 = 135. The most accepted is 546 * 60 + 7 = 32767.
TEST(ParseTime, Cases) {
  struct {
    const char *text;
    int seconds;
  } cases[] = {
      {"3:05", 185},     {"3.05", 185},    {" 3: 05 ", 185},  {"0:00", 0},
      {"", 0},           {"   ", 0},       {"3", -2},         {"3 :05", -2},
      {"5,30", -2},      {":05", -1},      {"x", -1},         {"3:", -3},
      {"5:x", -3},       {"3:05 x", -3},   {"5:3 0", -3},     {"1:75", 135},
      {"90:00", 5400},   {"546:07", 32767}, {"546:08", -3},   {"600:00", -3},
      {"99999999999999999999:00", -3},     {"0:99999999999999999999", -3},
  };
  // Each text goes to parse_time in a writable copy, because parse_time rewrites its caller's
  // text.
  for (auto &c : cases) {
    std::string s = c.text;
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    EXPECT_EQ(parse_time(buf.data()), c.seconds) << "text: " << c.text;
  }
}

// A full stop is turned into a colon in place, leaving the leading blank as it was.
TEST(ParseTime, FullStopBecomesColonInCallersText) {
  char text[] = " 3.05";
  parse_time(text);
  EXPECT_STREQ(text, " 3:05");
}

// Minutes and seconds are padded to two digits and the sign is dropped, so -65 gives "01:05".
// Minutes widen past two digits, so 6000 gives "100:00".
TEST(StrTime, Cases) {
  struct {
    long sec;
    const char *text;
  } cases[] = {
      {0, "00:00"},     {59, "00:59"},     {60, "01:00"},    {65, "01:05"},
      {-65, "01:05"},   {2700, "45:00"},   {6000, "100:00"}, {32767, "546:07"},
      {36000, "600:00"},
  };
  for (auto &c : cases)
    EXPECT_STREQ(str_time(c.sec), c.text) << "seconds: " << c.sec;
}

using Entries = std::vector<std::pair<int, int>>;

// Pairs the two parallel arrays into Entries. Forty slots exceed every maxnum used here. A
// negative count adds no entries.
static int parse(const char *text, int maxnum, Entries *entries) {
  int16_t num1[40], num2[40];
  int n = parse_nums(text, num1, num2, maxnum);
  entries->clear();
  for (int i = 0; i < n; i++)
    entries->push_back({num1[i], num2[i]});
  return n;
}

// A lone number n gives the pair (n, n), and a range keeps its order even when falling, as in
// "5-2". Any malformed list gives 0.
TEST(ParseNums, Cases) {
  struct {
    const char *text;
    int maxnum;
    int result;
    Entries entries;
  } cases[] = {
      {"3", 30, 1, {{3, 3}}},
      {"1-3, 7 9", 30, 3, {{1, 3}, {7, 7}, {9, 9}}},
      {"1 - 3", 30, 1, {{1, 3}}},
      {"2:4", 30, 1, {{2, 4}}},
      {"5-2", 30, 1, {{5, 2}}},
      {"1,", 30, 1, {{1, 1}}},
      {"1 5-7", 30, 2, {{1, 1}, {5, 7}}},
      {"1,,2", 30, 0, {}},
      {",1", 30, 0, {}},
      {"1,  ", 30, 0, {}},
      {"x", 30, 0, {}},
      {"1x", 30, 0, {}},
      {"-2", 30, 0, {}},
      {"1-3 5", 30, 0, {}},
      {"1-", 30, 0, {}},
      {"", 30, 0, {}},
      {"   ", 30, 0, {}},
      {"1,", 1, 1, {{1, 1}}},
      {"1 ", 1, 1, {{1, 1}}},
      {"32767", 30, 1, {{32767, 32767}}},
      {"32768", 30, 0, {}},
      {"1-40000", 30, 0, {}},
      {"0000000000000001", 30, 0, {}},
      {"000000000000001", 30, 1, {{1, 1}}},
  };
  for (auto &c : cases) {
    Entries got;
    EXPECT_EQ(parse(c.text, c.maxnum, &got), c.result) << "text: " << c.text;
    // Entries are compared only for a positive count; a failed parse leaves nothing to check.
    if (c.result > 0) {
      EXPECT_EQ(got, c.entries) << "text: " << c.text;
    }
  }
}

// With room for one entry, the second makes the count -1, yet the first stays stored.
TEST(ParseNums, TooManyEntriesKeepsTheFirstOnes) {
  int16_t num1[1], num2[1];
  EXPECT_EQ(parse_nums("1,2", num1, num2, 1), -1);
  EXPECT_EQ(num1[0], 1);
  EXPECT_EQ(num2[0], 1);
}
