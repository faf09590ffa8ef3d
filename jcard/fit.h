// Setting a text in a box of the card with Pango: the largest type size
// that fits, down to the legible minimum, and wrapping below that.
#ifndef JCARD_FIT_H
#define JCARD_FIT_H

#include <cstdint>
#include <pango/pangocairo.h>
#include <string>

// The faces of the card, found through fontconfig; the first two come with
// Debian's fonts-dejavu-core, the condensed one, for cut lists too long
// for the other, with fonts-dejavu-extra.  All cover Latin, Greek and
// Cyrillic; Chinese, Japanese and Korean come from fonts-noto-cjk.
const char *const FONT_SANS = "DejaVu Sans, Noto Sans CJK JP";
const char *const FONT_SERIF = "DejaVu Serif, Noto Serif CJK JP";
const char *const FONT_SANS_CONDENSED =
    "DejaVu Sans Condensed, Noto Sans CJK JP";

// A text of the label that the card could not hold even at the smallest
// type size: the line it came from, what it is, and the text itself.  A
// cut name shortened to fit its list also names its side and cut (from 0),
// so that the shortened names of a side are reported together; lists set
// below the smallest size give that size.  A cut name counts its artist.
struct misfit {
  int line;
  std::string what;
  std::string text;
  int side = -1;
  int cut = -1;
  double size = 0;
  // On the extended card: the side (what) does not fit its own panel and
  // runs on into the other's.
  bool spills = false;
};

struct text_style {
  const char *family;
  PangoWeight weight;
  double max_size;  // points
  int max_lines;    // lines the text may take above the minimum size
  PangoAlignment align;
};

struct box {
  double x, y, w, h;
};

// A layout for drawing on cr whose measures are the same on every kind of
// surface (no hinting of metrics, no rounding of glyph positions), so a
// PDF, an SVG and a PNG of a card hold the same lines.  The caller unrefs
// it.
PangoLayout *new_layout(cairo_t *cr);

// Sets the font of layout: style's family and weight at size points.
void set_font(PangoLayout *layout, const text_style &style, double size);

// The layout's height and width in points.
double layout_height(PangoLayout *layout);
double layout_width(PangoLayout *layout);

// Keeps each word of layout's text (a run between blanks) on one line
// when it fits one at the layout's width and font: breaks come between
// words first, inside a word only when it alone is wider than the line.
// Scripts that may break between any two characters (Chinese, Japanese,
// full-width letters) would otherwise fill a line with half a word.  Call
// once the text, its attributes, the font and the width are set.
void keep_words(PangoLayout *layout);

// Sets text in layout, width w wide, at the largest size from
// style.max_size down to MIN_TYPE_SIZE, in steps of half a point, at which
// it takes at most style.max_lines lines, breaks no word and is at most h
// high.  When none fits, the text wraps freely at the minimum size; if it
// is still higher than h it ends in an ellipsis at h and the result is
// false.
bool fit_text(PangoLayout *layout, const std::string &text,
              const text_style &style, double w, double h);

// Like fit_text, but tries no size below smallest and gives up there,
// leaving the layout at that size: for a text that has a second way of
// being set.
bool fit_text_above(PangoLayout *layout, const std::string &text,
                    const text_style &style, double w, double h,
                    double smallest);

// The first character of layout's text that no installed font has a
// glyph for; 0 when every character can be drawn.
uint32_t unknown_glyph(PangoLayout *layout);

// Draws layout with its top left corner at x, y.
void draw_layout(cairo_t *cr, PangoLayout *layout, double x, double y);

#endif
