// The bounded number reader, and the leading-number reader used for
// positions typed at a prompt.
#include "numbers.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

TEST(ReadNum, AcceptsOnlyANumberWithinItsBounds) {
  struct {
    const char *text;
    // Both bounds are inclusive: 32767 passes with INT16_MAX as hi.
    long lo, hi;
    const char *why;  // null when accepted
    long value;
  } cases[] = {
      {"42", 0, 100, nullptr, 42},
      {"  007\r\n", 0, 100, nullptr, 7},
      {"-5", -10, 10, nullptr, -5},
      {"+3 ", 0, 10, nullptr, 3},
      {"32767", INT16_MIN, INT16_MAX, nullptr, 32767},
      {"32768", INT16_MIN, INT16_MAX, "too large", 0},
      {"-32769", INT16_MIN, INT16_MAX, "too small", 0},
      {"99999999999999999999", 0, INT16_MAX, "too large", 0},
      {"-99999999999999999999", 0, INT16_MAX, "too small", 0},
      {"", 0, 10, "invalid", 0},
      {"   ", 0, 10, "invalid", 0},
      {"abc", 0, 10, "invalid", 0},
      {"2x", 0, 10, "invalid", 0},
      {"1 2", 0, 10, "invalid", 0},
      {"-", 0, 10, "invalid", 0},
      {"0x10", 0, 100, "invalid", 0},
  };
  // Blanks and a line end may surround the number, a sign and leading zeros are allowed, and the
  // text must be decimal, so "0x10" is invalid. Digits that overflow a long report too large or
  // too small, not invalid.
  for (auto &c : cases) {
    // The sentinels show that failure leaves value untouched and that success sets why to null.
    long value = -1234;
    const char *why = "unset";
    bool ok = read_num(c.text, c.lo, c.hi, &value, &why);
    if (c.why == nullptr) {
      EXPECT_TRUE(ok) << c.text;
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(why, nullptr) << c.text;
    } else {
      EXPECT_FALSE(ok) << c.text;
      EXPECT_EQ(value, -1234) << c.text << ": value left alone";
      EXPECT_STREQ(why, c.why) << c.text;
    }
  }
}

// A value outside the bounds is refused before it is stored, so 40000 never reaches the 16-bit
// field and v stays 9.
TEST(ReadNum, SixteenBitFieldsNeverHoldAWrappedValue) {
  int16_t v = 9;
  EXPECT_FALSE(read_num16("40000", 0, INT16_MAX, &v));
  EXPECT_EQ(v, 9);
  EXPECT_TRUE(read_num16("-1", INT16_MIN, 0, &v));
  EXPECT_EQ(v, -1);
}

// read_lead_num skips blanks, takes an optional sign and the digits after it, and stops at the
// first non-digit. With no digits it gives 0. On overflow it clamps to LONG_MAX or LONG_MIN.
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
      {"9223372036854775808", LONG_MAX},
      {"000000000000000000000000042", 42},
      {"3-5", 3},
      {"-0", 0},
  };
  for (auto &c : cases)
    EXPECT_EQ(read_lead_num(c.text), c.value) << '"' << c.text << '"';
}
