// The leading-number reader used for positions typed at a prompt.
#include "numbers.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(ReadLeadNum, TakesTheLeadingNumberAndIgnoresTheRest) {
  struct {
    const char *text;
    long value;
  } cases[] = {
      {"4\n", 4},
      {"  +7", 7},
      {"-3\n", -3},
      {"12abc", 12},
      {"2 5", 2},
      {"", 0},
      {"\n", 0},
      {"abc", 0},
      {"- 3", 0},  // a sign not followed by a digit is no number
      {"+", 0},
      {"99999999999999999999999", LONG_MAX},
      {"-99999999999999999999999", LONG_MIN},
  };
  for (auto &c : cases)
    EXPECT_EQ(read_lead_num(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
