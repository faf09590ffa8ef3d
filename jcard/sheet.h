// Sheets of paper the cards are printed on: their sizes, how many cards a
// sheet holds and where, and the marks a card is cut and folded by.
#ifndef JCARD_SHEET_H
#define JCARD_SHEET_H

#include <cairo.h>

struct paper {
  const char *name;
  double width, height;  // points, portrait
};

extern const paper PAPER_A4;
extern const paper PAPER_LETTER;

struct sheet_layout {
  double width, height;   // the sheet as it is laid out, points
  int columns, rows;
  double x0, y0;          // top left corner of the first card
  double step_x, step_y;  // from one card to the next
};

// As many cards card_w wide as fit within the sheet's margins, the block
// of them centred on the sheet.  The sheet stands upright unless it holds
// fewer than two cards so and more turned on its side.
sheet_layout lay_out_sheet(const paper &p, double card_w);

int cards_per_sheet(const sheet_layout &s);

// Top left corner of the card at index (from 0, row by row) on its sheet.
void card_origin(const sheet_layout &s, int index, double *x, double *y);

// Crop marks at the four corners of the card at the origin of cr, just
// outside it, and its fold lines dashed; the extended card has one more.
void draw_marks(cairo_t *cr, bool extended);

#endif
