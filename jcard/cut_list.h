// The cut lists of a card: both sides, each headed by its name and total,
// every cut with its number, name, artist where it has one, and time,
// flowing in columns through one panel or, on the extended card, each side
// on a panel of its own.
#ifndef JCARD_CUT_LIST_H
#define JCARD_CUT_LIST_H

#include <cairo.h>
#include <vector>

#include "fit.h"
#include "label.h"

// Whether the lists of c fit panels (boxes of one size, filled one after
// the other) with every name whole, wrapped where needed, at the smallest
// type size or larger.
bool cut_lists_fit(cairo_t *cr, const cassette &c,
                   const std::vector<box> &panels);

// Sets the lists of c in panels at the largest size, one for all lists,
// at which every name is whole, wrapping onto a second line where needed.
// Of two panels side A takes the first and side B the second; a side runs
// on into the other's panel only when its own does not hold it even at the
// smallest size, and that side is added to misfits.
// When even the smallest size does not hold them, every cut is still
// listed with its number and time: the names that do not fit end in an
// ellipsis, those that lose least kept longest, and each is added to
// misfits with its side and cut.
void draw_cut_lists(cairo_t *cr, const cassette &c,
                    const std::vector<box> &panels,
                    std::vector<misfit> *misfits);

#endif
