// render_cards: the surfaces of the three formats and the sheets on them.
#include "render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cmath>

#include "card.h"

namespace {

int sheet_count(const paper &p, size_t cards) {
  int per_sheet = cards_per_sheet(lay_out_sheet(p));
  return (static_cast<int>(cards) + per_sheet - 1) / per_sheet;
}

cairo_status_t write_stream(void *closure, const unsigned char *data,
                            unsigned int length) {
  FILE *fp = static_cast<FILE *>(closure);
  if (fwrite(data, 1, length, fp) != length)
    return CAIRO_STATUS_WRITE_ERROR;
  return CAIRO_STATUS_SUCCESS;
}

// Draws the sheets on cr; a PDF ends each with a page of its own, the
// other formats place sheet k at k sheet heights down.
void draw_sheets(cairo_t *cr, out_format format, const paper &p,
                 const std::vector<cassette> &cassettes,
                 std::vector<std::vector<misfit>> *misfits) {
  sheet_layout s = lay_out_sheet(p);
  int per_sheet = cards_per_sheet(s);
  int sheets = sheet_count(p, cassettes.size());
  misfits->assign(cassettes.size(), std::vector<misfit>());
  for (int sheet = 0; sheet < sheets; sheet++) {
    double top = format == OUT_PDF ? 0 : sheet * p.height;
    if (format != OUT_PDF) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_rectangle(cr, 0, top, p.width, p.height);
      cairo_fill(cr);
    }
    for (int k = 0; k < per_sheet; k++) {
      size_t i = static_cast<size_t>(sheet * per_sheet + k);
      if (i >= cassettes.size())
        break;
      double x, y;
      card_origin(s, k, &x, &y);
      cairo_save(cr);
      cairo_translate(cr, x, top + y);
      draw_marks(cr);
      draw_card(cr, cassettes[i], &(*misfits)[i]);
      cairo_restore(cr);
    }
    if (format == OUT_PDF)
      cairo_show_page(cr);
  }
}

bool failed(cairo_status_t status, std::string *error) {
  if (status == CAIRO_STATUS_SUCCESS)
    return false;
  *error = cairo_status_to_string(status);
  return true;
}

}  // namespace

bool render_cards(FILE *fp, out_format format, const paper &p,
                  const std::vector<cassette> &cassettes,
                  const std::string &title,
                  std::vector<std::vector<misfit>> *misfits,
                  std::string *error) {
  const double height = format == OUT_PDF
                            ? p.height
                            : p.height * sheet_count(p, cassettes.size());
  cairo_surface_t *surface = nullptr;
  double scale = 1;
  switch (format) {
    case OUT_PDF:
      surface = cairo_pdf_surface_create_for_stream(write_stream, fp, p.width,
                                                    height);
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                     title.c_str());
      cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                     "jcard");
      break;
    case OUT_SVG:
      surface = cairo_svg_surface_create_for_stream(write_stream, fp, p.width,
                                                    height);
      cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
      break;
    case OUT_PNG: {
      scale = PNG_DPI / POINTS_PER_INCH;
      // Whole dots, leaving out the rounding errors of the scale.
      double w = std::ceil(p.width * scale - 1e-6);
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
  cairo_scale(cr, scale, scale);
  draw_sheets(cr, format, p, cassettes, misfits);
  bool bad = failed(cairo_status(cr), error);
  cairo_destroy(cr);
  if (!bad && format == OUT_PNG)
    bad = failed(cairo_surface_write_to_png_stream(surface, write_stream, fp),
                 error);
  cairo_surface_finish(surface);
  if (!bad)
    bad = failed(cairo_surface_status(surface), error);
  cairo_surface_destroy(surface);
  return !bad;
}
