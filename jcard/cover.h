// The cover pictures on the front of a card: found for each album on the
// tape (embedded in its files, else a picture file in its folder), decoded
// with gdk-pixbuf and scaled for printing at 300 dots per inch.
#ifndef JCARD_COVER_H
#define JCARD_COVER_H

#include <cairo.h>
#include <string>
#include <vector>

#include "card.h"
#include "saved.h"

// Covers on one front, at most a grid of 3 by 3.
const int MOST_COVERS = 9;

// The square the covers fill at the top of the front, and the gap between
// two covers of a mosaic, in points.
const double COVER_TOP = 12.0;
const double COVER_SIDE = FRONT_WIDTH - 2 * 12.0;
const double COVER_GAP = 3.0;

// The resolution a cover is scaled for at its printed size.
const double COVER_DPI = 300.0;

// Covers a row of the mosaic of n covers: 1, 2 (for up to 4) or 3.
int cover_columns(size_t n);

// The side of one cover of a mosaic of n, in points.
double cover_size(size_t n);

// The pictures of one card's front, in the order the albums first appear
// on side A and then B, each picture once.  The surfaces belong to the
// covers object that made them.
struct card_covers {
  std::vector<cairo_surface_t *> pictures;
};

class covers {
 public:
  covers() = default;
  ~covers();
  covers(const covers &) = delete;
  covers &operator=(const covers &) = delete;

  // Finds and decodes the covers of each card of sources, each picture
  // once.  A picture that cannot be read, or that has more pixels than any
  // cover needs, is left out (before it is decoded), and one smaller than
  // its printed size wants is printed larger than it is; each is told in a
  // line of notes (without the program's name).
  void find(const std::vector<card_sources> &sources,
            std::vector<std::string> *notes);

  // The covers of card i; none when find found none.
  const card_covers &of(size_t i) const;

 private:
  std::vector<card_covers> cards_;
  std::vector<cairo_surface_t *> owned_;
};

#endif
