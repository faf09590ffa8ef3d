// The hit list of a catalogue search, shared by the album search and the
// cut search: showing the hits' album lines, reading which hits to keep,
// and keeping the chosen albums with their cuts.
#ifndef ALBUMS_HITS_H
#define ALBUMS_HITS_H

#include "define.h"

// The most hits one search lists.
enum { MAXMATCH = 20 };

// Reports on standard error that hit's album line cannot be reached.
void seek_error(const struct key_match &hit);

// Shows every hit's album line, numbered from 1, and marks it in listed.
// A hit whose data file cannot be positioned is left out; one that cannot
// be read ends the program (status 3).  Returns the number listed.
int list_hits(const struct key_match *hits, int nhits, bool *listed);

// Asks "Enter number of album(s) to keep: " and keeps the hits chosen, in
// the order typed, each with its cuts.  An empty or unreadable answer
// keeps none.  Returns false when a range is invalid (the ranges before
// it are carried out): the search then goes back to its menu.  Ends the
// program (status 4) when a chosen album line cannot be read again.
bool select_hits(const struct key_match *hits, int nhits, const bool *listed);

#endif
