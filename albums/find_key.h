// Looking a search key up in a sorted key file.
#ifndef ALBUMS_FIND_KEY_H
#define ALBUMS_FIND_KEY_H

#include <cstdio>

#include "define.h"

// Stores in matches (at most maxmatch) every key line of infile whose
// stored key begins with the first 12 characters of key, in file order,
// and returns their number.  Malformed lines are reported and skipped.
int find_key(FILE *infile, const char *key, struct key_match *matches,
             int maxmatch);

#endif
