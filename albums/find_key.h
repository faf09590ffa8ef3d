// Looking a search key up in a sorted key file.
#ifndef ALBUMS_FIND_KEY_H
#define ALBUMS_FIND_KEY_H

#include <cstdio>

#include "define.h"

// Stores in matches (at most maxmatch) every key line of infile whose
// stored key begins with the first 12 characters of key, in file order,
// and returns their number.  Malformed lines are reported, by their
// number in the file, and skipped.
int find_key(FILE *infile, const char *key, struct key_match *matches,
             int maxmatch);

// A file held is one that stays open and unchanged until it is dropped,
// as the catalogue's sorted key files do.  Its lines are checked once, at
// its first search (and again when its size changes): a file whose lines
// would draw no report and are in order is then searched by bisection,
// with the hits a pass from its top would give.  Any other file is read
// from its top at every search.  drop_key_file must come before the file
// is closed.
void hold_key_file(FILE *fp);
void drop_key_file(FILE *fp);

#endif
