// The keep menu and the listings of the keep list.
#ifndef ALBUMS_KEEP_MENU_H
#define ALBUMS_KEEP_MENU_H

#include <cstdint>
#include <cstdio>

// Runs the keep menu; returns the letter that leaves it ("T", or "Q",
// "q", "X", "x" as typed).
char get_albums();

// The header line and every kept album, with its cuts when cuts is set.
// On the console it pauses as a screen listing should.
void list_albums(FILE *fp, int cuts);

// One kept album (entry i, from 0), with its cuts when cuts is set.
void list_album(FILE *fp, int i, int cuts);

// The cuts beg to end - 1 of the pool and their total time.
void list_cuts(FILE *fp, int beg, int end);

// Empties the keep list; the cut pool keeps its size, tape sides stay.
void zap_all();

// "Press ENTER to continue: " and one answer.
void pause_console();

#endif
