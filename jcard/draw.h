// Drawing one cassette's card: the front with its covers, the spine, the
// flap with the recording facts and the inside panel with the cut lists of
// both sides, and on the extended card the fifth panel with side B's.
#ifndef JCARD_DRAW_H
#define JCARD_DRAW_H

#include <cairo.h>
#include <vector>

#include "cover.h"
#include "fit.h"
#include "label.h"

// When a card has the fifth panel: when the lists do not fit the inside
// panel whole, unless it is asked for always or never.
enum extension_mode { EXTEND_AUTO, EXTEND_ALWAYS, EXTEND_NEVER };

// Whether the card of c is the extended one under mode; cr only measures.
bool card_extended(cairo_t *cr, const cassette &c, extension_mode mode);

// Draws the card of c, extended or not, with its top left corner at the
// origin of cr, in points, and pics on its front.  Texts that do not fit
// are added to misfits; the card is drawn all the same.
void draw_card(cairo_t *cr, const cassette &c, bool extended,
               const card_covers &pics, std::vector<misfit> *misfits);

#endif
