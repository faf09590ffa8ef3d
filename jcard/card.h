// The measures of the J-card, the folded insert of a cassette case, in
// points (72 to the inch).  Every other measure of the card is taken from
// these.
//
// After the common three-panel J-card of the Compact Cassette case: 4.0 in
// tall, a front panel 2.5 in wide, a spine 0.5 in and a back flap of about
// 0.67 in (17 mm).  The cut lists go on a fourth panel
// as wide as the front, folded behind it, as on a hand-made card.
//
// Unfolded, printed side up, the panels lie from left to right as
//   flap | spine | front | inside [| extension]
// The extension, as wide as the front, is the fifth panel of the extended
// card: it folds in behind the inside panel and carries side B's list when
// the lists do not fit the inside panel whole.
// The card wraps round the case with the spine on the left of the front,
// so the spine and flap texts run from top to bottom, their tops towards
// the front, as on shop-bought cards.
#ifndef JCARD_CARD_H
#define JCARD_CARD_H

constexpr double POINTS_PER_INCH = 72.0;

constexpr double CARD_HEIGHT = 4.0 * POINTS_PER_INCH;
constexpr double FRONT_WIDTH = 2.5 * POINTS_PER_INCH;
constexpr double SPINE_WIDTH = 0.5 * POINTS_PER_INCH;
constexpr double FLAP_WIDTH = 0.67 * POINTS_PER_INCH;
constexpr double INSIDE_WIDTH = FRONT_WIDTH;

constexpr double FLAP_X = 0.0;
constexpr double SPINE_X = FLAP_X + FLAP_WIDTH;
constexpr double FRONT_X = SPINE_X + SPINE_WIDTH;
constexpr double INSIDE_X = FRONT_X + FRONT_WIDTH;
constexpr double CARD_WIDTH = INSIDE_X + INSIDE_WIDTH;
constexpr double EXTENSION_WIDTH = FRONT_WIDTH;
constexpr double EXTENSION_X = CARD_WIDTH;
constexpr double EXTENDED_CARD_WIDTH = EXTENSION_X + EXTENSION_WIDTH;

inline double card_width(bool extended) {
  return extended ? EXTENDED_CARD_WIDTH : CARD_WIDTH;
}

// The smallest type size a text is set in before it wraps; below it a
// card is no longer legible at arm's length.
constexpr double MIN_TYPE_SIZE = 6.0;

#endif
