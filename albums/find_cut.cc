// The cut key search: bisection over the byte positions of the sorted
// file down to a short stretch, then a pass over that stretch's lines.
// A line is compared with the search key by its first bytes, as the sort
// that made the file compared them.
#include "find_cut.h"

#include <cstdint>
#include <cstring>

#include "console.h"
#include "fields.h"
#include "numbers.h"

// Bisection stops when the stretch left is this short; the pass over it
// then reads about one buffer.
enum { STRETCH = 512 };

// Moves infile to the first line start at or after pos (a line starts at
// 0 and after every line feed) and returns it.  -1 at the end of the
// file, or when no line starts within LINELEN bytes: a stretch without
// line ends holds no key line, and looking further would read without
// bound.
static long to_line_start(FILE *infile, long pos) {
  if (pos == 0)
    return fseek(infile, 0, SEEK_SET) == 0 ? 0 : -1;
  if (fseek(infile, pos - 1, SEEK_SET) != 0)
    return -1;
  for (long n = 0; n < LINELEN; n++) {
    int c = getc(infile);
    if (c == EOF)
      return -1;
    if (c == '\n')
      return pos + n;
  }
  return -1;
}

// Reads the line at the read position into buf (LINELEN bytes), without
// its line feed.  A longer line is passed over to its end and *whole is
// false; *nul tells whether the kept part holds a zero byte.  Returns the
// number of bytes the line takes in the file, 0 at the end of the file.
static long read_line(FILE *infile, char *buf, bool *whole, bool *nul) {
  long len = 0;
  int n = 0;
  int c;
  *whole = true;
  *nul = false;
  while ((c = getc(infile)) != EOF) {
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

// Whether the line at the first line start at or after pos sorts at or
// after the key; true when there is no such line (the last line feed ends
// the file).  Only the first lkey bytes of a line take part.
static bool at_or_after(FILE *infile, long pos, const char *key, size_t lkey) {
  char buf[KEYLEN + 1];
  if (to_line_start(infile, pos) < 0)
    return true;
  int c = getc(infile);
  if (c == EOF)
    return true;
  size_t n = 0;
  for (; n < lkey && c != EOF && c != '\n'; c = getc(infile))
    buf[n++] = static_cast<char>(c);
  buf[n] = '\0';
  return strncmp(key, buf, lkey) <= 0;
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
             stored_key *keys, int maxmatch) {
  if (infile == nullptr || maxmatch <= 0)
    return 0;
  size_t lkey = strlen(key);
  if (lkey > KEYLEN)
    lkey = KEYLEN;
  if (fseek(infile, 0, SEEK_END) != 0)
    return 0;
  long size = ftell(infile);
  if (size < 0)
    return 0;

  // The first line at or after the key starts at or after lo: every line
  // starting before lo sorts before the key.
  long lo = 0;
  long hi = size;
  while (hi - lo > STRETCH) {
    long mid = lo + (hi - lo) / 2;
    if (at_or_after(infile, mid, key, lkey))
      hi = mid;
    else
      lo = mid + 1;
  }
  long pos = to_line_start(infile, lo);
  if (pos < 0)
    return 0;

  int nmatch = 0;
  char buf[LINELEN];
  bool whole, nul;
  long len;
  for (; (len = read_line(infile, buf, &whole, &nul)) > 0; pos += len) {
    int cmp = strncmp(key, buf, lkey);
    if (cmp < 0)
      break;
    if (cmp > 0)
      continue;
    if (!take_line(buf, pos, whole, nul, &matches[nmatch], keys[nmatch]))
      continue;
    if (++nmatch >= maxmatch)
      break;
  }
  return nmatch;
}
