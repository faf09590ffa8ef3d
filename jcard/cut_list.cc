// cut_lists_fit, draw_cut_lists: measuring the rows of the lists, flowing
// them into columns and drawing them.
#include "cut_list.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "card.h"
#include "times.h"

namespace {

const char *const SIDE_NAME[2] = {"A", "B"};

// The lines a name that cannot be whole is given when there is room for
// more than one.
const int SHORT_LINES = 2;

// Columns on one panel before the type goes below the smallest size; past
// three a name has no room left.
const int MOST_COLUMNS = 3;

// Lists that do not fit the extended card whole in the regular face are
// set in the condensed one at the smallest size, the lines drawn closer
// in steps of LINE_STEP of the face's own line height down to
// TIGHTEST_LINE, which still keeps the lines apart; such lists come this
// much nearer the top and bottom edges of the card.
const double LINE_STEP = 0.05;
const double TIGHTEST_LINE = 0.75;
const double TIGHT_REACH = 4.0;

// One row of the lists: a side's heading (cut -1) or one of its cuts.
struct list_row {
  int side;
  int cut;
};

// The measures of the lists at one type size, and their columns: on each
// panel one, two or three, as wide as the panel allows.
struct list_frame {
  const char *family;
  double size;
  double col_gap;
  double line_h;            // one line of text
  double overhang;          // the face's own line height less line_h
  double spacing;           // Pango's factor for line_h, 0 for its own
  double num_w, name_x;     // the numbers' column and where names begin
  double time_room;         // the times' column, with its gap
  double side_gap;          // above the heading of side B
  double rule_gap;          // above and below the rule under a heading
  double col_w[MOST_COLUMNS], name_w[MOST_COLUMNS];  // by columns a panel
  struct column {
    double x, y;
    int kind;               // columns on its panel, less one
  };
  std::vector<column> cols;
  double height;            // of every column
};

text_style plain_style(const char *family, double size) {
  return {family, PANGO_WEIGHT_NORMAL, size, 1, PANGO_ALIGN_LEFT};
}

text_style bold_style(const char *family, double size) {
  return {family, PANGO_WEIGHT_BOLD, size, 1, PANGO_ALIGN_LEFT};
}

double text_width(PangoLayout *layout, const char *text) {
  pango_layout_set_text(layout, text, -1);
  return layout_width(layout);
}

// The frame in family at size with per_panel[p] columns on panel p, the
// lines pitch times the face's own line height apart.
list_frame frame_for(PangoLayout *probe, const cassette &c,
                     const char *family, double size, double pitch,
                     const std::vector<int> &per_panel,
                     const std::vector<box> &panels) {
  list_frame f;
  f.family = family;
  f.size = size;
  f.col_gap = size * 1.2;
  f.side_gap = size * 0.9;
  f.rule_gap = size * 0.3;
  set_font(probe, plain_style(family, size), size);
  size_t most = std::max(c.side[0].size(), c.side[1].size());
  std::string widest = std::string(std::to_string(most).size(), '0') + ".";
  f.num_w = text_width(probe, widest.c_str());
  f.line_h = layout_height(probe);
  f.overhang = 0;
  f.spacing = 0;
  if (pitch < 1) {
    // Pango spaces lines by a factor of the face's line height, which two
    // lines show.
    double one = f.line_h;
    pango_layout_set_width(probe, -1);
    pango_layout_set_line_spacing(probe, 0);
    pango_layout_set_text(probe, "0\n0", -1);
    double own = layout_height(probe) - one;
    f.line_h = one * pitch;
    f.overhang = one - f.line_h;
    f.spacing = f.line_h / own;
  }
  f.name_x = f.num_w + size * 0.4;
  double time_w = 0;
  for (const std::vector<label_cut> &side : c.side)
    for (const label_cut &cut : side)
      if (cut.has_time)
        time_w = std::max(time_w, text_width(probe, str_time(cut.sec)));
  f.time_room = time_w > 0 ? time_w + size * 0.8 : 0;
  for (int k = 0; k < MOST_COLUMNS; k++) {
    f.col_w[k] = (panels[0].w - k * f.col_gap) / (k + 1);
    f.name_w[k] = f.col_w[k] - f.name_x - f.time_room;
  }
  for (size_t p = 0; p < panels.size(); p++)
    for (int k = 0; k < per_panel[p]; k++)
      f.cols.push_back({panels[p].x + k * (f.col_w[per_panel[p] - 1] + f.col_gap),
                        panels[p].y, per_panel[p] - 1});
  f.height = panels[0].h;
  return f;
}

// Sets a cut's name in layout, wrapped within a column of the given kind;
// with lines above 0 it takes at most that many lines and ends in an
// ellipsis when longer.
void set_name(PangoLayout *layout, const label_cut &cut, const list_frame &f,
              int kind, int lines) {
  set_font(layout, plain_style(f.family, f.size), f.size);
  pango_layout_set_line_spacing(layout, static_cast<float>(f.spacing));
  pango_layout_set_text(layout, cut.name.text.c_str(), -1);
  pango_layout_set_width(layout,
                         static_cast<int>(f.name_w[kind] * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_height(layout, lines > 0 ? -lines : -1);
  pango_layout_set_ellipsize(
      layout, lines > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

double heading_height(const list_frame &f) {
  return f.line_h + 2 * f.rule_gap;
}

struct placement {
  int col;
  double y;
};

const label_cut &cut_of(const cassette &c, const list_row &r) {
  return c.side[r.side][static_cast<size_t>(r.cut)];
}

// The rows of the lists and what each name needs in a column of each
// kind: its lines when wrapped freely, and its height so and on
// SHORT_LINES.
struct list_rows {
  std::vector<list_row> rows;
  std::vector<int> needed[MOST_COLUMNS];
  std::vector<double> whole[MOST_COLUMNS], two[MOST_COLUMNS];
};

void measure(PangoLayout *probe, const cassette &c, const list_frame &f,
             list_rows *r) {
  size_t n = r->rows.size();
  for (int k = 0; k < MOST_COLUMNS; k++) {
    r->needed[k].assign(n, 1);
    r->whole[k].assign(n, heading_height(f));
    r->two[k].assign(n, heading_height(f));
  }
  bool used[MOST_COLUMNS] = {false, false, false};
  for (const list_frame::column &col : f.cols)
    used[col.kind] = true;
  for (size_t i = 0; i < n; i++) {
    if (r->rows[i].cut < 0)
      continue;
    const label_cut &cut = cut_of(c, r->rows[i]);
    for (int k = 0; k < MOST_COLUMNS; k++) {
      if (!used[k])
        continue;
      set_name(probe, cut, f, k, 0);
      r->needed[k][i] = pango_layout_get_line_count(probe);
      r->whole[k][i] = std::max(f.line_h, layout_height(probe) - f.overhang);
      set_name(probe, cut, f, k, SHORT_LINES);
      r->two[k][i] = std::max(f.line_h, layout_height(probe) - f.overhang);
    }
  }
}

// The lists as they are to be drawn: their frame, how many lines each
// name may take (0: as many as it needs) and where each row goes.
struct list_plan {
  list_frame frame;
  std::vector<int> lines;
  std::vector<placement> where;
};

double row_height(const list_rows &r, const list_plan &plan, size_t i,
                  int kind) {
  if (r.rows[i].cut < 0)
    return heading_height(plan.frame);
  switch (plan.lines[i]) {
    case 0:
      return r.whole[kind][i];
    case 1:
      return plan.frame.line_h;
    default:
      return r.two[kind][i];
  }
}

// Flows the rows, each as high as plan gives it in its column, into the
// columns, a heading never last in its column; fills plan.where.  Returns
// whether every row found a place.
bool flow(const list_rows &r, list_plan *plan) {
  const list_frame &f = plan->frame;
  plan->where.clear();
  size_t col = 0;
  double y = 0;
  for (size_t i = 0; i < r.rows.size(); i++) {
    int kind = f.cols[col].kind;
    double before = (r.rows[i].cut < 0 && y > 0) ? f.side_gap : 0;
    double keep = row_height(r, *plan, i, kind);
    if (r.rows[i].cut < 0 && i + 1 < r.rows.size())
      keep += row_height(r, *plan, i + 1, kind);
    if (y + before + keep > f.height) {
      if (++col == f.cols.size())
        return false;
      kind = f.cols[col].kind;
      keep = row_height(r, *plan, i, kind);
      if (r.rows[i].cut < 0 && i + 1 < r.rows.size())
        keep += row_height(r, *plan, i + 1, kind);
      if (keep > f.height)
        return false;
      y = 0;
      before = 0;
    }
    plan->where.push_back({static_cast<int>(col), y + before});
    y += before + row_height(r, *plan, i, kind);
  }
  return true;
}

list_rows rows_of(const cassette &c) {
  list_rows r;
  for (int s = 0; s < 2; s++) {
    if (c.side[s].empty())
      continue;
    r.rows.push_back({s, -1});
    for (size_t i = 0; i < c.side[s].size(); i++)
      r.rows.push_back({s, static_cast<int>(i)});
  }
  return r;
}

// The list panels of the condensed lists.
std::vector<box> taller(const std::vector<box> &panels) {
  std::vector<box> tall = panels;
  for (box &b : tall) {
    b.y -= TIGHT_REACH;
    b.h += 2 * TIGHT_REACH;
  }
  return tall;
}

// The steps from the face's own line height down to TIGHTEST_LINE.
int pitch_steps() {
  return static_cast<int>(std::lround((1 - TIGHTEST_LINE) / LINE_STEP));
}

// The largest size at which every name is whole: one column a panel while
// the type stays large enough to read easily, then two; a slightly smaller
// size is taken before a name wraps.  On the extended card the inside
// panel keeps one column longest, and when even two columns a panel do not
// hold the lists at the smallest size, the condensed face does, its lines
// drawn closer only as far as they must.
bool plan_whole(PangoLayout *probe, const cassette &c,
                const std::vector<box> &panels, list_rows *r,
                list_plan *plan) {
  struct choice {
    std::vector<int> per_panel;
    double max_size, min_size;
    bool wraps;
  };
  const std::vector<choice> choices =
      panels.size() == 1
          ? std::vector<choice>{{{1}, 9, 8, false},
                                {{1}, 9, 7, true},
                                {{2}, 8, MIN_TYPE_SIZE, true}}
          : std::vector<choice>{{{1, 1}, 9, 8, false},
                                {{1, 1}, 9, MIN_TYPE_SIZE, true},
                                {{1, 2}, 8, MIN_TYPE_SIZE, true},
                                {{2, 2}, 8, MIN_TYPE_SIZE, true}};
  for (const choice &ch : choices)
    for (double size = ch.max_size; size >= ch.min_size; size -= 0.5) {
      plan->frame = frame_for(probe, c, FONT_SANS, size, 1, ch.per_panel,
                              panels);
      measure(probe, c, plan->frame, r);
      if (!ch.wraps) {
        bool wraps = false;
        for (const std::vector<int> &needed : r->needed)
          for (int n : needed)
            wraps = wraps || n > 1;
        if (wraps)
          continue;
      }
      plan->lines.assign(r->rows.size(), 0);
      if (flow(*r, plan))
        return true;
    }
  if (panels.size() == 1)
    return false;
  const std::vector<box> tall = taller(panels);
  for (int step = 0; step <= pitch_steps(); step++)
    for (const std::vector<int> &per_panel :
         std::vector<std::vector<int>>{{1, 1}, {1, 2}, {2, 2}}) {
      plan->frame = frame_for(probe, c, FONT_SANS_CONDENSED, MIN_TYPE_SIZE,
                              1 - step * LINE_STEP, per_panel, tall);
      measure(probe, c, plan->frame, r);
      plan->lines.assign(r->rows.size(), 0);
      if (flow(*r, plan))
        return true;
    }
  return false;
}

// Gives the names of a plan whose rows all take one line more lines, as
// far as the room allows and those that need fewest first: the names that
// take two lines are set whole, the longer ones on two lines, and these
// whole again.
void widen_names(PangoLayout *probe, const cassette &c, list_rows *r,
                 list_plan *plan) {
  measure(probe, c, plan->frame, r);
  // The narrowest column decides how many lines a name needs.
  int narrow = 0;
  for (const list_frame::column &col : plan->frame.cols)
    narrow = std::max(narrow, col.kind);
  const std::vector<int> &needed = r->needed[narrow];
  std::vector<size_t> order;
  for (size_t i = 0; i < r->rows.size(); i++)
    if (r->rows[i].cut >= 0)
      order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t z) {
    return needed[a] < needed[z];
  });
  auto widen = [&](size_t i, int lines) {
    int was = plan->lines[i];
    plan->lines[i] = lines;
    if (!flow(*r, plan))
      plan->lines[i] = was;
  };
  for (size_t i : order)
    if (needed[i] <= SHORT_LINES)
      widen(i, 0);
  for (size_t i : order)
    if (needed[i] > SHORT_LINES)
      widen(i, SHORT_LINES);
  for (size_t i : order)
    if (needed[i] > SHORT_LINES && plan->lines[i] == SHORT_LINES)
      widen(i, 0);
  flow(*r, plan);
}

// Lists too long for whole names, every row on one line at the smallest
// size: on the extended card in the condensed face, in as few columns as
// hold them, the lines drawn closer before a column is added; otherwise,
// or when three condensed columns a panel do not hold them, in the
// regular face, the inside panel keeping fewest columns and the type
// going smaller only past three a panel.  Then the names are given what
// room is left.
void plan_shortened(PangoLayout *probe, const cassette &c,
                    const std::vector<box> &panels, list_rows *r,
                    list_plan *plan) {
  std::vector<std::vector<int>> layouts;
  for (int first = 1; first <= MOST_COLUMNS; first++)
    for (int last = first; last <= MOST_COLUMNS; last++)
      if (panels.size() > 1)
        layouts.push_back({first, last});
      else if (first == last)
        layouts.push_back({first});
  if (panels.size() > 1) {
    const std::vector<box> tall = taller(panels);
    for (const std::vector<int> &per_panel : layouts)
      for (int step = 0; step <= pitch_steps(); step++) {
        plan->frame = frame_for(probe, c, FONT_SANS_CONDENSED, MIN_TYPE_SIZE,
                                1 - step * LINE_STEP, per_panel, tall);
        plan->lines.assign(r->rows.size(), 1);
        if (flow(*r, plan))
          return widen_names(probe, c, r, plan);
      }
  }
  double size = MIN_TYPE_SIZE;
  for (size_t l = 0;;) {
    plan->frame = frame_for(probe, c, FONT_SANS, size, 1, layouts[l], panels);
    plan->lines.assign(r->rows.size(), 1);
    if (flow(*r, plan))
      break;
    // Past three columns a panel only a smaller type makes room; a label
    // made by hand may hold any number of cuts.
    if (l + 1 < layouts.size())
      l++;
    else if (size > 1)
      size -= 0.5;
    else if (size > 0.01)
      size /= 2;
    else
      break;
  }
  widen_names(probe, c, r, plan);
}

void draw_rows(cairo_t *cr, const cassette &c, const list_rows &r,
               const list_plan &plan, std::vector<misfit> *misfits) {
  const list_frame &f = plan.frame;
  PangoLayout *layout = new_layout(cr);
  for (size_t i = 0; i < plan.where.size(); i++) {
    const list_row &row = r.rows[i];
    const list_frame::column &col =
        f.cols[static_cast<size_t>(plan.where[i].col)];
    double x = col.x;
    double col_w = f.col_w[col.kind];
    // A line set closer than its face's own height stands centred on it.
    double top = col.y + plan.where[i].y;
    double text_top = top - f.overhang / 2;
    if (row.cut < 0) {
      std::string head = std::string("Side ") + SIDE_NAME[row.side];
      set_font(layout, bold_style(f.family, f.size), f.size);
      pango_layout_set_text(layout, head.c_str(), -1);
      draw_layout(cr, layout, x, text_top);
      double total_w =
          text_width(layout, str_time(side_total(c.side[row.side])));
      draw_layout(cr, layout, x + col_w - total_w, text_top);
      cairo_set_line_width(cr, 0.5);
      cairo_move_to(cr, x, top + f.line_h + f.rule_gap);
      cairo_line_to(cr, x + col_w, top + f.line_h + f.rule_gap);
      cairo_stroke(cr);
      continue;
    }
    const label_cut &cut = cut_of(c, row);
    set_font(layout, plain_style(f.family, f.size), f.size);
    std::string num = std::to_string(row.cut + 1) + ".";
    double num_w = text_width(layout, num.c_str());
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    draw_layout(cr, layout, x + f.num_w - num_w, text_top);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (cut.has_time) {
      double time_w = text_width(layout, str_time(cut.sec));
      draw_layout(cr, layout, x + col_w - time_w, text_top);
    }
    set_name(layout, cut, f, col.kind, plan.lines[i]);
    draw_layout(cr, layout, x + f.name_x, text_top);
    if (pango_layout_is_ellipsized(layout))
      misfits->push_back({cut.name.line,
                          "the name of cut " + std::to_string(row.cut + 1) +
                              " of side " + SIDE_NAME[row.side],
                          cut.name.text, row.side, row.cut});
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_height(layout, -1);
    pango_layout_set_width(layout, -1);
    pango_layout_set_line_spacing(layout, 0);
  }
  g_object_unref(layout);
  if (f.size < MIN_TYPE_SIZE && !r.rows.empty())
    misfits->push_back({cut_of(c, r.rows[1]).name.line, "the cut lists", "",
                        -1, -1, f.size});
  // Rows that found no place even at the smallest type.
  for (size_t i = plan.where.size(); i < r.rows.size(); i++) {
    if (r.rows[i].cut < 0)
      continue;
    const label_cut &cut = cut_of(c, r.rows[i]);
    misfits->push_back({cut.name.line,
                        "cut " + std::to_string(r.rows[i].cut + 1) +
                            " of side " + SIDE_NAME[r.rows[i].side],
                        cut.name.text});
  }
}

}  // namespace

bool cut_lists_fit(cairo_t *cr, const cassette &c,
                   const std::vector<box> &panels) {
  PangoLayout *probe = new_layout(cr);
  list_rows r = rows_of(c);
  list_plan plan;
  bool fits = plan_whole(probe, c, panels, &r, &plan);
  g_object_unref(probe);
  return fits;
}

void draw_cut_lists(cairo_t *cr, const cassette &c,
                    const std::vector<box> &panels,
                    std::vector<misfit> *misfits) {
  PangoLayout *probe = new_layout(cr);
  list_rows r = rows_of(c);
  list_plan plan;
  if (!plan_whole(probe, c, panels, &r, &plan))
    plan_shortened(probe, c, panels, &r, &plan);
  g_object_unref(probe);
  draw_rows(cr, c, r, plan, misfits);
}
