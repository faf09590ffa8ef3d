// Drawing one cassette's card: the front, the spine, the flap with the
// recording facts and the inside panel with the cut lists of both sides.
#ifndef JCARD_DRAW_H
#define JCARD_DRAW_H

#include <cairo.h>
#include <vector>

#include "fit.h"
#include "label.h"

// Draws the card of c with its top left corner at the origin of cr, in
// points.  Texts that do not fit are added to misfits; the card is drawn
// all the same.
void draw_card(cairo_t *cr, const cassette &c, std::vector<misfit> *misfits);

#endif
