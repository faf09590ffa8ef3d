// Looking a search key up in a sorted key file.  A held file whose lines
// are all well formed and in order is searched from where the bisection
// puts the key's first line; any other file is read from its top, so
// that each malformed line is reported with its number in the file.
#include "find_key.h"

#include <cstdint>
#include <cstring>

#include "console.h"
#include "fields.h"
#include "get_key.h"
#include "key_bisect.h"
#include "numbers.h"

// A pass that meets a line it would report while it cannot number it.
enum { UNNUMBERED = -1 };

// The pass over the lines from the read position, the first of them being
// line rec_count + 1 (line 0 is the header).  Quiet, a line that would be
// reported ends the pass with UNNUMBERED instead.  Returns the number of
// matches stored.
static int pass(FILE *infile, const char *key, size_t lkey,
                struct key_match *matches, int maxmatch, int rec_count,
                long max_rec, bool quiet) {
  int nmatch = 0;
  char buf[LINELEN];
  while (fgets(buf, sizeof buf, infile) != nullptr) {
    rec_count++;
    char *flds[5];
    int n = split_flds(buf, flds, '|', 0, 4);
    if (n != 4) {
      if (quiet)
        return UNNUMBERED;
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
      if (quiet)
        return UNNUMBERED;
      eprintf("find_key: key record %d holds a number out of range >>%s<<\n",
              rec_count, buf);
      continue;
    }
    if (rec > max_rec && quiet)
      return UNNUMBERED;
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

// A held file and what its check found.
struct held_file {
  FILE *fp;       // null for a free entry
  long size;      // the size checked; -1 before the first check
  long first;     // where line 1 starts; -1 when the file is not plain
  long max_rec;   // the header's album count
};

// The catalogue holds its artist and title files; the rest are spare.
static struct held_file held[4];

// The first key bytes of a line, up to its line feed: what the bisection
// compares.
static void line_key(const char *line, char *out) {
  size_t n = 0;
  for (; n < KEYLEN && line[n] != '\0' && line[n] != '\n'; n++)
    out[n] = line[n];
  out[n] = '\0';
}

// Whether every line of infile is whole (one piece as the pass reads it)
// and of four fields, and its lines after the header are in byte order
// (by their first 12 bytes), so that a search may begin at the line the
// bisection finds: the lines before it hold no match and nothing to
// report.  The numbers are left to the pass, which reports them only on
// matching lines.  Fills in h->first and h->max_rec.
static bool plain(FILE *infile, struct held_file *h) {
  rewind(infile);
  char buf[LINELEN];
  char prev[KEYLEN + 1], key[KEYLEN + 1];
  for (int line = 0; fgets(buf, sizeof buf, infile) != nullptr; line++) {
    size_t len = strlen(buf);
    // A line cut short by the buffer, or holding a zero byte, is not one
    // piece of text; the last line may lack its line feed.
    bool whole = len > 0 && (buf[len - 1] == '\n' ||
                             (len < LINELEN - 1 && feof(infile)));
    if (!whole)
      return false;
    line_key(buf, key);
    char *flds[5];
    if (split_flds(buf, flds, '|', 0, 4) != 4)
      return false;
    if (line == 0) {
      if (!read_num(flds[2], 0, INT16_MAX, &h->max_rec))
        h->max_rec = INT16_MAX;
      h->first = ftell(infile);
      if (h->first < 0)
        return false;
      continue;
    }
    if (line > 1 && strncmp(prev, key, KEYLEN) > 0)
      return false;
    memcpy(prev, key, sizeof prev);
  }
  return !ferror(infile) && h->first >= 0;
}

// The entry of a held file, checked for its present size; null when fp is
// not held or cannot be measured.
static struct held_file *checked(FILE *fp) {
  for (struct held_file &h : held) {
    if (h.fp != fp)
      continue;
    if (fseek(fp, 0, SEEK_END) != 0)
      return nullptr;
    long size = ftell(fp);
    if (size < 0)
      return nullptr;
    if (size != h.size) {
      h.size = size;
      h.first = -1;
      if (!plain(fp, &h))
        h.first = -1;
    }
    return &h;
  }
  return nullptr;
}

void drop_key_file(FILE *fp) {
  for (struct held_file &h : held)
    if (h.fp == fp)
      h = {nullptr, -1, -1, 1};
}

void hold_key_file(FILE *fp) {
  drop_key_file(fp);
  for (struct held_file &h : held) {
    if (h.fp == nullptr) {
      h = {fp, -1, -1, 1};
      return;
    }
  }
}

int find_key(FILE *infile, const char *key, struct key_match *matches,
             int maxmatch) {
  // No catalogue is open: nothing can match.
  if (infile == nullptr || maxmatch <= 0)
    return 0;
  size_t lkey = key_stored_len(key);
  struct held_file *h = checked(infile);
  if (h != nullptr && h->first >= 0) {
    // Line numbers are unknown from here; the lines before hold no match
    // and nothing to report.
    if (seek_key(infile, h->first, key, lkey) < 0)
      return 0;
    int n = pass(infile, key, lkey, matches, maxmatch, 0, h->max_rec, true);
    if (n != UNNUMBERED)
      return n;
    // A matching line to report, with its number, or a file changed
    // since its check: from now on it is read from the top.
    h->first = -1;
  }
  rewind(infile);
  return pass(infile, key, lkey, matches, maxmatch, -1, 1, false);
}
