// Splitting the cuts of a cassette's two sides between them so that the
// longer side is as short as it can be.
#ifndef ALBUMS_BALANCE_SIDES_H
#define ALBUMS_BALANCE_SIDES_H

#include <vector>

#include "side_length.h"

enum {
  // The longest two sides together may last as recorded (side_length) for
  // a split to be sought, twice the longest time a side holds: the table
  // behind it grows with the seconds.
  MAXBALANCE = 2 * 32767,
  // The most the lengths split may sum to: those of such two sides, each
  // cut weighed with the gap after it, the last cut's of each side too.
  MAXSPLIT = MAXBALANCE + 2 * MAXGAP,
};

// Splits secs (the cuts' lengths in seconds: the first side's cuts, then
// the second's) between a first and a second side, each holding at most
// maxcuts (1 to 63) cuts, so that the longer side is as short as
// possible.  With keep_order the first side takes a leading run of the
// cuts; otherwise any of them.  Of the splits as good, one that leaves the
// first side the longer wins, and of those the one giving the first side
// the earliest cuts: at the first cut where two differ, the one that puts
// it on the first side.  Returns for each cut whether it goes on the first
// side; an empty result when no split keeps both sides within maxcuts or
// the lengths pass MAXSPLIT together.
std::vector<char> balance_sides(const std::vector<long> &secs, bool keep_order,
                                int maxcuts);

#endif
