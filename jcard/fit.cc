// new_layout, set_font, fit_text and their helpers.
#include "fit.h"

#include "card.h"

PangoLayout *new_layout(cairo_t *cr) {
  PangoLayout *layout = pango_cairo_create_layout(cr);
  PangoContext *context = pango_layout_get_context(layout);
  cairo_font_options_t *options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, FALSE);
  pango_layout_context_changed(layout);
  return layout;
}

void set_font(PangoLayout *layout, const text_style &style, double size) {
  PangoFontDescription *desc = pango_font_description_new();
  pango_font_description_set_family(desc, style.family);
  pango_font_description_set_weight(desc, style.weight);
  // Absolute sizes are in the units of the drawing, which are points.
  pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
}

double layout_height(PangoLayout *layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.height) / PANGO_SCALE;
}

double layout_width(PangoLayout *layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.x + logical.width) / PANGO_SCALE;
}

namespace {

// A small allowance, so that a text exactly as wide as its box is not
// taken for one that sticks out.
const double SLACK = 0.01;

void start_text(PangoLayout *layout, const std::string &text,
                const text_style &style, double w) {
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  pango_layout_set_alignment(layout, style.align);
  pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
  pango_layout_set_height(layout, -1);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
}

bool shrink(PangoLayout *layout, const text_style &style, double w, double h,
            double smallest) {
  for (double size = style.max_size; size >= smallest; size -= 0.5) {
    set_font(layout, style, size);
    if (pango_layout_get_line_count(layout) <= style.max_lines &&
        layout_width(layout) <= w + SLACK && layout_height(layout) <= h + SLACK)
      return true;
  }
  return false;
}

}  // namespace

bool fit_text_above(PangoLayout *layout, const std::string &text,
                    const text_style &style, double w, double h,
                    double smallest) {
  start_text(layout, text, style, w);
  return shrink(layout, style, w, h, smallest);
}

bool fit_text(PangoLayout *layout, const std::string &text,
              const text_style &style, double w, double h) {
  start_text(layout, text, style, w);
  if (shrink(layout, style, w, h, MIN_TYPE_SIZE))
    return true;
  set_font(layout, style, MIN_TYPE_SIZE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  if (layout_height(layout) <= h + SLACK)
    return true;
  pango_layout_set_height(layout, static_cast<int>(h * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  return false;
}

uint32_t unknown_glyph(PangoLayout *layout) {
  if (pango_layout_get_unknown_glyphs_count(layout) == 0)
    return 0;
  const char *text = pango_layout_get_text(layout);
  uint32_t found = 0;
  PangoLayoutIter *iter = pango_layout_get_iter(layout);
  do {
    PangoLayoutRun *run = pango_layout_iter_get_run_readonly(iter);
    if (run == nullptr)
      continue;
    for (int g = 0; g < run->glyphs->num_glyphs && found == 0; g++) {
      PangoGlyph glyph = run->glyphs->glyphs[g].glyph;
      if ((glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 ||
          glyph == PANGO_GLYPH_INVALID_INPUT)
        continue;
      found = g_utf8_get_char(text + run->item->offset +
                              run->glyphs->log_clusters[g]);
    }
  } while (found == 0 && pango_layout_iter_next_run(iter));
  pango_layout_iter_free(iter);
  return found;
}

void draw_layout(cairo_t *cr, PangoLayout *layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}
