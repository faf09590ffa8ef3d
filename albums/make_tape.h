// The tape sides: the tape menu and the printers other menus share.
#ifndef ALBUMS_MAKE_TAPE_H
#define ALBUMS_MAKE_TAPE_H

// "\nCurrent tape side is %d\n".
void print_side();

// "Current tape is %d minutes (%d per side)\n".
void tape_len();

#endif
