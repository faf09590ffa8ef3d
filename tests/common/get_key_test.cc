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
      {"ROLLING HILLS", "rlnghls"},
  };
  for (auto &c : cases)
    EXPECT_EQ(key_of(c.text), c.key) << "text: " << c.text;
}

// Every character is folded before the rule: accents and compatibility
// forms go, case folds, the Latin letters without a decomposition are
// spelt out; what is then ASCII follows the rule, and the letters and
// digits of other scripts stay.
TEST(GetKey, TextsOfEveryScript) {
  struct {
    const char *text, *key;
  } cases[] = {
      {"Dvo\xc5\x99\xc3\xa1k", "dvrk"},                       // Dvořák
      {"dvorak", "dvrk"},
      {"\xc5\x81\xc3\xb3" "d\xc5\xba", "ldz"},                  // Łódź
      {"Stra\xc3\x9f" "e", "strs"},                           // Straße
      {"STRASSE", "strs"},
      {"\xc3\x98rsted", "rstd"},                               // Ørsted
      {"\xc4\x90or\xc4\x91" "e", "drd"},                       // Đorđe
      {"\xc3\x9e\xc3\xb3r\xc3\xb0ur", "thrdur"},               // Þórður
      {"\xc3\x86thelred", "thlrd"},                            // Æthelred
      {"\xc5\x92uvre", "uvr"},                                 // Œuvre
      {"Ba\xc4\xb1k", "bk"},                                   // Baık
      {"\xc3\x89\xc3\xa9 \xc3\xa6 \xc5\x93!", ""},              // Éé æ œ!
      {"Caf\xc3\xa9 M\xc3\xbcller", "cfmulr"},                 // Café Müller
      // 𝔓𝔰𝔞𝔩𝔪𝔰, mathematical letters
      {"\xf0\x9d\x94\x93\xf0\x9d\x94\xb0\xf0\x9d\x94\x9e\xf0\x9d\x94\xa9"
       "\xf0\x9d\x94\xaa\xf0\x9d\x94\xb0", "pslms"},
      {"psalms", "pslms"},
      // ＤＲＥＡＭＲＯＡＤ, full-width letters
      {"\xef\xbc\xa4\xef\xbc\xb2\xef\xbc\xa5\xef\xbc\xa1\xef\xbc\xad"
       "\xef\xbc\xb2\xef\xbc\xaf\xef\xbc\xa1\xef\xbc\xa4", "drmrd"},
      {"dreamroad", "drmrd"},
      {"\xe2\x91\xa0\xe2\x91\xa1 \xc2\xbd", "1212"},          // ①② ½
      // ΑΙΓΑΙΙΣ and αιγαιισ: Greek vowels are letters like any other;
      // the doubled iota is written once.
      {"\xce\x91\xce\x99\xce\x93\xce\x91\xce\x99\xce\x99\xce\xa3",
       "\xce\xb1\xce\xb9\xce\xb3\xce\xb1\xce\xb9\xcf\x83"},
      {"\xce\xb1\xce\xb9\xce\xb3\xce\xb1\xce\xb9\xce\xb9\xcf\x83",
       "\xce\xb1\xce\xb9\xce\xb3\xce\xb1\xce\xb9\xcf\x83"},
      // Νύχτα: the accent goes, the final sigma of ΝΎΧΤΑΣ folds as σ.
      {"\xce\x9d\xcf\x8d\xcf\x87\xcf\x84\xce\xb1",
       "\xce\xbd\xcf\x85\xcf\x87\xcf\x84\xce\xb1"},
      {"\xcf\x82 \xce\xa3", "\xcf\x83"},                      // ς Σ
      {"\xd0\x9c\xd0\x9e\xd0\xa1\xd0\x9a\xd0\x92\xd0\x90",    // МОСКВА
       "\xd0\xbc\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"},
      {"\xe3\x82\xad\xe3\x83\xab", "\xe3\x82\xad\xe3\x83\xab"},  // キル
      {"\xe3\x82\xad\xe3\x83\xab\xe3\x82\xb1",                  // キルケ
       "\xe3\x82\xad\xe3\x83\xab\xe3\x82\xb1"},
      // キ・キ, 한국어: a repeat is written once; Hangul stays whole.
      {"\xe3\x82\xad\xe3\x83\xbb\xe3\x82\xad", "\xe3\x82\xad"},
      {"\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",
       "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},
      {"b\xce\xb2" "b\xce\xb2", "b\xce\xb2" "b\xce\xb2"},         // bβbβ
      // Characters folded with their neighbours: an accent typed apart,
      // Hangul jamo (decomposed 하, compatibility ㅎㅏ) and one character
      // that gives fourteen letters.
      {"Cafe\xcc\x81 Mu\xcc\x88ller", "cfmulr"},
      {"\xe1\x84\x92\xe1\x85\xa1", "\xed\x95\x98"},
      {"\xe3\x85\x8e\xe3\x85\x8f", "\xed\x95\x98"},
      {"\xef\xb7\xba", "\xd8\xb5\xd9\x84\xd9\x89\xd8\xa7\xd9\x84\xd9\x87\xd8\xb9"
                    "\xd9\x84\xd9\x8a\xd9\x87\xd9\x88\xd8\xb3\xd9\x84\xd9\x85"},
      // Latin-1 bytes, and Windows' letters at 0x80 to 0x9F.
      {"Caf\xe9 M\xfcller", "cfmulr"},
      {"\xd8rsted", "rstd"},
      {"Stra\xdf" "e", "strs"},
      {"\x8aibenik", "sbnk"},
      // Symbols, punctuation and blanks of every script are dropped.
      {"\xc2\xab\xe2\x80\x94 \xe2\x80\xa6 \xe3\x80\x82\xe2\x99\xaa\xc2\xbb", ""},
  };
  for (auto &c : cases)
    EXPECT_EQ(key_of(c.text), c.key) << "text: " << c.text;
}

// The same word in UTF-8 and in Latin-1 bytes has the same key.
TEST(GetKey, Latin1AndUtf8BytesOfAWordAgree) {
  const char *pairs[][2] = {
      {"Caf\xc3\xa9 M\xc3\xbcller", "Caf\xe9 M\xfcller"},
      {"\xc3\x98rsted", "\xd8rsted"},
      {"Stra\xc3\x9f" "e", "Stra\xdf" "e"},
      {"\xc3\x9e\xc3\xb3r", "\xde\xf3r"},
      {"\xc3\x86ther \xc3\xb0", "\xc6ther \xf0"},
      {"\xc3\x91" "and\xc3\xba", "\xd1" "and\xfa"},
  };
  for (auto &p : pairs) {
    std::string utf8 = key_of(p[0]);
    EXPECT_EQ(key_of(p[1]), utf8) << "text: " << p[0];
    EXPECT_FALSE(utf8.empty()) << "text: " << p[0];
  }
}

TEST(GetKey, LeavesCallersTextInLowerCase) {
  char text[] = "The BLUE Notes";
  get_key(text);
  EXPECT_STREQ(text, "the blue notes");
  // Only the letters A to Z: the bytes of other characters stay.
  char other[] = "\xc3\x89" "COLE \xce\x91" "B";
  get_key(other);
  EXPECT_STREQ(other, "\xc3\x89" "cole \xce\x91" "b");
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
      // Νύχτα|Rock; ř and the bar
      {"\xce\x9d\xcf\x8d\xcf\x87\xcf\x84\xce\xb1|Rock", std::string::npos, 12,
       "\xce\xbd\xcf\x85\xcf\x87\xcf\x84\xce\xb1"},
      {"Dvo\xc5\x99\xc3\xa1k\nTrain", std::string::npos, 12, "dvrk"},
      // A key that does not fit is cut before the character that would
      // pass the room: b and four three-byte characters keep three.
      {"b\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b\xe7\xb7\x8f", std::string::npos, 12,
       "b\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b"},
      {"\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b\xe7\xb7\x8f", std::string::npos, 12,
       "\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b\xe7\xb7\x8f"},
      {"\xce\xb2\xce\xb3", std::string::npos, 3, "\xce\xb2"},
      {"\xce\xb2\xce\xb3", std::string::npos, 1, ""},
      // The bytes before the end decide: cut inside a character, they
      // are Latin-1, and the superscript two of Î²Î is a 2.
      {"\xce\xb2\xce\xb3", 3, 12, "2"},
  };
  for (auto &c : cases)
    EXPECT_EQ(prefix_of(c.text, c.len == std::string::npos ? c.text.size() : c.len,
                        c.max),
              c.key)
        << "text: " << c.text;
}

