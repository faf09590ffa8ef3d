// The bisection over a sorted key file: halving a stretch of byte
// positions down to a short one, comparing the first line that starts
// after each middle with the key, byte by byte, as the sort that made the
// file compared them.
#include "key_bisect.h"

#include <cstring>

#include "define.h"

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

long seek_key(FILE *infile, long lo, const char *key, size_t lkey) {
  if (lkey > KEYLEN)
    lkey = KEYLEN;
  if (fseek(infile, 0, SEEK_END) != 0)
    return -1;
  long hi = ftell(infile);
  if (hi < 0 || lo < 0 || lo > hi)
    return -1;
  // The first line at or after the key starts at or after lo: every line
  // starting before lo sorts before the key.
  while (hi - lo > STRETCH) {
    long mid = lo + (hi - lo) / 2;
    if (at_or_after(infile, mid, key, lkey))
      hi = mid;
    else
      lo = mid + 1;
  }
  return to_line_start(infile, lo);
}
