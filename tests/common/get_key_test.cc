// Search keys, whole and their beginnings as key lines store them.
#include "get_key.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "define.h"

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

// key_prefix of the bytes text[0, len) with room for max characters.
static std::string prefix_of(const std::string &text, size_t len, int max) {
  char out[LINELEN];
  int n = key_prefix(text.data(), text.data() + len, out, max);
  return std::string(out, static_cast<size_t>(n));
}

TEST(KeyPrefix, StopsAtTheFieldEndTheLimitOrTheEnd) {
  struct {
    std::string text;
    size_t len;  // bytes given; npos for all
    int max;
    const char *key;
  } cases[] = {
      {"The Grand Canyon Suite Orchestra", std::string::npos, 12, "thgrndcnynsu"},
      {"Tall Tales", std::string::npos, 3, "tlt"},
      {"Tall Tales", std::string::npos, 0, ""},
      {"Rolling Hills", 4, 12, "rl"},
      {"Night Train|Rock", std::string::npos, 12, "nghtrn"},
      {"Night\rTrain", std::string::npos, 12, "nght"},
      {"Night\nTrain", std::string::npos, 12, "nght"},
      {"Night\x1aTrain", std::string::npos, 12, "nght"},
      {std::string("Night\0Train", 11), std::string::npos, 12, "nght"},
      {"Red Band~Blue Band", std::string::npos, 12, "rdbndblubnd"},
      {"Aaaa, e-i o!", std::string::npos, 12, ""},
      {"", std::string::npos, 12, ""},
  };
  for (auto &c : cases)
    EXPECT_EQ(prefix_of(c.text, c.len == std::string::npos ? c.text.size() : c.len,
                        c.max),
              c.key)
        << "text: " << c.text;
}

// On texts that hold none of the bytes ending a field, the beginning is
// get_key's key cut to the room given.
TEST(KeyPrefix, AgreesWithGetKey) {
  static const char bytes[] = "aBcDeZzyYuU09 .~\t\xc3\xa9lLmmnN";
  std::mt19937 rnd(3);
  for (int i = 0; i < 2000; i++) {
    std::string text;
    for (int n = static_cast<int>(rnd() % 40); n > 0; n--)
      text += bytes[rnd() % (sizeof bytes - 1)];
    std::string key = key_of(text);
    for (int max : {1, 5, 12, LINELEN - 1})
      EXPECT_EQ(prefix_of(text, text.size(), max), key.substr(0, static_cast<size_t>(max)))
          << "text: " << text;
  }
}
