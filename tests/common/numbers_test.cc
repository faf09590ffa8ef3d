// The leading-number reader the menus use for typed positions and sides.
#include "numbers.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(ReadLeadNum, TakesTheNumberAtTheStartAndIgnoresTheRest) {
  struct {
    const char *text;
    long value;
  } cases[] = {
      {"4", 4},
      {"  12\n", 12},
      {"2x", 2},
      {"3-5", 3},
      {"+7", 7},
      {"-5", -5},
      {"007", 7},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"- 3", 0},
      {"-0", 0},
      {"000000000000000000000000042", 42},
      {"99999999999999999999999", LONG_MAX},
      {"-99999999999999999999999", LONG_MIN},
      {"9223372036854775808", LONG_MAX},
  };
  for (auto &c : cases)
    EXPECT_EQ(read_lead_num(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
