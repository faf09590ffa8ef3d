// The keyboard reader.
#include "console.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "define.h"
#include "session.h"

// Counts calls to the handler installed with set_eof_handler, so the test can check that end of
// input calls it exactly once.
static int eof_calls;
static void count_eof() { eof_calls++; }

TEST(GetAnswer, LongLineIsOneAnswerAndEndOfInputIsReported) {
  ScratchDir dir;
  dir.write("in", std::string(600, 'x') + "\nnext\n");
  ASSERT_NE(freopen(dir.file("in").c_str(), "r", stdin), nullptr);
  char buf[LINELEN];
  ASSERT_TRUE(get_answer(buf));
  // The 600-character line gives one answer of its first 511 characters with no line end, and the
  // next call gives "next", so the other 89 characters are dropped.
  EXPECT_EQ(std::string(buf), std::string(511, 'x'));
  ASSERT_TRUE(get_answer(buf));
  EXPECT_STREQ(buf, "next\n");

  eof_calls = 0;
  set_eof_handler(count_eof);
  // At end of input get_answer returns false, leaves an empty string and calls the handler.
  EXPECT_FALSE(get_answer(buf));
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(eof_calls, 1);
  // Removing the handler keeps it from firing in later tests that read stdin.
  set_eof_handler(nullptr);
}
