// The cut lists of a card's inside panel: both sides, each headed by its
// name and total, every cut with its number, name and time, in one column
// or two.
#ifndef JCARD_CUT_LIST_H
#define JCARD_CUT_LIST_H

#include <cairo.h>
#include <vector>

#include "fit.h"
#include "label.h"

// Sets the cut lists of c in b at the largest size that holds them all.
// When even the smallest size does not, long names are cut short, those
// that lose least first, and what still finds no place is left off; both
// are added to misfits.
void draw_cut_lists(cairo_t *cr, const cassette &c, const box &b,
                    std::vector<misfit> *misfits);

#endif
