// The cut key search: the bisection finds where the key's lines begin,
// then a pass over the lines from there takes the matching ones.
#include "find_cut.h"

#include <cstdint>
#include <cstring>

#include "console.h"
#include "fields.h"
#include "get_key.h"
#include "key_bisect.h"
#include "numbers.h"

long read_key_line(FILE *infile, char *buf, bool *whole, bool *nul) {
  long len = 0;
  int n = 0;
  int c;
  *whole = true;
  *nul = false;
  while ((c = getc_unlocked(infile)) != EOF) {
    len++;
    if (c == '\n')
      break;
    if (n < LINELEN - 1) {
      buf[n++] = static_cast<char>(c);
      if (c == '\0')
        *nul = true;
    } else {
      *whole = false;
    }
  }
  buf[n] = '\0';
  return len;
}

// Takes the key line text (at byte pos) apart into match and stored.
// False, with a report, when it is not a key line.
static bool take_line(char *text, long pos, bool whole, bool nul,
                      struct key_match *match, char *stored) {
  if (!whole || nul) {
    eprintf("find_cut: cut key line at byte %ld is not a key line\n", pos);
    return false;
  }
  // Split into one field more than a key line has, so that a fifth
  // field is seen rather than passed over.
  char *flds[6];
  int n = split_flds(text, flds, '|', 0, 5);
  if (n != 4) {
    eprintf("find_cut: cut key line at byte %ld contains %d fields\n", pos, n);
    eprintf("\t(should be %d) >>%s<<\n", 4, text);
    return false;
  }
  if (strlen(flds[0]) != KEYLEN) {
    eprintf("find_cut: cut key line at byte %ld is not a key line >>%s<<\n",
            pos, text);
    return false;
  }
  long file, rec, loc;
  if (!read_num(flds[1], 0, INT16_MAX, &file) ||
      !read_num(flds[2], 1, INT16_MAX, &rec) ||
      !read_num(flds[3], 0, INT32_MAX, &loc)) {
    eprintf("find_cut: cut key line at byte %ld holds a number out of range "
            ">>%s<<\n", pos, text);
    return false;
  }
  match->km_file = static_cast<int16_t>(file);
  match->km_rec = static_cast<int16_t>(rec);
  match->km_loc = static_cast<int32_t>(loc);
  memcpy(stored, flds[0], KEYLEN + 1);
  return true;
}

int find_cut(FILE *infile, const char *key, struct key_match *matches,
             stored_key *keys, int maxmatch, long *total) {
  if (total != nullptr)
    *total = 0;
  if (infile == nullptr || maxmatch <= 0)
    return 0;
  size_t lkey = key_stored_len(key);
  long pos = seek_key(infile, 0, key, lkey);
  if (pos < 0)
    return 0;

  int nmatch = 0;
  long count = 0;
  char buf[LINELEN];
  bool whole, nul;
  long len;
  for (; (len = read_key_line(infile, buf, &whole, &nul)) > 0; pos += len) {
    int cmp = strncmp(key, buf, lkey);
    if (cmp < 0)
      break;
    if (cmp > 0)
      continue;
    struct key_match m;
    stored_key k;
    if (!take_line(buf, pos, whole, nul, &m, k))
      continue;
    count++;
    if (nmatch < maxmatch) {
      matches[nmatch] = m;
      memcpy(keys[nmatch], k, sizeof k);
      nmatch++;
    }
    if (nmatch >= maxmatch && total == nullptr)
      break;
  }
  if (total != nullptr)
    *total = count;
  return nmatch;
}
