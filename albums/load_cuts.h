// Reading the cut lines that follow an album line into the cut pool.
#ifndef ALBUMS_LOAD_CUTS_H
#define ALBUMS_LOAD_CUTS_H

#include <cstdint>
#include <cstdio>

// Appends the cuts read from fp (standing after an album line) to the cut
// pool and returns the new tcuts.  Warns about malformed cut lines and a
// full pool; ends the program (status 5) when memory runs out.
int16_t load_cuts(FILE *fp);

#endif
