// Choosing cuts to fill what is left of a tape side: an exact subset sum
// over seconds, with a limit on the number of cuts.
#ifndef ALBUMS_FILL_SIDE_H
#define ALBUMS_FILL_SIDE_H

#include <vector>

// Chooses from secs (the cuts' lengths in seconds, in keep-list order)
// the cuts whose lengths come closest to room without passing it, at most
// maxcuts of them.  Among equally full choices it takes the one whose cuts
// come first: at the first cut where two choices differ, the one taking
// it wins.  Returns the chosen places in secs, rising; none when nothing
// fits.  A length of 0 or less is never chosen.
std::vector<int> fill_side(const std::vector<long> &secs, long room,
                           int maxcuts);

#endif
