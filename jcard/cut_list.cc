// cut_lists_fit, draw_cut_lists: measuring the rows of the lists, flowing
// them into columns and drawing them.
#include "cut_list.h"

#include <algorithm>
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

// One row of the lists: a side's heading (cut -1) or one of its cuts.
struct list_row {
  int side;
  int cut;
};

// The measures of the lists at one type size and number of columns.
struct list_frame {
  double size;
  int per_panel;            // columns on each panel
  int columns;              // on all panels
  double col_w, col_gap;
  double line_h;            // one line of text
  double num_w, name_x;     // the numbers' column and where names begin
  double name_w;            // the names' column, left of the times
  double side_gap;          // above the heading of side B
  double rule_gap;          // above and below the rule under a heading
};

text_style plain_style(double size) {
  return {FONT_SANS, PANGO_WEIGHT_NORMAL, size, 1, PANGO_ALIGN_LEFT};
}

text_style bold_style(double size) {
  return {FONT_SANS, PANGO_WEIGHT_BOLD, size, 1, PANGO_ALIGN_LEFT};
}

double text_width(PangoLayout *layout, const char *text) {
  pango_layout_set_text(layout, text, -1);
  return layout_width(layout);
}

list_frame frame_for(PangoLayout *probe, const cassette &c, double size,
                     int per_panel, const std::vector<box> &panels) {
  list_frame f;
  f.size = size;
  f.per_panel = per_panel;
  f.columns = per_panel * static_cast<int>(panels.size());
  f.col_gap = size * 1.2;
  f.col_w = (panels[0].w - (per_panel - 1) * f.col_gap) / per_panel;
  f.side_gap = size * 0.9;
  f.rule_gap = size * 0.3;
  set_font(probe, plain_style(size), size);
  size_t most = std::max(c.side[0].size(), c.side[1].size());
  std::string widest = std::string(std::to_string(most).size(), '0') + ".";
  f.num_w = text_width(probe, widest.c_str());
  f.line_h = layout_height(probe);
  f.name_x = f.num_w + size * 0.4;
  double time_w = 0;
  for (const std::vector<label_cut> &side : c.side)
    for (const label_cut &cut : side)
      if (cut.has_time)
        time_w = std::max(time_w, text_width(probe, str_time(cut.sec)));
  f.name_w = f.col_w - f.name_x - (time_w > 0 ? time_w + size * 0.8 : 0);
  return f;
}

