// Writing the cards of a label to a stream as a PDF, an SVG or a PNG.
#ifndef JCARD_RENDER_H
#define JCARD_RENDER_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cover.h"
#include "draw.h"
#include "label.h"
#include "sheet.h"

enum out_format { OUT_PDF, OUT_SVG, OUT_PNG };

// The PNG preview's resolution.
const double PNG_DPI = 300.0;

// Draws one card per cassette on sheets of p, as many to a sheet as fit,
// and writes them to fp: a PDF has a page per sheet; an SVG and a PNG hold
// the sheets one under the other.  mode says which cards have the fifth
// panel; a sheet holds cards of one kind; pics.of(i) goes on the front of
// card i.  title, in UTF-8, names the
// document in a PDF.
// Texts that do not fit are added to misfits[i] for cassette i.  Returns
// false with the reason in *error when the drawing cannot be made or
// written.
bool render_cards(FILE *fp, out_format format, const paper &p,
                  extension_mode mode, const std::vector<cassette> &cassettes,
                  const covers &pics, const std::string &title,
                  std::vector<std::vector<misfit>> *misfits,
                  std::string *error);

// A label line with a character that no installed font can draw.
struct missing_glyph {
  int line;
  uint32_t code;  // the first such character of the line
};

// The lines of the cassettes' texts (a cut's with its artist) that hold a
// character no installed font has, in the order of the label.
std::vector<missing_glyph> missing_glyphs(
    const std::vector<cassette> &cassettes);

#endif
