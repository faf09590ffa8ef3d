// Finding albums by artist and title and keeping the chosen ones.
#ifndef ALBUMS_ADD_ALBUMS_H
#define ALBUMS_ADD_ALBUMS_H

#include <cstdint>

// Runs search-and-select cycles until both keys are skipped or a range is
// invalid.
void add_albums();

#endif
