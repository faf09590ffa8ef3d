// The paper sizes, lay_out_sheet, card_origin and draw_marks.
#include "sheet.h"

#include "card.h"

// Millimetres become points through 25.4 mm to the inch; for example, 210 mm is 210 / 25.4 inches.
const paper PAPER_A4 = {"a4", 210 / 25.4 * POINTS_PER_INCH,
                        297 / 25.4 * POINTS_PER_INCH};
const paper PAPER_LETTER = {"letter", 8.5 * POINTS_PER_INCH,
                            11 * POINTS_PER_INCH};

namespace {

// Most printers cannot print the outer quarter inch or so; the marks need
// room round each card.
const double SHEET_MARGIN = 0.4 * POINTS_PER_INCH;
const double CROP_OFFSET = 3.0;
const double CROP_LENGTH = 12.0;
// Neighbouring cards each put crop marks up to CROP_OFFSET + CROP_LENGTH = 15 points outside
// themselves, so the gap is 2 × 15 + 6 = 36 points.
const double CARD_GAP = 2 * (CROP_OFFSET + CROP_LENGTH) + 6.0;

// n cards fit when n × size + (n − 1) × CARD_GAP ≤ room; this gives 0 when even one card does not
// fit. With room 500 and size 200: 2 cards take 436, 3 would take 672, so the answer is 2.
int how_many(double room, double size) {
  int n = 0;
  while ((n + 1) * size + n * CARD_GAP <= room)
    n++;
  return n;
}

sheet_layout lay_out(double width, double height, double card_w) {
  sheet_layout s;
  s.width = width;
  s.height = height;
  s.columns = how_many(width - 2 * SHEET_MARGIN, card_w);
  s.rows = how_many(height - 2 * SHEET_MARGIN, CARD_HEIGHT);
  s.step_x = card_w + CARD_GAP;
  s.step_y = CARD_HEIGHT + CARD_GAP;
  // The block is columns × step_x − CARD_GAP wide, since no gap follows the last card, and it is
  // centred on the sheet.
  s.x0 = (width - (s.columns * s.step_x - CARD_GAP)) / 2;
  s.y0 = (height - (s.rows * s.step_y - CARD_GAP)) / 2;
  return s;
}

}  // namespace

sheet_layout lay_out_sheet(const paper &p, double card_w) {
  sheet_layout upright = lay_out(p.width, p.height, card_w);
  if (cards_per_sheet(upright) >= 2)
    return upright;
  sheet_layout turned = lay_out(p.height, p.width, card_w);
  return cards_per_sheet(turned) > cards_per_sheet(upright) ? turned : upright;
}

int cards_per_sheet(const sheet_layout &s) {
  return s.columns * s.rows;
}

void card_origin(const sheet_layout &s, int index, double *x, double *y) {
  *x = s.x0 + (index % s.columns) * s.step_x;
  *y = s.y0 + (index / s.columns) * s.step_y;
}

void draw_marks(cairo_t *cr, bool extended) {
  const double width = card_width(extended);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.4);
  const double xs[2] = {0, width};
  const double ys[2] = {0, CARD_HEIGHT};
  for (int i = 0; i < 2; i++)
    for (int j = 0; j < 2; j++) {
      double out_x = i == 0 ? -1 : 1;
      double out_y = j == 0 ? -1 : 1;
      // Each corner gets one horizontal and one vertical mark, both pointing away from the card
      // and starting CROP_OFFSET off its edge.
      cairo_move_to(cr, xs[i] + out_x * CROP_OFFSET, ys[j]);
      cairo_line_to(cr, xs[i] + out_x * (CROP_OFFSET + CROP_LENGTH), ys[j]);
      cairo_move_to(cr, xs[i], ys[j] + out_y * CROP_OFFSET);
      cairo_line_to(cr, xs[i], ys[j] + out_y * (CROP_OFFSET + CROP_LENGTH));
    }
  // One stroke draws all eight marks solid, before the dash is set.
  cairo_stroke(cr);

  const double folds[4] = {SPINE_X, FRONT_X, INSIDE_X, EXTENSION_X};
  const double dash[2] = {3, 2};
  cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
  cairo_set_dash(cr, dash, 2, 0);
  for (double x : folds) {
    // This relies on folds rising, so that every fold at or beyond the card's width is left out.
    if (x >= width)
      break;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x, CARD_HEIGHT);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
}
