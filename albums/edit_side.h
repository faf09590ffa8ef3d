// Editing the current tape side: deleting cuts, moving one cut to
// another place and changing a cut's name, time or artist.  (Clearing every side is zap_tape, in listings.h.)
#ifndef ALBUMS_EDIT_SIDE_H
#define ALBUMS_EDIT_SIDE_H

// The tape menu's "D": shows the side, asks for cuts by their places,
// shows them and deletes them after a yes.
void del_tape();

// The tape menu's "M": moves one cut of the side to another place.
void move_tape();

// The tape menu's "E": changes the name, time or artist of cuts on the
// side, the side's own copies only; the side's total follows the time.
void edit_tape();

// Copies entry src of side over entry dest, names and all: the names
// travel with the entry, they are not copied.
void move_tcut(int side, int dest, int src);

#endif
