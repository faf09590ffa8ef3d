// Word keys: what a name is found by besides its own key, and the letters
// form that stands for an empty key.
#include "word_keys.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "get_key.h"

namespace {

std::string keys_of(const std::string &name, bool whole) {
  word_key_set set;
  add_name_words(&set, name.data(), name.data() + name.size(), whole);
  std::string out;
  for (const struct word_key &w : set)
    out += (out.empty() ? "" : " ") + std::string(w.key, w.len);
  return out;
}

TEST(WordKeys, LaterWordsAndLettersOfVowelOnlyNames) {
  struct {
    const char *name;
    bool whole;
    const char *keys;  // in the order added, blank-separated
  } cases[] = {
      {"Rolling Hills", false, "hls"},
      {"Rolling Hills", true, "rlnghls hls"},
      {"Antonín Dvořák", false, "dvrk"},
      {"Johann Strauß", false, "strus"},
      {"Symphony No. 41 \"Jupiter\"", false, "n 41 juptr"},
      {"Swan Lake", false, "lk"},
      {"Night Train", false, "trn"},
      {"Love Me Love", false, "m lv"},          // each key once
      {"Jean-Luc/Ponty", false, "luc pnty"},    // hyphen and slash part words
      {"Moon \xe2\x80\x94 River", false, "rvr"},  // a dash of its own is no word
      {"Io", false, "io"},                      // its letters, as a name and a word
      {"Oi!", true, "oi"},
      {"I.O.", false, "io"},
      {"A Love Supreme", false, "a lv suprm"},
      {"Tale of Io", false, "f io"},
      {"...", false, ""},
      {"", true, ""},
      {"Aeio|Ignored", false, "aeio"},          // a bar ends the name
      {"ΝΥΧΤΕΡΙΝΟ ΤΡΕΝΟ", false, "τρενο"},
      {"Night\xa0Train", false, "trn"},         // Latin-1 no-break space
      {"Night\xc2\xa0Train", false, "trn"},     // the same in UTF-8
      {"Grand Canyon Suite Orchestrations", false, "cnyn sut rchstrtns"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(keys_of(c.name, c.whole), c.keys) << c.name;
}

TEST(WordKeys, LongWordsAreCutAtWholeCharacters) {
  EXPECT_EQ(keys_of("A Thunderstruckbrightly", false), "a thundrstruck");
  EXPECT_EQ(keys_of("x ΑΒΓΔΕΖΗΘ", false), "αβγδεζ");
}

TEST(LettersPrefix, VowelsKeptFoldedAsKeys) {
  struct {
    const char *text, *letters;
  } cases[] = {
      {"Io", "io"},
      {"I.O.", "io"},
      {"Oooh Aah", "ohah"},
      {"É è", "e"},
      {"Æ", "ae"},
      {"!?", ""},
      {"Io|Band", "io"},
  };
  for (const auto &c : cases) {
    char out[64];
    int n = letters_prefix(c.text, c.text + strlen(c.text), out, 63);
    EXPECT_EQ(std::string(out, n), c.letters) << c.text;
  }
  char out[4];
  EXPECT_EQ(letters_prefix("aeiou", "aeiou" + 5, out, 3), 3);
}

TEST(WordKeys, StoredKeysAndCommonPrefixes) {
  word_key_set set;
  add_word_key(&set, "hls", 3);
  EXPECT_FALSE(add_word_key(&set, "hls", 3));
  EXPECT_TRUE(has_stored_key(set, "hls         "));
  EXPECT_FALSE(has_stored_key(set, "hl          "));
  EXPECT_FALSE(has_stored_key(set, "hlsx        "));
  EXPECT_EQ(common_prefix("hls", 3, "hlx", 3), 2);
  EXPECT_EQ(common_prefix("hls", 3, "", 0), 0);
}

}  // namespace
