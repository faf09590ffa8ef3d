// The keep menu.
#ifndef ALBUMS_KEEP_MENU_H
#define ALBUMS_KEEP_MENU_H

// Runs the keep menu; returns the letter that leaves it ("T", or "Q",
// "q", "X", "x" as typed).
char get_albums();

#endif
