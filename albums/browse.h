// The browser: pages through the open catalogue without searching, first
// its data files, then the albums of one data file (found through the
// unsorted title key file), then one album with its cuts.
#ifndef ALBUMS_BROWSE_H
#define ALBUMS_BROWSE_H

#include <cstdint>
#include <cstdio>

enum {
  MAXNDX = 500,  // albums of one data file the browser can show
};

// An album that no line of the title key file places.
const int32_t NO_LOC = -1;

// Main menu "B".  Returns the main menu's next choice: always 0.  Ends
// the program (status 2) when a data file cannot be opened or reached.
char browse();

// Reads the title key file xfp from its start and sets NdxLoc[n - 1] to
// the position of album n of data file num; albums that no line places
// stay NO_LOC.  Returns the album number of the last line of that file
// (0 when there is none).  Lines that are not key lines, album numbers
// outside 1 to MAXNDX (counted in *over when given) and the trailer line
// that ends the file are passed over.
int load_ndx(int32_t NdxLoc[MAXNDX], int16_t num, FILE *xfp,
             int *over = nullptr);

#endif
