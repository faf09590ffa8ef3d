// render_cards: the surfaces of the three formats and the sheets on them.
#include "render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <algorithm>
#include <cmath>

#include "card.h"

namespace {

// One sheet: how it is laid out and the cards on it, all of one kind.
struct sheet_plan {
  sheet_layout layout;
  // The cards of cassettes first to first + count - 1 go on this sheet, in their order.
  size_t first, count;
  bool extended;
};

// Which cards are extended, measured on a surface of their own, since the
// sheets of the output are sized by them.
std::vector<bool> extended_cards(const std::vector<cassette> &cassettes,
                                 extension_mode mode) {
  // A one-pixel surface is enough to give card_extended a context, and the output's surface cannot
  // be made yet, because its size depends on these answers.
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t *cr = cairo_create(surface);
  std::vector<bool> extended;
  for (const cassette &c : cassettes)
    extended.push_back(card_extended(cr, c, mode));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return extended;
}

// Runs of cards go on one sheet until the kind changes or the sheet is full. For example, kinds
// [no, no, yes, no] with two cards to a sheet give three sheets: cards 0 and 1, then card 2, then
// card 3.
std::vector<sheet_plan> plan_sheets(const paper &p,
                                    const std::vector<bool> &extended) {
  std::vector<sheet_plan> sheets;
  for (size_t i = 0; i < extended.size(); i++) {
    if (sheets.empty() || sheets.back().extended != extended[i] ||
        static_cast<int>(sheets.back().count) ==
            cards_per_sheet(sheets.back().layout))
      sheets.push_back(
          {lay_out_sheet(p, card_width(extended[i])), i, 0, extended[i]});
    sheets.back().count++;
  }
  return sheets;
}

// This is cairo's stream callback, and the closure is the FILE. A short write returns
// CAIRO_STATUS_WRITE_ERROR, which render_cards finds later in the surface's status.
cairo_status_t write_stream(void *closure, const unsigned char *data,
                            unsigned int length) {
  FILE *fp = static_cast<FILE *>(closure);
  if (fwrite(data, 1, length, fp) != length)
    return CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_SUCCESS;
}

// Draws the sheets on cr; a PDF ends each with a page of its own, sized
// to it, the other formats place each sheet under the one before.
void draw_sheets(cairo_t *cr, cairo_surface_t *surface, out_format format,
                 const std::vector<sheet_plan> &sheets,
                 const std::vector<cassette> &cassettes, const covers &pics,
                 std::vector<std::vector<misfit>> *misfits) {
  // One empty list per cassette, so that (*misfits)[i] exists for every card drawn.
  misfits->assign(cassettes.size(), std::vector<misfit>());
  // The sheet's offset down the one tall SVG or PNG page; in a PDF each page has its own origin,
  // so top stays 0.
  double top = 0;
  for (const sheet_plan &sheet : sheets) {
    const sheet_layout &s = sheet.layout;
    if (format == OUT_PDF) {
      // The new size applies to the page being drawn, so it is set before any of the sheet's
      // cards.
      cairo_pdf_surface_set_size(surface, s.width, s.height);
    } else {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, 0, top, s.width, s.height);
      cairo_fill(cr);
    }
    for (size_t k = 0; k < sheet.count; k++) {
      size_t i = sheet.first + k;
      double x, y;
      // k is the card's place on this sheet, not its index among all cassettes.
      card_origin(s, static_cast<int>(k), &x, &y);
      // save and restore keep each card's translate from adding to the next card's.
      cairo_save(cr);
      cairo_translate(cr, x, top + y);
      draw_marks(cr, sheet.extended);
      draw_card(cr, cassettes[i], sheet.extended, pics.of(i), &(*misfits)[i]);
      cairo_restore(cr);
    }
    if (format == OUT_PDF)
      cairo_show_page(cr);
    else
      top += s.height;
  }
}

// Turns a cairo status into true plus its text in *error, or into false on success.
bool failed(cairo_status_t status, std::string *error) {
  if (status == CAIRO_STATUS_SUCCESS)
    return false;
  *error = cairo_status_to_string(status);
  return true;
}

}  // namespace