// The bytes a key line stores of a key: at most 12, never part of a
// character.
static std::string cut_key(const std::string &key, size_t max) {
  if (key.size() <= max)
    return key;
  while (max > 0 && (static_cast<unsigned char>(key[max]) & 0xc0) == 0x80)
    max--;
  return key.substr(0, max);
}

// On texts that hold none of the bytes ending a field, the beginning is
// get_key's key cut to the room given, at a character's end.
TEST(KeyPrefix, AgreesWithGetKey) {
  static const char *const pieces[] = {
      "a", "B", "c", "D", "e", "Z", "z", "y", "Y", "u", "U", "0", "9", " ",
      ".", "~", "\t", "l", "L", "mm", "n", "N", "\xc3\xa9", "\xc3\x9f",
      "\xce\x91", "\xce\xb2", "\xe3\x82\xad", "\xe7\xb7\x8f",
      "\xf0\x9d\x94\x93", "\xef\xbc\xa4", "\xe9", "\xd8", "\x8a"};
  std::mt19937 rnd(3);
  for (int i = 0; i < 4000; i++) {
    std::string text;
    for (int n = static_cast<int>(rnd() % 40); n > 0; n--)
      text += pieces[rnd() % (sizeof pieces / sizeof pieces[0])];
    std::string key = key_of(text);
    for (int max : {1, 2, 5, 12, 13, LINELEN - 1})
      EXPECT_EQ(prefix_of(text, text.size(), max),
                cut_key(key, static_cast<size_t>(max)))
          << "text: " << text;
  }
}

