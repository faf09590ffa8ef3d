// Adding cuts of the kept albums to the current tape side.
#ifndef ALBUMS_ADD_TAPE_H
#define ALBUMS_ADD_TAPE_H

// The dialogue behind the tape menu's "A": album after album, the cuts
// named are appended to the current side; an album without cuts has its
// cuts typed in by hand.
void add_tape();

#endif
