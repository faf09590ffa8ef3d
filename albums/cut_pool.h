// The cut pool of the kept albums: giving back the entries that no kept
// album holds, so that the pool is full only when kept albums hold
// MAXCUTS cuts.
#ifndef ALBUMS_CUT_POOL_H
#define ALBUMS_CUT_POOL_H

// Moves the cuts that kept albums hold to the front of the pool, in their
// order, and empties every entry behind them; tcuts becomes the number
// held.  Each kept album's ka_beg and ka_end follow its cuts, so an album
// still holds the same cuts in the same order.  Albums that share entries
// (as a hand-made save file can make them) go on sharing them.
void pack_cuts();

#endif
