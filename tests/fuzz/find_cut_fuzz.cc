// The bisection over a sorted cut key file: never more hits than asked
// for, each hit's stored key begins with the search key, and a search
// ends on any file, sorted or not.
#include <cstring>

#include "define.h"
#include "find_cut.h"
#include "fuzz.h"
#include "get_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  KeySearch search;
  if (!key_search_input(data, size, &search))
    return 0;
  const std::string &key = search.key;
  int maxmatch = search.maxmatch;
  FILE *fp = search.fp;
  struct key_match matches[20];
  stored_key keys[20];
  int n = find_cut(fp, key.c_str(), matches, keys, maxmatch);
  MUST(n >= 0 && n <= maxmatch);
  size_t cmp = key_stored_len(key.c_str());
  for (int i = 0; i < n; i++) {
    MUST(strlen(keys[i]) == KEYLEN);
    MUST(strncmp(keys[i], key.c_str(), cmp) == 0);
    MUST(matches[i].km_file >= 0 && matches[i].km_rec >= 1 && matches[i].km_loc >= 0);
  }
  fclose(fp);
  return 0;
}
