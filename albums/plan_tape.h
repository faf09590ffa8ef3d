// The tape menu's planning tools: filling the current side from the kept
// cuts, balancing the two sides of the current cassette, and the gaps and
// leader by which both count a side.
#ifndef ALBUMS_PLAN_TAPE_H
#define ALBUMS_PLAN_TAPE_H

// The tape menu's "F": proposes the kept cuts not yet on a side that fill
// what is left of the current side best, and appends them after a yes.
void fill_tape();

// The tape menu's "B": proposes the split of the current cassette's cuts
// between its two sides that makes the longer side shortest, and lays the
// sides out so after a yes.
void balance_tape();

// The tape menu's "G": the tape's settings by which its sides are counted
// and recorded, the seconds between two cuts and before the first.
void tape_spacing();

#endif
