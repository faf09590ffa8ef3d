// Search keys: only the key alphabet, no character twice in a row, and
// the typed text folded to lower case.
#include <cstring>

#include "define.h"
#include "fuzz.h"
#include "get_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text = text_of(data, size);
  std::string copy = text;
  char *key = get_key(&copy[0]);
  size_t len = strlen(key);
  MUST(len < LINELEN);
  for (size_t i = 0; i < len; i++) {
    MUST(strchr("bcdfghjklmnpqrstuvwxyz0123456789", key[i]) != nullptr);
    if (i > 0)
      MUST(key[i] != key[i - 1]);
  }
  for (size_t i = 0; i < text.size(); i++)
    MUST(copy[i] == ((text[i] >= 'A' && text[i] <= 'Z') ? text[i] - 'A' + 'a' : text[i]));
  // A key is its own key.
  std::string again = key;
  MUST(strcmp(get_key(&again[0]), again.c_str()) == 0);
  return 0;
}
