// Adding cuts of the kept albums to the current tape side.
#ifndef ALBUMS_ADD_TAPE_H
#define ALBUMS_ADD_TAPE_H

#include "define.h"

// The dialogue behind the tape menu's "A": album after album, the cuts
// named are appended to the current side; an album without cuts has its
// cuts typed in by hand.
void add_tape();

// Appends cut number c (from 1) of kept album p (from 0) to the current
// side as "A" does: a full side refuses it with a message, a cut without a
// time asks for one (an album without cuts has it typed in), and the first
// cut of a side asks for the side's artist and title.
void store_cut(int p, int c);

// Gives ts, which has just got its first cuts other than through "A", the
// artist and title that "A" offers for its first cut: the cut's own
// artist, else its album's, and the album's title.
void name_side(struct tapestat &ts);

#endif
