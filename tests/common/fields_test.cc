// clean_up, split_flds and getcore.
#include "fields.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(CleanUp, CutsAtLineEndAndSkipsLeadingBlanks) {
  char buf[] = "  abc \r\n";
  // clean_up ends the string in place at the first line-end character and returns a pointer past
  // the leading blanks, keeping trailing blanks.
  char *p = clean_up(buf);
  EXPECT_STREQ(buf, "  abc ");
  EXPECT_STREQ(p, "abc ");
}

// Carriage return, line feed and the 0x1a byte each end the text; tabs count as leading blanks; a
// blank-only text gives "".
TEST(CleanUp, Cases) {
  struct {
    const char *in, *result;
  } cases[] = {
      {"   ", ""},
      {"ab\x1a" "cd", "ab"},
      {"", ""},
      {"\tx\ny", "x"},
      {"a\rb", "a"},
  };
  for (auto &c : cases) {
    std::string s = c.in;
    // clean_up writes into its argument, so each case gets a writable copy.
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    EXPECT_STREQ(clean_up(buf.data()), c.result) << "input: " << c.in;
  }
}

// At the limit, a trailing separator still adds one empty field ("a|b|" with 2 gives 3), while
// further text is dropped ("a|b|c" with 2 gives 2).
TEST(SplitFlds, FieldCounts) {
  struct {
    const char *in;
    char delim;
    int maxflds;
    std::vector<std::string> fields;
  } cases[] = {
      {"a|b|c|d|e", '|', 5, {"a", "b", "c", "d", "e"}},
      {"a|b|c|d|e|", '|', 5, {"a", "b", "c", "d", "e", ""}},
      {"artist|title", '|', 5, {"artist", "title"}},
      {"", '|', 5, {}},
      {"a||b", '|', 5, {"a", "", "b"}},
      {"|a", '|', 5, {"", "a"}},
      {"a|", '|', 5, {"a", ""}},
      {"a|b|", '|', 2, {"a", "b", ""}},
      {"a|b|c", '|', 2, {"a", "b"}},
      {"a|b|c|d", '|', 2, {"a", "b"}},
      {"rlnghls     |000|003|117\n", '|', 4, {"rlnghls     ", "000", "003", "117\n"}},
      {"Red Band~Blue Band", '~', 5, {"Red Band", "Blue Band"}},
      {"~x~", '~', 5, {"", "x", ""}},
  };
  for (auto &c : cases) {
    std::string s = c.in;
    std::vector<char> buf(s.begin(), s.end());
    buf.push_back('\0');
    char *flds[8];
    // The skip argument is 0 here, so each separator starts a field and runs of separators give
    // empty fields.
    int n = split_flds(buf.data(), flds, c.delim, 0, c.maxflds);
    std::vector<std::string> got(flds, flds + n);
    EXPECT_EQ(got, c.fields) << "input: " << c.in;
  }
  char *flds[2];
  // A null text gives no fields.
  EXPECT_EQ(split_flds(nullptr, flds, '|', 0, 1), 0);
}

TEST(SplitFlds, SkipMergesRunsButNotALeadingSeparator) {
  char buf[] = "|a||b";
  char *flds[6];
  // With skip set, "||" counts as one separator, but the leading "|" still gives an empty first
  // field.
  ASSERT_EQ(split_flds(buf, flds, '|', 1, 5), 3);
  EXPECT_STREQ(flds[0], "");
  EXPECT_STREQ(flds[1], "a");
  EXPECT_STREQ(flds[2], "b");
}

TEST(Getcore, CopiesAndKeepsNull) {
  // getcore of "" gives a non-null empty copy; getcore of null gives null, and free_up accepts
  // null.
  char *empty = getcore("");
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  free_up(empty);
  EXPECT_EQ(getcore(nullptr), nullptr);
  free_up(nullptr);
}
