// The key search over a sorted key file: never more hits than asked for,
// every hit's key line begins with the search key, and the file held (so
// searched by bisection when it is sorted and well formed) gives the hits
// of the pass from its top.
#include <cstring>

#include "define.h"
#include "find_key.h"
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
  int n = find_key(fp, key.c_str(), matches, maxmatch);
  MUST(n >= 0 && n <= maxmatch);
  // Every hit stands on a line after the first that begins with the key,
  // so there are at least as many such lines as hits.
  int candidates = 0;
  rewind(fp);
  char buf[LINELEN];
  size_t cmp = key_stored_len(key.c_str());
  for (int line = 0; fgets(buf, sizeof buf, fp) != nullptr; line++)
    if (line > 0 && strncmp(buf, key.c_str(), cmp) == 0)
      candidates++;
  MUST(candidates >= n);
  // Asking for more hits gives the same first ones.
  struct key_match more[20];
  int m = find_key(fp, key.c_str(), more, 20);
  MUST(m >= n);
  for (int i = 0; i < n; i++)
    MUST(more[i].km_file == matches[i].km_file && more[i].km_rec == matches[i].km_rec &&
         more[i].km_loc == matches[i].km_loc);
  hold_key_file(fp);
  struct key_match held[20];
  int h = find_key(fp, key.c_str(), held, maxmatch);
  drop_key_file(fp);
  MUST(h == n);
  for (int i = 0; i < n; i++)
    MUST(held[i].km_file == matches[i].km_file && held[i].km_rec == matches[i].km_rec &&
         held[i].km_loc == matches[i].km_loc);
  fclose(fp);
  return 0;
}
