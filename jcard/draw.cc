// draw_card and the panels it is made of.
#include "draw.h"

#include <algorithm>
#include <cmath>

#include "card.h"
#include "cover.h"
#include "cut_list.h"
#include "fit.h"

namespace {

// Margins inside the wide panels, and along and across the narrow ones.
const double PANEL_MARGIN = 12.0;
const double INSIDE_MARGIN = 10.0;
const double ALONG_MARGIN = 12.0;
const double ACROSS_MARGIN = 5.0;

// The front, from the top: the large title centred in its band, a short
// rule, then the artist and the title one under the other.
const double LARGE_TOP = 24.0;
const double LARGE_HEIGHT = 150.0;
const double RULE_Y = 188.0;
const double ARTIST_TOP = 198.0;

// Sets shown (the label text t, or a text made from it) in b and draws it;
// valign places it in the height of b, from 0 (top) to 1 (bottom).
// Returns the height it takes.
double put_text(cairo_t *cr, const label_text &t, const std::string &shown,
                const char *what, const text_style &style, const box &b,
                double valign, PangoAttrList *attrs,
                std::vector<misfit> *misfits) {
  PangoLayout *layout = new_layout(cr);
  if (attrs != nullptr)
    pango_layout_set_attributes(layout, attrs);
  if (!fit_text(layout, shown, style, b.w, b.h))
    misfits->push_back({t.line, what, shown});
  double h = layout_height(layout);
  draw_layout(cr, layout, b.x, b.y + (b.h - h) * valign);
  g_object_unref(layout);
  return h;
}

// The covers in their grid at the top of the front, the last row centred;
// returns the height they take.
double draw_covers(cairo_t *cr, const card_covers &pics) {
  size_t n = pics.pictures.size();
  int columns = cover_columns(n);
  double size = cover_size(n);
  double step = size + COVER_GAP;
  size_t rows = (n + columns - 1) / columns;
  for (size_t i = 0; i < n; i++) {
    size_t row = i / columns, col = i % columns;
    size_t in_row = row + 1 < rows ? columns : n - row * columns;
    double x = FRONT_X + (FRONT_WIDTH - (in_row * step - COVER_GAP)) / 2 +
               col * step;
    double y = COVER_TOP + row * step;
    cairo_surface_t *surface = pics.pictures[i];
    double px = cairo_image_surface_get_width(surface);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / px, size / px);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, px, px);
    cairo_fill(cr);
    cairo_restore(cr);
    // A hairline keeps a pale cover from fading into the card.
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_set_line_width(cr, 0.3);
    cairo_rectangle(cr, x, y, size, size);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
  }
  return rows * step - COVER_GAP;
}

// The front under its covers: the large title, a short rule, the artist
// and the title, one under the other in what room the covers leave.
void draw_front_under(cairo_t *cr, const cassette &c, double top,
                      std::vector<misfit> *misfits) {
  const double x = FRONT_X + PANEL_MARGIN;
  const double w = FRONT_WIDTH - 2 * PANEL_MARGIN;
  const double bottom = CARD_HEIGHT - PANEL_MARGIN;
  const bool own_large = !c.large.text.empty();
  const label_text &big = own_large ? c.large : c.title;
  const double room = bottom - top;
  const text_style large_style = {FONT_SERIF, PANGO_WEIGHT_BOLD,
                                  room > 140 ? 24.0 : 17.0, 2,
                                  PANGO_ALIGN_CENTER};
  const text_style artist_style = {FONT_SANS, PANGO_WEIGHT_BOLD, 11, 2,
                                   PANGO_ALIGN_CENTER};
  const text_style title_style = {FONT_SERIF, PANGO_WEIGHT_NORMAL, 10, 2,
                                  PANGO_ALIGN_CENTER};
  double y = top;
  if (!big.text.empty())
    y += put_text(cr, big, big.text,
                  own_large ? "the title for the large label" : "the title",
                  large_style, {x, y, w, room * 0.5}, 0, nullptr, misfits) +
         5;
  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, FRONT_X + FRONT_WIDTH / 2 - 18, y);
  cairo_line_to(cr, FRONT_X + FRONT_WIDTH / 2 + 18, y);
  cairo_stroke(cr);
  y += 6;
  const bool small_title = own_large && !c.title.text.empty() &&
                           c.title.text != c.large.text;
  if (!c.artist.text.empty())
    y += put_text(cr, c.artist, c.artist.text, "the artist", artist_style,
                  {x, y, w, std::max(0.0, (bottom - y) * (small_title ? 0.5 : 1))},
                  0, nullptr, misfits) +
         3;
  if (small_title)
    put_text(cr, c.title, c.title.text, "the title", title_style,
             {x, y, w, std::max(0.0, bottom - y)}, 0, nullptr, misfits);
}

