// The listings of the keep list and the tape sides, and the clearing of
// those tables: what the menus and the output writers share.  Uses no
// menu, so every menu may use it.
#ifndef ALBUMS_LISTINGS_H
#define ALBUMS_LISTINGS_H

#include <cstdio>

// An absent title, artist or name is shown as "(null)": printf is never
// handed the null itself.
const char *shown(const char *text);

// The header line and every kept album, with its cuts when cuts is set.
// On the console (stdout) it pauses as a screen listing should.
void list_albums(FILE *fp, int cuts);

// One kept album (entry i, from 0), with its cuts when cuts is set.
void list_album(FILE *fp, int i, int cuts);

// The cuts beg to end - 1 of the pool and their total time.
void list_cuts(FILE *fp, int beg, int end);

// Empties the keep list, releasing the texts of its albums and their cuts;
// the cut pool keeps its size, tape sides stay.
void zap_all();

#endif
