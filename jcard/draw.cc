// draw_card and the panels it is made of.
#include "draw.h"

#include <cmath>

#include "card.h"
#include "fit.h"
#include "times.h"

namespace {

const char *const SANS = "DejaVu Sans";
const char *const SERIF = "DejaVu Serif";

// Margins inside the wide panels, and along and across the narrow ones.
const double PANEL_MARGIN = 12.0;
const double ALONG_MARGIN = 12.0;
const double ACROSS_MARGIN = 5.0;

struct box {
  double x, y, w, h;
};

// Sets shown (the label text t, or a text made from it) in b and draws it;
// valign places it in the height of b, from 0 (top) to 1 (bottom).
void put_text(cairo_t *cr, const label_text &t, const std::string &shown,
              const char *what, const text_style &style, const box &b,
              double valign, PangoAttrList *attrs,
              std::vector<misfit> *misfits) {
  PangoLayout *layout = new_layout(cr);
  if (attrs != nullptr)
    pango_layout_set_attributes(layout, attrs);
  if (!fit_text(layout, shown, style, b.w, b.h))
    misfits->push_back({t.line, what, shown});
  draw_layout(cr, layout, b.x, b.y + (b.h - layout_height(layout)) * valign);
  g_object_unref(layout);
}

void draw_front(cairo_t *cr, const cassette &c, std::vector<misfit> *misfits) {
  const double x = FRONT_X + PANEL_MARGIN;
  const double w = FRONT_WIDTH - 2 * PANEL_MARGIN;
  const bool own_large = !c.large.text.empty();
  const label_text &big = own_large ? c.large : c.title;
  const text_style large_style = {SERIF, PANGO_WEIGHT_BOLD, 28, 3,
                                  PANGO_ALIGN_CENTER};
  const text_style artist_style = {SANS, PANGO_WEIGHT_BOLD, 14, 2,
                                   PANGO_ALIGN_CENTER};
  const text_style title_style = {SERIF, PANGO_WEIGHT_NORMAL, 12, 2,
                                  PANGO_ALIGN_CENTER};
  if (!big.text.empty())
    put_text(cr, big, big.text,
             own_large ? "the title for the large label" : "the title",
             large_style, {x, 24, w, 150}, 0.5, nullptr, misfits);

  cairo_set_line_width(cr, 0.6);
  cairo_move_to(cr, FRONT_X + FRONT_WIDTH / 2 - 18, 188);
  cairo_line_to(cr, FRONT_X + FRONT_WIDTH / 2 + 18, 188);
  cairo_stroke(cr);

  // The title goes under the artist unless it is already the large one.
  const bool small_title = own_large && !c.title.text.empty() &&
                           c.title.text != c.large.text;
  if (!c.artist.text.empty())
    put_text(cr, c.artist, c.artist.text, "the artist", artist_style,
             {x, 198, w, small_title ? 38.0 : 78.0}, 0, nullptr, misfits);
  if (small_title)
    put_text(cr, c.title, c.title.text, "the title", title_style,
             {x, 240, w, CARD_HEIGHT - PANEL_MARGIN - 240}, 0, nullptr,
             misfits);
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
  const text_style one_style = {SANS, PANGO_WEIGHT_NORMAL, 11, 1,
                                PANGO_ALIGN_CENTER};
  const text_style two_style = {SANS, PANGO_WEIGHT_NORMAL, 10, 2,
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
  const text_style style = {SANS, PANGO_WEIGHT_NORMAL, 8, lines,
                            PANGO_ALIGN_CENTER};
  cairo_save(cr);
  turn_down(cr, FLAP_X + FLAP_WIDTH);
  put_text(cr, c.type, facts, "the recording facts", style,
           {ALONG_MARGIN, ACROSS_MARGIN, CARD_HEIGHT - 2 * ALONG_MARGIN,
            FLAP_WIDTH - 2 * ACROSS_MARGIN},
           0.5, nullptr, misfits);
  cairo_restore(cr);
}

// One line of the cut lists: a side's heading (cut -1) or one of its cuts.
struct list_row {
  int side;
  int cut;
};

const char *const SIDE_NAME[2] = {"A", "B"};

// How the cut lists are set: the type size, the columns, and whether a
// long name wraps or is cut short with an ellipsis.
struct list_setting {
  double size;
  int columns;
  bool wrap;
};

// Lays the rows out on the inside panel and, when draw is set, draws them;
// names cut short are then added to misfits.  Returns how many rows, from
// the first, found a place.
//
// A cut is its number, its name and, at the right edge of the column, its
// time.  A name that wraps takes the whole width left of the time's column
// on all its lines; the time goes at the end of its last line, or under it
// when the line leaves no room.
size_t lay_out_list(cairo_t *cr, const cassette &c,
                    const std::vector<list_row> &rows, const list_setting &ls,
                    bool draw, std::vector<misfit> *misfits) {
  const text_style plain = {SANS, PANGO_WEIGHT_NORMAL, ls.size, 1,
                            PANGO_ALIGN_LEFT};
  const text_style bold = {SANS, PANGO_WEIGHT_BOLD, ls.size, 1,
                           PANGO_ALIGN_LEFT};
  const double x0 = INSIDE_X + PANEL_MARGIN;
  const double y0 = PANEL_MARGIN;
  const double width = INSIDE_WIDTH - 2 * PANEL_MARGIN;
  const double height = CARD_HEIGHT - 2 * PANEL_MARGIN;
  const double col_gap = ls.size * 1.5;
  const double col_w = (width - (ls.columns - 1) * col_gap) / ls.columns;
  const double gap = ls.size * 0.6;
  const double side_gap = ls.size * 0.9;
  const double rule_gap = ls.size * 0.3;

  PangoLayout *number = new_layout(cr);
  PangoLayout *name = new_layout(cr);
  PangoLayout *time = new_layout(cr);
  set_font(number, plain, ls.size);
  set_font(name, plain, ls.size);
  set_font(time, plain, ls.size);
  size_t most = std::max(c.side[0].size(), c.side[1].size());
  std::string widest = std::string(std::to_string(most).size(), '0') + ".";
  pango_layout_set_text(number, widest.c_str(), -1);
  const double num_w = layout_width(number);
  const double line_h = layout_height(number);
  const double name_x = num_w + gap;
  const double name_w = col_w - name_x;

  // Sets the name and time of a cut; returns its height and where the
  // time goes below the row's top.
  auto set_cut = [&](const label_cut &cut, double *time_y) {
    double time_w = 0;
    pango_layout_set_text(time, cut.has_time ? str_time(cut.sec) : "", -1);
    if (cut.has_time)
      time_w = layout_width(time) + gap;
    pango_layout_set_text(name, cut.name.text.c_str(), -1);
    if (!ls.wrap) {
      pango_layout_set_width(name,
                             static_cast<int>((name_w - time_w) * PANGO_SCALE));
      pango_layout_set_ellipsize(name, PANGO_ELLIPSIZE_END);
      pango_layout_set_height(name, -1);
      *time_y = 0;
      return line_h;
    }
    pango_layout_set_width(name, static_cast<int>(name_w * PANGO_SCALE));
    pango_layout_set_wrap(name, PANGO_WRAP_WORD_CHAR);
    int lines = pango_layout_get_line_count(name);
    PangoRectangle last;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(name, lines - 1),
                                  nullptr, &last);
    double h = std::max(line_h, layout_height(name));
    double last_w = static_cast<double>(last.x + last.width) / PANGO_SCALE;
    *time_y = h - line_h;
    if (cut.has_time && last_w + time_w > name_w) {
      *time_y = h;
      h += line_h;
    }
    return h;
  };
  auto row_height = [&](const list_row &r) {
    double time_y;
    if (r.cut < 0)
      return line_h + 2 * rule_gap;
    return set_cut(c.side[r.side][static_cast<size_t>(r.cut)], &time_y);
  };

  int col = 0;
  double y = 0;
  size_t placed = 0;
  for (; placed < rows.size(); placed++) {
    const list_row &r = rows[placed];
    double h = row_height(r);
    double before = (r.cut < 0 && y > 0) ? side_gap : 0;
    // A heading stays with the first cut under it.
    double keep = h;
    if (r.cut < 0 && placed + 1 < rows.size())
      keep += row_height(rows[placed + 1]);
    if (y + before + keep > height) {
      if (++col == ls.columns || keep > height)
        break;
      y = 0;
      before = 0;
    }
    y += before;
    if (draw) {
      double x = x0 + col * (col_w + col_gap);
      double top = y0 + y;
      if (r.cut < 0) {
        std::string head = std::string("Side ") + SIDE_NAME[r.side];
        set_font(time, bold, ls.size);
        pango_layout_set_text(time, head.c_str(), -1);
        draw_layout(cr, time, x, top);
        pango_layout_set_text(time, str_time(side_total(c.side[r.side])), -1);
        draw_layout(cr, time, x + col_w - layout_width(time), top);
        set_font(time, plain, ls.size);
        cairo_set_line_width(cr, 0.5);
        cairo_move_to(cr, x, top + line_h + rule_gap);
        cairo_line_to(cr, x + col_w, top + line_h + rule_gap);
        cairo_stroke(cr);
      } else {
        const label_cut &cut = c.side[r.side][static_cast<size_t>(r.cut)];
        double time_y;
        set_cut(cut, &time_y);
        std::string num = std::to_string(r.cut + 1) + ".";
        pango_layout_set_text(number, num.c_str(), -1);
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        draw_layout(cr, number, x + num_w - layout_width(number), top);
        cairo_set_source_rgb(cr, 0, 0, 0);
        draw_layout(cr, name, x + name_x, top);
        draw_layout(cr, time, x + col_w - layout_width(time), top + time_y);
        if (pango_layout_is_ellipsized(name))
          misfits->push_back({cut.name.line,
                              "the name of cut " + std::to_string(r.cut + 1) +
                                  " of side " + SIDE_NAME[r.side],
                              cut.name.text});
      }
    }
    y += h;
  }
  g_object_unref(number);
  g_object_unref(name);
  g_object_unref(time);
  return placed;
}

// The cut lists: one column at the largest size that holds them all, else
// two; at the smallest size in two columns, long names are cut short
// rather than leave cuts out, and only what even that cannot hold is left
// off.  Both are reported.
void draw_inside(cairo_t *cr, const cassette &c, std::vector<misfit> *misfits) {
  std::vector<list_row> rows;
  for (int s = 0; s < 2; s++) {
    if (c.side[s].empty())
      continue;
    rows.push_back({s, -1});
    for (size_t i = 0; i < c.side[s].size(); i++)
      rows.push_back({s, static_cast<int>(i)});
  }
  struct choice {
    int columns;
    double max_size, min_size;
  };
  const choice choices[] = {{1, 9, 7}, {2, 8, MIN_TYPE_SIZE}};
  for (const choice &ch : choices)
    for (double size = ch.max_size; size >= ch.min_size; size -= 0.5) {
      list_setting ls = {size, ch.columns, true};
      if (lay_out_list(cr, c, rows, ls, false, misfits) == rows.size()) {
        lay_out_list(cr, c, rows, ls, true, misfits);
        return;
      }
    }
  list_setting last = {MIN_TYPE_SIZE, 2, false};
  size_t placed = lay_out_list(cr, c, rows, last, true, misfits);
  for (size_t i = placed; i < rows.size(); i++) {
    if (rows[i].cut < 0)
      continue;
    const label_cut &cut =
        c.side[rows[i].side][static_cast<size_t>(rows[i].cut)];
    std::string what = "cut " + std::to_string(rows[i].cut + 1) +
                       " of side " + SIDE_NAME[rows[i].side];
    misfits->push_back({cut.name.line, what, cut.name.text});
  }
}

}  // namespace

void draw_card(cairo_t *cr, const cassette &c, std::vector<misfit> *misfits) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  draw_flap(cr, c, misfits);
  draw_spine(cr, c, misfits);
  draw_front(cr, c, misfits);
  draw_inside(cr, c, misfits);
  cairo_restore(cr);
}