void draw_front(cairo_t *cr, const cassette &c, const card_covers &pics,
                std::vector<misfit> *misfits) {
  if (!pics.pictures.empty()) {
    double h = draw_covers(cr, pics);
    draw_front_under(cr, c, COVER_TOP + h + 10, misfits);
    return;
  }
  const double x = FRONT_X + PANEL_MARGIN;
  const double w = FRONT_WIDTH - 2 * PANEL_MARGIN;
  const bool own_large = !c.large.text.empty();
  const label_text &big = own_large ? c.large : c.title;
  const text_style large_style = {FONT_SERIF, PANGO_WEIGHT_BOLD, 28, 3,
                                  PANGO_ALIGN_CENTER};
  const text_style artist_style = {FONT_SANS, PANGO_WEIGHT_BOLD, 14, 2,
                                   PANGO_ALIGN_CENTER};
  const text_style title_style = {FONT_SERIF, PANGO_WEIGHT_NORMAL, 12, 2,
                                  PANGO_ALIGN_CENTER};
  if (!big.text.empty())
    put_text(cr, big, big.text,
             own_large ? "the title for the large label" : "the title",
             large_style, {x, LARGE_TOP, w, LARGE_HEIGHT}, 0.5, nullptr, misfits);

  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, FRONT_X + FRONT_WIDTH / 2 - 18, RULE_Y);
  cairo_line_to(cr, FRONT_X + FRONT_WIDTH / 2 + 18, RULE_Y);
  cairo_stroke(cr);

  // The title goes under the artist unless it is already the large one.
  const bool small_title = own_large && !c.title.text.empty() &&
                           c.title.text != c.large.text;
  double y = ARTIST_TOP;
  if (!c.artist.text.empty())
    y += put_text(cr, c.artist, c.artist.text, "the artist", artist_style,
                  {x, y, w, small_title ? 38.0 : 78.0}, 0, nullptr, misfits) +
         4;
  if (small_title)
    put_text(cr, c.title, c.title.text, "the title", title_style,
             {x, y, w, CARD_HEIGHT - PANEL_MARGIN - y}, 0, nullptr, misfits);
}

// Turns cr so that text runs down the narrow panel whose right edge is at
// right: x along the panel from its top, y across it from its right edge.
void turn_down(cairo_t *cr, double right) {
  cairo_translate(cr, right, 0);
  cairo_rotate(cr, M_PI / 2);
}

