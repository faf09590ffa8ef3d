// Search keys.
#include "get_key.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

static std::string key_of(const std::string &text) {
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  return get_key(buf.data());
}

TEST(GetKey, WorkedExamples) {
  struct {
    const char *text, *key;
  } cases[] = {
      {"Rolling Hills", "rlnghls"},
      {"The Blue Notes", "thblunts"},
      {"Abbey", "by"},
      {"Summer Hill", "sumrhl"},
      {"Book Club", "bkclub"},
      {"Queue", "qu"},
      {"Route 66", "rut6"},
      {"Symphony No. 9", "symphnyn9"},
      {"The Grand Canyon Suite Orchestra", "thgrndcnynsutrchstr"},
      {"Pepper", "pr"},
      {"Night Train", "nghtrn"},
      {"Mississippi", "msp"},
      {"Yes", "ys"},
      {"Little Flower", "ltlflwr"},
      {"Tall Tales", "tltls"},
      {"", ""},
      {"Aaaa, e-i o!", ""},
      {"Caf\xc3\xa9 M\xc3\xbcller", "cfmlr"},
      {"ROLLING HILLS", "rlnghls"},
  };
  for (auto &c : cases)
    EXPECT_EQ(key_of(c.text), c.key) << "text: " << c.text;
}

TEST(GetKey, LeavesCallersTextInLowerCase) {
  char text[] = "The BLUE Notes";
  get_key(text);
  EXPECT_STREQ(text, "the blue notes");
}

TEST(GetKey, LongTextNeverOverrunsTheKeyBuffer) {
  std::string text;
  for (int i = 0; i < 2000; i++)
    text += (i % 2) ? 'b' : 'c';
  EXPECT_EQ(key_of(text).size(), 511u);
}
