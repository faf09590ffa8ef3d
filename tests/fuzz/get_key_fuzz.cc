// Search keys: valid UTF-8 whose ASCII bytes are of the key alphabet, no
// character twice in a row, and the typed text's letters A to Z folded to
// lower case.
#include <cstring>
#include <vector>

#include "decode.h"
#include "define.h"
#include "fuzz.h"
#include "get_key.h"

// The code points of a valid UTF-8 text.
static std::vector<unsigned long> chars_of(const char *s) {
  std::vector<unsigned long> cps;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p != 0;) {
    int more = *p < 0x80 ? 0 : *p < 0xe0 ? 1 : *p < 0xf0 ? 2 : 3;
    unsigned long cp = more == 0 ? *p : *p & (0x3f >> more);
    for (int i = 1; i <= more; i++)
      cp = (cp << 6) | (p[i] & 0x3f);
    cps.push_back(cp);
    p += more + 1;
  }
  return cps;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text = text_of(data, size);
  std::string copy = text;
  char *key = get_key(&copy[0]);
  size_t len = strlen(key);
  MUST(len < LINELEN);
  MUST(valid_utf8(key, len));
  for (size_t i = 0; i < len; i++)
    MUST(static_cast<unsigned char>(key[i]) > 127 ||
         strchr("bcdfghjklmnpqrstuvwxyz0123456789", key[i]) != nullptr);
  std::vector<unsigned long> cps = chars_of(key);
  bool jamo = false;
  for (size_t i = 0; i < cps.size(); i++) {
    if (i > 0)
      MUST(cps[i] != cps[i - 1]);
    jamo |= (cps[i] >= 0x1100 && cps[i] <= 0x11ff) ||
            (cps[i] >= 0xa960 && cps[i] <= 0xa97f) ||
            (cps[i] >= 0xd7b0 && cps[i] <= 0xd7ff);
  }
  for (size_t i = 0; i < text.size(); i++)
    MUST(copy[i] == ((text[i] >= 'A' && text[i] <= 'Z') ? text[i] - 'A' + 'a' : text[i]));
  // A key is its own key, unless it holds Hangul jamo that the dropping
  // of a vowel between them has brought together: they compose.
  std::string again = key;
  if (!jamo)
    MUST(strcmp(get_key(&again[0]), again.c_str()) == 0);
  // Its stored bytes are whole characters.
  size_t stored = key_stored_len(key);
  MUST(stored <= KEYLEN && stored <= len && valid_utf8(key, stored));
  MUST(stored == len || stored + 4 > KEYLEN);
  return 0;
}