// Artist and title on one line if they fit at a readable size, else the
// artist over the title.
void draw_spine(cairo_t *cr, const cassette &c, std::vector<misfit> *misfits) {
  const bool both = !c.artist.text.empty() && !c.title.text.empty();
  const std::string one_line =
      both ? c.artist.text + "  \u2022  " + c.title.text
           : c.artist.text + c.title.text;
  if (one_line.empty())
    return;
  const text_style one_style = {FONT_SANS, PANGO_WEIGHT_NORMAL, 11, 1,
                                PANGO_ALIGN_CENTER};
  const text_style two_style = {FONT_SANS, PANGO_WEIGHT_NORMAL, 10, 2,
                                PANGO_ALIGN_CENTER};
  const box b = {ALONG_MARGIN, ACROSS_MARGIN, CARD_HEIGHT - 2 * ALONG_MARGIN,
                 SPINE_WIDTH - 2 * ACROSS_MARGIN};
  PangoAttrList *attrs = pango_attr_list_new();
  PangoAttribute *bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
  bold->start_index = 0;
  bold->end_index = static_cast<guint>(c.artist.text.size());
  pango_attr_list_insert(attrs, bold);
  cairo_save(cr);
  turn_down(cr, SPINE_X + SPINE_WIDTH);
  PangoLayout *layout = new_layout(cr);
  pango_layout_set_attributes(layout, attrs);
  if (!both || !fit_text_above(layout, one_line, one_style, b.w, b.h, 9)) {
    const std::string text =
        both ? c.artist.text + "\n" + c.title.text : one_line;
    if (!fit_text(layout, text, both ? two_style : one_style, b.w, b.h))
      misfits->push_back({c.artist.text.empty() ? c.title.line : c.artist.line,
                          both ? "the artist and title on the spine"
                               : c.artist.text.empty() ? "the title on the spine"
                                                       : "the artist on the spine",
                          one_line});
  }
  draw_layout(cr, layout, b.x, b.y + (b.h - layout_height(layout)) / 2);
  g_object_unref(layout);
  cairo_restore(cr);
  pango_attr_list_unref(attrs);
}

// Joins the non-empty texts of parts with sep.
std::string joined(std::initializer_list<std::string> parts, const char *sep) {
  std::string out;
  for (const std::string &p : parts) {
    if (p.empty())
      continue;
    if (!out.empty())
      out += sep;
    out += p;
  }
  return out;
}

std::string captioned(const char *caption, const label_text &t) {
  return t.text.empty() ? std::string() : caption + t.text;
}

void draw_flap(cairo_t *cr, const cassette &c, std::vector<misfit> *misfits) {
  std::string facts = joined({c.type.text, c.date.text}, " \u00b7 ");
  int lines = 1;
  if (c.concert) {
    std::string from = joined({captioned("Source: ", c.source),
                               captioned("Generation: ", c.generation)},
                              " \u00b7 ");
    if (!from.empty()) {
      facts += "\n" + from;
      lines++;
    }
  }
  if (!c.noise.text.empty()) {
    facts += "\nNoise reduction: " + c.noise.text;
    lines++;
  }
  const text_style style = {FONT_SANS, PANGO_WEIGHT_NORMAL, 8, lines,
                            PANGO_ALIGN_CENTER};
  cairo_save(cr);
  turn_down(cr, FLAP_X + FLAP_WIDTH);
  put_text(cr, c.type, facts, "the recording facts", style,
           {ALONG_MARGIN, ACROSS_MARGIN, CARD_HEIGHT - 2 * ALONG_MARGIN,
            FLAP_WIDTH - 2 * ACROSS_MARGIN},
           0.5, nullptr, misfits);
  cairo_restore(cr);
}

// The boxes the cut lists flow through: the inside panel, then the
// extension.
std::vector<box> list_panels(bool extended) {
  std::vector<box> panels = {{INSIDE_X + INSIDE_MARGIN, PANEL_MARGIN,
                              INSIDE_WIDTH - 2 * INSIDE_MARGIN,
                              CARD_HEIGHT - 2 * PANEL_MARGIN}};
  if (extended)
    panels.push_back({EXTENSION_X + INSIDE_MARGIN, PANEL_MARGIN,
                      EXTENSION_WIDTH - 2 * INSIDE_MARGIN,
                      CARD_HEIGHT - 2 * PANEL_MARGIN});
  return panels;
}

}  // namespace

bool card_extended(cairo_t *cr, const cassette &c, extension_mode mode) {
  if (mode != EXTEND_AUTO)
    return mode == EXTEND_ALWAYS;
  return !cut_lists_fit(cr, c, list_panels(false));
}

void draw_card(cairo_t *cr, const cassette &c, bool extended,
               const card_covers &pics, std::vector<misfit> *misfits) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  draw_flap(cr, c, misfits);
  draw_spine(cr, c, misfits);
  draw_front(cr, c, pics, misfits);
  draw_cut_lists(cr, c, list_panels(extended), misfits);
  cairo_restore(cr);
}