// What key lines store and searches compare: the whole key up to 12
// bytes, else its first 12 cut back to a character's end; blank-filled.
TEST(StoredKey, CutAtACharactersEndAndFilled) {
  struct {
    const char *key;
    size_t len;
    const char *stored;
  } cases[] = {
      {"", 0, "            "},
      {"rlnghls", 7, "rlnghls     "},
      {"thgrndcnynsutrchstr", 12, "thgrndcnynsu"},
      // four three-byte characters fill it; b and four keep three
      {"\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b\xe7\xb7\x8f", 12,
       "\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b\xe7\xb7\x8f"},
      {"b\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b\xe7\xb7\x8f", 10,
       "b\xe7\xb7\x8f\xe4\xbc\x9a\xe5\xb1\x8b  "},
      {"bcdfghjklmn\xce\xb2", 11, "bcdfghjklmn "},
      {"bcdfghjklm\xce\xb2\xce\xb3", 12, "bcdfghjklm\xce\xb2"},
      {"bcdfghjklmnp\xce\xb2", 12, "bcdfghjklmnp"},
      {"bcdfghjklmnp\xf0\x9d\x94\x93", 12, "bcdfghjklmnp"},
      {"bcdfghjklm\xf0\x9d\x94\x93", 10, "bcdfghjklm  "},
  };
  for (auto &c : cases) {
    EXPECT_EQ(key_stored_len(c.key), c.len) << "key: " << c.key;
    char stored[KEYLEN + 1];
    store_key(c.key, stored);
    EXPECT_STREQ(stored, c.stored) << "key: " << c.key;
  }
}
