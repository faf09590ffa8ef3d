// Looking a search key up in a sorted key file: one pass from the start,
// ended by the first stored key that sorts after the search key.
#include "find_key.h"

#include <cstdint>
#include <cstring>

#include "console.h"
#include "fields.h"
#include "numbers.h"

int find_key(FILE *infile, const char *key, struct key_match *matches,
             int maxmatch) {
  // No catalogue is open: nothing can match.
  if (infile == nullptr || maxmatch <= 0)
    return 0;
  rewind(infile);
  long max_rec = 1;
  int rec_count = -1;
  int nmatch = 0;
  size_t lkey = strlen(key);
  if (lkey > KEYLEN)
    lkey = KEYLEN;

  char buf[LINELEN];
  while (fgets(buf, sizeof buf, infile) != nullptr) {
    rec_count++;
    char *flds[5];
    int n = split_flds(buf, flds, '|', 0, 4);
    if (n != 4) {
      eprintf("find_key: key record %d contains %d fields\n", rec_count, n);
      eprintf("\t(should be %d) >>%s<<\n", 4, buf);
      continue;
    }
    if (rec_count == 0) {
      if (!read_num(flds[2], 0, INT16_MAX, &max_rec))
        max_rec = INT16_MAX;
      continue;
    }
    int cmp = strncmp(key, flds[0], lkey);
    if (cmp < 0)
      return nmatch;
    if (cmp > 0)
      continue;
    long file, rec, loc;
    // A number the 16-bit (or 32-bit) field cannot hold cannot address an
    // album; such a line is reported and skipped like a malformed one.
    if (!read_num(flds[1], INT16_MIN, INT16_MAX, &file) ||
        !read_num(flds[2], INT16_MIN, INT16_MAX, &rec) ||
        !read_num(flds[3], INT32_MIN, INT32_MAX, &loc)) {
      eprintf("find_key: key record %d holds a number out of range >>%s<<\n",
              rec_count, buf);
      continue;
    }
    struct key_match &m = matches[nmatch];
    m.km_file = static_cast<int16_t>(file);
    m.km_rec = static_cast<int16_t>(rec);
    m.km_loc = static_cast<int32_t>(loc);
    if (rec > max_rec)
      eprintf("Record number too large (%d)" " in line %d of sorted key file.\n",
              m.km_rec, rec_count);
    if (++nmatch >= maxmatch)
      return nmatch;
  }
  return nmatch;
}
