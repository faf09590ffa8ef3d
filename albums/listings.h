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

// The side summary of side (0 to 3): its cuts, time and what is left of
// the tape length.  Into a file it adds the pointer to the legend.
void tape_used(FILE *fp, int side);

// The side summary of side for num cuts lasting time seconds: what
// tape_used prints, for a layout not yet made.
void side_summary(FILE *fp, int side, int num, long time);

// The side summary, then one listing line per cut of the side.
void ontape(FILE *fp, int side);

// One listing line: cut is the sequence number on the side, from 0.
void list_tcut(int cut, FILE *fp, const struct tape &t);

// The six-line legend of the listing's columns.
void cut_trail(FILE *fp);

// Clears every side that holds cuts, releasing their texts.  With ask
// set it first shows side 1, warns and asks; ask 0 clears without a word.
void zap_tape(int ask);

#endif
