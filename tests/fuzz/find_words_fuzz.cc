// The bisection over a sorted word key file: every hit's stored key
// begins with the search key and its numbers are in range, and a search
// ends on any file, sorted or not.
#include <cstring>

#include "define.h"
#include "fuzz.h"
#include "get_key.h"
#include "word_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KeySearch search;
  if (!key_search_input(data, size, &search))
    return 0;
  const std::string &key = search.key;
  size_t cmp = key_stored_len(key.c_str());
  long hits = 0;
  find_words(search.fp, key.c_str(), [&](const struct word_hit &hit) {
    MUST(strlen(hit.stored) == KEYLEN);
    MUST(strncmp(hit.stored, key.c_str(), cmp) == 0);
    MUST(hit.m.km_file >= 0 && hit.m.km_rec >= 1 && hit.m.km_loc >= 0);
    MUST(hit.cut >= 0 && hit.common >= 0 && hit.common <= KEYLEN);
    hits++;
  });
  MUST(hits >= 0 && static_cast<size_t>(hits) <= size);
  fclose(search.fp);
  return 0;
}
