// new_layout, set_font, fit_text and their helpers.
#include "fit.h"

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "card.h"

// Turns off hinting of metrics and outlines and the rounding of glyph positions, so that widths
// and heights come out the same whatever the pixel grid of the surface;
// pango_layout_context_changed makes the layout take up the changed context before it is used.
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

// The logical height of all lines, turned from Pango units into points.
double layout_height(PangoLayout *layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.height) / PANGO_SCALE;
}

// Measures to the right edge of the logical rectangle, its x offset included, so a centred line's
// offset counts against the width of the box.
double layout_width(PangoLayout *layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return static_cast<double>(logical.x + logical.width) / PANGO_SCALE;
}

namespace {

// The width of the text from byte from to byte to, set on one line.
int run_width(PangoLayout *line, const char *text, int from, int to) {
  // line must be an unwrapped layout of the same text, so both positions lie on one line; when to
  // is the end of the text the right edge of the logical extents stands in for it, and abs keeps
  // right-to-left runs positive.
  PangoRectangle a, b;
  pango_layout_index_to_pos(line, from, &a);
  if (to < static_cast<int>(strlen(text))) {
    pango_layout_index_to_pos(line, to, &b);
  } else {
    PangoRectangle logical;
    pango_layout_get_extents(line, nullptr, &logical);
    b.x = logical.x + logical.width;
  }
  return std::abs(b.x - a.x);
}

bool blank_at(const char *p) {
  return g_unichar_isspace(g_utf8_get_char(p)) != 0;
}

// The first blank before a word that fits a line but was broken inside
// (its byte position); -1 when there is none.
int blank_before_broken_word(PangoLayout *layout) {
  // A line that starts neither at the text's ends nor at or after a blank begins inside a word.
  // For "Long Wordy" wrapped after "Long Wor", the second line starts at byte 8, the word spans
  // bytes 5 to 10, and if "Wordy" alone is no wider than the layout the answer is 4. The unwrapped
  // copy is made once, only when a word needs measuring.
  const char *text = pango_layout_get_text(layout);
  int width = pango_layout_get_width(layout);
  int found = -1;
  PangoLayout *line = nullptr;
  for (GSList *l = pango_layout_get_lines_readonly(layout);
       l != nullptr && found < 0; l = l->next) {
    int at = static_cast<PangoLayoutLine *>(l->data)->start_index;
    if (at == 0 || text[at] == '\0' || blank_at(text + at) ||
        blank_at(g_utf8_prev_char(text + at)))
      continue;
    int start = at, end = at;
    while (start > 0 && !blank_at(g_utf8_prev_char(text + start)))
      start = static_cast<int>(g_utf8_prev_char(text + start) - text);
    while (text[end] != '\0' && !blank_at(text + end))
      end = static_cast<int>(g_utf8_next_char(text + end) - text);
    // A word at the start of the text has no blank to break at.
    if (start == 0 || text[start - 1] != ' ')
      continue;
    if (line == nullptr) {
      line = pango_layout_copy(layout);
      pango_layout_set_width(line, -1);
      pango_layout_set_height(line, -1);
      pango_layout_set_ellipsize(line, PANGO_ELLIPSIZE_NONE);
    }
    if (run_width(line, text, start, end) <= width)
      found = start - 1;
  }
  if (line != nullptr)
    g_object_unref(line);
  return found;
}

}  // namespace

// A layout without a width never wraps, so there is nothing to move. At most 64 words are moved.
void keep_words(PangoLayout *layout) {
  if (pango_layout_get_width(layout) < 0)
    return;
  // Each pass moves one word whole onto the next line, by a line
  // separator in place of the blank before it.
  const char separator[] = "\u2028";
  const int seplen = static_cast<int>(strlen(separator));
  for (int pass = 0; pass < 64; pass++) {
    int blank = blank_before_broken_word(layout);
    if (blank < 0)
      return;
    std::string text = pango_layout_get_text(layout);
    // The one-byte space becomes a three-byte separator, so the attributes are copied and every
    // index after the blank is shifted by the difference before they are set again.
    text.replace(static_cast<size_t>(blank), 1, separator);
    PangoAttrList *attrs = pango_layout_get_attributes(layout);
    if (attrs != nullptr) {
      attrs = pango_attr_list_copy(attrs);
      pango_attr_list_update(attrs, blank, 1, seplen);
    }
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    if (attrs != nullptr) {
      pango_layout_set_attributes(layout, attrs);
      pango_attr_list_unref(attrs);
    }
  }
}

namespace {

// A small allowance, so that a text exactly as wide as its box is not
// taken for one that sticks out.
const double SLACK = 0.01;

// Resets height, ellipsis and wrap, which an earlier failed fit_text may have left on a reused
// layout.
void start_text(PangoLayout *layout, const std::string &text,
                const text_style &style, double w) {
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  pango_layout_set_alignment(layout, style.align);
  pango_layout_set_width(layout, static_cast<int>(w * PANGO_SCALE));
  pango_layout_set_height(layout, -1);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
}

// Tries sizes from max_size down in half points; with 11 and 9 that is 11, 10.5, 10, 9.5 and 9.
// Width is checked as well, since word wrap lets a word longer than w stick out.
bool shrink(PangoLayout *layout, const text_style &style, double w, double h,
            double smallest) {
  for (double size = style.max_size; size >= smallest; size -= 0.5) {
    set_font(layout, style, size);
    keep_words(layout);
    if (pango_layout_get_line_count(layout) <= style.max_lines &&
        layout_width(layout) <= w + SLACK && layout_height(layout) <= h + SLACK)
      return true;
  }
  return false;
}

}  // namespace

// Like fit_text, but stops at smallest with no fallback; on false the layout is left at the last
// size tried.
bool fit_text_above(PangoLayout *layout, const std::string &text,
                    const text_style &style, double w, double h,
                    double smallest) {
  start_text(layout, text, style, w);
  return shrink(layout, style, w, h, smallest);
}

// When no size fits, the smallest one is used and breaks inside words are allowed, with keep_words
// moving whole every word that fits a line; the line limit and width are no longer checked. If it
// is still too tall, it is cut to h and ends in an ellipsis, and false tells the caller to record
// a misfit.
bool fit_text(PangoLayout *layout, const std::string &text,
              const text_style &style, double w, double h) {
  start_text(layout, text, style, w);
  if (shrink(layout, style, w, h, MIN_TYPE_SIZE))
    return true;
  set_font(layout, style, MIN_TYPE_SIZE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  keep_words(layout);
  if (layout_height(layout) <= h + SLACK)
    return true;
  pango_layout_set_height(layout, static_cast<int>(h * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  return false;
}

// Gives the code point of the first character shown as an unknown glyph, or 0. Runs are null at
// line ends, and continue in the do-while goes straight to its condition. log_clusters holds byte
// offsets within the item, so the item's offset is added to reach the text.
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

// The layout's top left goes at (x, y), the current point that pango_cairo_show_layout draws from.
void draw_layout(cairo_t *cr, PangoLayout *layout, double x, double y) {
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}