// Sets a cut's name in layout, wrapped within its column; with lines above
// 0 it takes at most that many lines and ends in an ellipsis when longer.
void set_name(PangoLayout *layout, const label_cut &cut, const list_frame &f,
              int lines) {
  set_font(layout, plain_style(f.size), f.size);
  pango_layout_set_text(layout, cut.name.text.c_str(), -1);
  pango_layout_set_width(layout, static_cast<int>(f.name_w * PANGO_SCALE));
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

// Flows rows of the given heights into the columns, a heading never last
// in its column.  Returns how many rows, from the first, found a place.
size_t flow(const std::vector<list_row> &rows,
            const std::vector<double> &heights, const list_frame &f,
            double height, std::vector<placement> *where) {
  where->clear();
  int col = 0;
  double y = 0;
  for (size_t i = 0; i < rows.size(); i++) {
    double before = (rows[i].cut < 0 && y > 0) ? f.side_gap : 0;
    double keep = heights[i];
    if (rows[i].cut < 0 && i + 1 < rows.size())
      keep += heights[i + 1];
    if (y + before + keep > height) {
      if (++col == f.columns || keep > height)
        return i;
      y = 0;
      before = 0;
    }
    where->push_back({col, y + before});
    y += before + heights[i];
  }
  return rows.size();
}

const label_cut &cut_of(const cassette &c, const list_row &r) {
  return c.side[r.side][static_cast<size_t>(r.cut)];
}

// The lists as they are to be drawn: their measures, how many lines each
// name may take (0: as many as it needs) and where each row goes.
struct list_plan {
  list_frame frame;
  std::vector<int> lines;
  std::vector<placement> where;
};

// The rows of the lists and what each name needs: its lines when wrapped
// freely, and its height so, on one line and on SHORT_LINES.
struct list_rows {
  std::vector<list_row> rows;
  std::vector<int> needed;
  std::vector<double> whole, one, two;
};

void measure(PangoLayout *probe, const cassette &c, const list_frame &f,
             list_rows *r) {
  size_t n = r->rows.size();
  r->needed.assign(n, 1);
  r->whole.assign(n, heading_height(f));
  r->one.assign(n, heading_height(f));
  r->two.assign(n, heading_height(f));
  for (size_t i = 0; i < n; i++) {
    if (r->rows[i].cut < 0)
      continue;
    const label_cut &cut = cut_of(c, r->rows[i]);
    set_name(probe, cut, f, 0);
    r->needed[i] = pango_layout_get_line_count(probe);
    r->whole[i] = std::max(f.line_h, layout_height(probe));
    r->one[i] = f.line_h;
    set_name(probe, cut, f, SHORT_LINES);
    r->two[i] = std::max(f.line_h, layout_height(probe));
  }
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

// The largest size at which every name is whole: one column a panel while
// the type stays large enough to read easily, then two; a slightly smaller
// size is taken before a name wraps.
bool plan_whole(PangoLayout *probe, const cassette &c,
                const std::vector<box> &panels, list_rows *r,
                list_plan *plan) {
  struct choice {
    int per_panel;
    double max_size, min_size;
    bool wraps;
  };
  const bool extended = panels.size() > 1;
  const choice choices[] = {{1, 9, 8, false},
                            {1, 9, extended ? MIN_TYPE_SIZE : 7, true},
                            {2, 8, MIN_TYPE_SIZE, true}};
  for (const choice &ch : choices)
    for (double size = ch.max_size; size >= ch.min_size; size -= 0.5) {
      list_frame f = frame_for(probe, c, size, ch.per_panel, panels);
      measure(probe, c, f, r);
      if (!ch.wraps &&
          std::any_of(r->needed.begin(), r->needed.end(),
                      [](int n) { return n > 1; }))
        continue;
      if (flow(r->rows, r->whole, f, panels[0].h, &plan->where) ==
          r->rows.size()) {
        plan->frame = f;
        plan->lines.assign(r->rows.size(), 0);
        return true;
      }
    }
  return false;
}

// Lists too long for whole names: at the smallest size, in as few columns
// as hold every row on one line (the type goes smaller only when three
// columns a panel do not); then, as far as the room allows and those that
// need fewest lines first, the names that take two lines are set whole,
// the longer ones on two lines, and these whole again.
void plan_shortened(PangoLayout *probe, const cassette &c,
                    const std::vector<box> &panels, list_rows *r,
                    list_plan *plan) {
  double size = MIN_TYPE_SIZE;
  int per_panel = 1;
  list_frame f;
  for (;;) {
    f = frame_for(probe, c, size, per_panel, panels);
    measure(probe, c, f, r);
    if (flow(r->rows, r->one, f, panels[0].h, &plan->where) ==
        r->rows.size())
      break;
    if (per_panel < MOST_COLUMNS)
      per_panel++;
    else if (size > 1)
      size -= 0.5;
    else
      break;
  }
  std::vector<size_t> order;
  for (size_t i = 0; i < r->rows.size(); i++)
    if (r->rows[i].cut >= 0 && r->needed[i] > 1)
      order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t z) {
    return r->needed[a] < r->needed[z];
  });
  std::vector<double> heights = r->one;
  plan->lines.assign(r->rows.size(), 1);
  auto widen = [&](size_t i, double height, int lines) {
    double was = heights[i];
    heights[i] = height;
    if (flow(r->rows, heights, f, panels[0].h, &plan->where) ==
        r->rows.size())
      plan->lines[i] = lines;
    else
      heights[i] = was;
  };
  for (size_t i : order)
    if (r->needed[i] <= SHORT_LINES)
      widen(i, r->whole[i], 0);
  for (size_t i : order)
    if (r->needed[i] > SHORT_LINES)
      widen(i, r->two[i], SHORT_LINES);
  for (size_t i : order)
    if (r->needed[i] > SHORT_LINES && plan->lines[i] == SHORT_LINES)
      widen(i, r->whole[i], 0);
  flow(r->rows, heights, f, panels[0].h, &plan->where);
  plan->frame = f;
}

void draw_rows(cairo_t *cr, const cassette &c, const list_rows &r,
               const list_plan &plan, const std::vector<box> &panels,
               std::vector<misfit> *misfits) {
  const list_frame &f = plan.frame;
  PangoLayout *layout = new_layout(cr);
  for (size_t i = 0; i < plan.where.size(); i++) {
    const list_row &row = r.rows[i];
    const box &b = panels[static_cast<size_t>(plan.where[i].col / f.per_panel)];
    double x = b.x + (plan.where[i].col % f.per_panel) * (f.col_w + f.col_gap);
    double top = b.y + plan.where[i].y;
    if (row.cut < 0) {
      std::string head = std::string("Side ") + SIDE_NAME[row.side];
      set_font(layout, bold_style(f.size), f.size);
      pango_layout_set_text(layout, head.c_str(), -1);
      draw_layout(cr, layout, x, top);
      double total_w =
          text_width(layout, str_time(side_total(c.side[row.side])));
      draw_layout(cr, layout, x + f.col_w - total_w, top);
      cairo_set_line_width(cr, 0.5);
      cairo_move_to(cr, x, top + f.line_h + f.rule_gap);
      cairo_line_to(cr, x + f.col_w, top + f.line_h + f.rule_gap);
      cairo_stroke(cr);
      continue;
    }
    const label_cut &cut = cut_of(c, row);
    set_font(layout, plain_style(f.size), f.size);
    std::string num = std::to_string(row.cut + 1) + ".";
    double num_w = text_width(layout, num.c_str());
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    draw_layout(cr, layout, x + f.num_w - num_w, top);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (cut.has_time) {
      double time_w = text_width(layout, str_time(cut.sec));
      draw_layout(cr, layout, x + f.col_w - time_w, top);
    }
    set_name(layout, cut, f, plan.lines[i]);
    draw_layout(cr, layout, x + f.name_x, top);
    if (pango_layout_is_ellipsized(layout))
      misfits->push_back({cut.name.line,
                          "the name of cut " + std::to_string(row.cut + 1) +
                              " of side " + SIDE_NAME[row.side],
                          cut.name.text, row.side, row.cut});
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_height(layout, -1);
    pango_layout_set_width(layout, -1);
  }
  g_object_unref(layout);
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
  draw_rows(cr, c, r, plan, panels, misfits);
}