bool render_cards(FILE *fp, out_format format, const paper &p,
                  extension_mode mode, const std::vector<cassette> &cassettes,
                  const covers &pics, const std::string &title,
                  std::vector<std::vector<misfit>> *misfits,
                  std::string *error) {
  std::vector<sheet_plan> sheets =
      plan_sheets(p, extended_cards(cassettes, mode));
  if (sheets.empty()) {
    *error = "no cassette to print";
    return false;
  }
  // The sheets stand one under another, so the surface is as wide as the widest sheet and as tall
  // as all of them together; two sheets 600 by 800 give 600 by 1600.
  double width = 0, height = 0;
  for (const sheet_plan &sheet : sheets) {
    width = std::max(width, sheet.layout.width);
    height += sheet.layout.height;
  }
  if (format == OUT_PDF) {
    // A PDF starts at the first sheet's size, and draw_sheets resizes each later page.
    width = sheets[0].layout.width;
    height = sheets[0].layout.height;
  }
  cairo_surface_t *surface = nullptr;
  double scale = 1;
  switch (format) {
    case OUT_PDF:
      surface = cairo_pdf_surface_create_for_stream(write_stream, fp, width,
                                                    height);
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                     title.c_str());
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                     "jcard");
      break;
    case OUT_SVG:
      surface = cairo_svg_surface_create_for_stream(write_stream, fp, width,
                                                    height);
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
      break;
    case OUT_PNG: {
      scale = PNG_DPI / POINTS_PER_INCH;
      // Whole dots, leaving out the rounding errors of the scale.
      double w = std::ceil(width * scale - 1e-6);
      double h = std::ceil(height * scale - 1e-6);
      // The largest picture cairo makes.
      if (h > 32767) {
        *error = "too many cards for one picture; write a PDF instead";
        return false;
      }
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                           static_cast<int>(w),
                                           static_cast<int>(h));
      break;
    }
  }
  // A surface that failed to be made still has to be destroyed.
  if (failed(cairo_surface_status(surface), error)) {
    cairo_surface_destroy(surface);
    return false;
  }
  cairo_t *cr = cairo_create(surface);
  if (format == OUT_PNG) {
    // The last dots of a sheet whose size is not a whole number of them.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  // Scaling comes after the white paint, so everything drawn later is measured in points; PDF and
  // SVG keep a scale of 1.
  cairo_scale(cr, scale, scale);
  draw_sheets(cr, surface, format, sheets, cassettes, pics, misfits);
  // The context's status is read before cairo_destroy, which would lose it.
  bool bad = failed(cairo_status(cr), error);
  cairo_destroy(cr);
  // The PNG is encoded only from a drawing that succeeded.
  if (!bad && format == OUT_PNG)
    bad = failed(cairo_surface_write_to_png_stream(surface, write_stream, fp),
                 error);
  // Finishing writes out what a PDF or SVG surface still holds, so write errors may only appear in
  // the surface's status after this call.
  cairo_surface_finish(surface);
  if (!bad)
    bad = failed(cairo_surface_status(surface), error);
  cairo_surface_destroy(surface);
  return !bad;
}

// A surface of its own gives the layout a context. Every text is checked in one font, sans at size
// 10, and unknown_glyph returning 0 means the text has no missing character.
std::vector<missing_glyph> missing_glyphs(
    const std::vector<cassette> &cassettes) {
  cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t *cr = cairo_create(surface);
  PangoLayout *layout = new_layout(cr);
  set_font(layout, {FONT_SANS, PANGO_WEIGHT_NORMAL, 10, 1, PANGO_ALIGN_LEFT},
           10);
  std::vector<missing_glyph> missing;
  auto check = [&](int line, const std::string &text) {
    if (text.empty())
      return;
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    uint32_t code = unknown_glyph(layout);
    if (code != 0)
      missing.push_back({line, code});
  };
  // Per cassette, the fixed fields come in this order, then side A's cuts and side B's, which sets
  // the order of the result. A cut's name and artist are checked as one text under the name's
  // line.
  for (const cassette &c : cassettes) {
    for (const label_text *t : {&c.type, &c.date, &c.source, &c.generation,
                                &c.noise, &c.artist, &c.title, &c.large})
      check(t->line, t->text);
    for (const std::vector<label_cut> &side : c.side)
      for (const label_cut &cut : side)
        check(cut.name.line, cut.name.text + " " + cut.artist);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return missing;
}
