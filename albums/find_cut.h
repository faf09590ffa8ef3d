// Looking a search key up in a sorted cut key file by bisection, so that a
// search reads a few lines of the file whatever its size.
#ifndef ALBUMS_FIND_CUT_H
#define ALBUMS_FIND_CUT_H

#include <cstdio>

#include "define.h"

// The stored key of a cut key line: 12 characters, blank-filled.
typedef char stored_key[KEYLEN + 1];

// Reads the line at the read position into buf (LINELEN bytes), without
// its line feed.  A longer line is passed over to its end and *whole is
// false; *nul tells whether the kept part holds a zero byte.  Returns the
// number of bytes the line takes in the file, 0 at the end of the file.
long read_key_line(FILE *infile, char *buf, bool *whole, bool *nul);

// Stores in matches (at most maxmatch) every line of the sorted cut key
// file infile whose stored key begins with the first 12 characters of key,
// in file order, with the stored key of each in keys; returns their
// number.  The file has no header.  Matching lines that are not key lines
// (wrong shape, binary bytes, numbers out of range) are reported and
// skipped.  An unsorted file gives wrong hits, never a hang or an overrun.
// When total is given, the search goes on past maxmatch and *total is the
// number of key lines that match in all.
int find_cut(FILE *infile, const char *key, struct key_match *matches,
             stored_key *keys, int maxmatch, long *total = nullptr);

#endif
