// The tape menu: the current side and the tape length, and the menu that
// lays the kept cuts out on the tape sides.
#ifndef ALBUMS_MAKE_TAPE_H
#define ALBUMS_MAKE_TAPE_H

// Runs the tape menu until the user leaves it.  Returns the main menu's
// next choice: 'K' for the keep menu, or the 'Q', 'q', 'X', 'x' typed.
char make_tape();

// "\nCurrent tape side is %d\n".
void print_side();

// "Current tape is %d minutes (%d per side)\n".
void tape_len();

#endif
