// draw_cut_lists: measuring the rows of the lists, flowing them into
// columns and drawing them.
#include "cut_list.h"

#include <algorithm>
#include <string>

#include "card.h"
#include "times.h"

namespace {

const char *const SIDE_NAME[2] = {"A", "B"};

// One row of the lists: a side's heading (cut -1) or one of its cuts.
struct list_row {
  int side;
  int cut;
};

// The measures of the lists at one type size and number of columns.
struct list_frame {
  double size;
  int columns;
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
                     int columns, double width) {
  list_frame f;
  f.size = size;
  f.columns = columns;
  f.col_gap = size * 1.2;
  f.col_w = (width - (columns - 1) * f.col_gap) / columns;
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

// Sets a cut's name in layout, wrapped within its column or on one line
// cut short with an ellipsis; returns the row's height.
double set_name(PangoLayout *layout, const label_cut &cut,
                const list_frame &f, bool wrap) {
  set_font(layout, plain_style(f.size), f.size);
  pango_layout_set_text(layout, cut.name.text.c_str(), -1);
  pango_layout_set_width(layout, static_cast<int>(f.name_w * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_height(layout, -1);
  pango_layout_set_ellipsize(layout,
                             wrap ? PANGO_ELLIPSIZE_NONE : PANGO_ELLIPSIZE_END);
  return std::max(f.line_h, layout_height(layout));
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

void draw_rows(cairo_t *cr, const cassette &c,
               const std::vector<list_row> &rows,
               const std::vector<bool> &wrap,
               const std::vector<placement> &where, const list_frame &f,
               const box &b, std::vector<misfit> *misfits) {
  PangoLayout *layout = new_layout(cr);
  for (size_t i = 0; i < where.size(); i++) {
    const list_row &r = rows[i];
    double x = b.x + where[i].col * (f.col_w + f.col_gap);
    double top = b.y + where[i].y;
    if (r.cut < 0) {
      std::string head = std::string("Side ") + SIDE_NAME[r.side];
      set_font(layout, bold_style(f.size), f.size);
      pango_layout_set_text(layout, head.c_str(), -1);
      draw_layout(cr, layout, x, top);
      double total_w =
          text_width(layout, str_time(side_total(c.side[r.side])));
      draw_layout(cr, layout, x + f.col_w - total_w, top);
      cairo_set_line_width(cr, 0.5);
      cairo_move_to(cr, x, top + f.line_h + f.rule_gap);
      cairo_line_to(cr, x + f.col_w, top + f.line_h + f.rule_gap);
      cairo_stroke(cr);
      continue;
    }
    const label_cut &cut = c.side[r.side][static_cast<size_t>(r.cut)];
    set_font(layout, plain_style(f.size), f.size);
    std::string num = std::to_string(r.cut + 1) + ".";
    double num_w = text_width(layout, num.c_str());
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    draw_layout(cr, layout, x + f.num_w - num_w, top);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (cut.has_time) {
      double time_w = text_width(layout, str_time(cut.sec));
      draw_layout(cr, layout, x + f.col_w - time_w, top);
    }
    set_name(layout, cut, f, wrap[i]);
    draw_layout(cr, layout, x + f.name_x, top);
    if (pango_layout_is_ellipsized(layout))
      misfits->push_back({cut.name.line,
                          "the name of cut " + std::to_string(r.cut + 1) +
                              " of side " + SIDE_NAME[r.side],
                          cut.name.text});
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_width(layout, -1);
  }
  g_object_unref(layout);
}

}  // namespace

void draw_cut_lists(cairo_t *cr, const cassette &c, const box &b,
                    std::vector<misfit> *misfits) {
  std::vector<list_row> rows;
  for (int s = 0; s < 2; s++) {
    if (c.side[s].empty())
      continue;
    rows.push_back({s, -1});
    for (size_t i = 0; i < c.side[s].size(); i++)
      rows.push_back({s, static_cast<int>(i)});
  }
  PangoLayout *probe = new_layout(cr);
  std::vector<double> wrapped(rows.size());
  std::vector<placement> where;
  auto measure = [&](const list_frame &f) {
    for (size_t i = 0; i < rows.size(); i++)
      wrapped[i] = rows[i].cut < 0
                       ? heading_height(f)
                       : set_name(probe,
                                  c.side[rows[i].side]
                                        [static_cast<size_t>(rows[i].cut)],
                                  f, true);
  };

  // One column while the type stays large enough to read easily, then two;
  // a slightly smaller size is taken before a name wraps.
  struct choice {
    int columns;
    double max_size, min_size;
    bool wraps;
  };
  const choice choices[] = {
      {1, 9, 8, false}, {1, 9, 7, true}, {2, 8, MIN_TYPE_SIZE, true}};
  for (const choice &ch : choices)
    for (double size = ch.max_size; size >= ch.min_size; size -= 0.5) {
      list_frame f = frame_for(probe, c, size, ch.columns, b.w);
      measure(f);
      bool wraps = false;
      for (size_t i = 0; i < rows.size(); i++)
        if (rows[i].cut >= 0 && wrapped[i] > f.line_h + 0.01)
          wraps = true;
      if ((ch.wraps || !wraps) &&
          flow(rows, wrapped, f, b.h, &where) == rows.size()) {
        g_object_unref(probe);
        draw_rows(cr, c, rows, std::vector<bool>(rows.size(), true), where,
                  f, b, misfits);
        return;
      }
    }

  // Too many lines at the smallest size: every name on one line, then as
  // many as the room allows wrapped again, those taking fewest lines
  // first.
  list_frame f = frame_for(probe, c, MIN_TYPE_SIZE, 2, b.w);
  measure(f);
  g_object_unref(probe);
  std::vector<double> heights(rows.size());
  std::vector<bool> wrap(rows.size(), false);
  std::vector<size_t> order;
  for (size_t i = 0; i < rows.size(); i++) {
    heights[i] = rows[i].cut < 0 ? wrapped[i] : f.line_h;
    if (rows[i].cut >= 0 && wrapped[i] > f.line_h)
      order.push_back(i);
  }
  size_t placed = flow(rows, heights, f, b.h, &where);
  if (placed == rows.size()) {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t z) {
      return wrapped[a] < wrapped[z];
    });
    for (size_t i : order) {
      heights[i] = wrapped[i];
      if (flow(rows, heights, f, b.h, &where) == rows.size()) {
        wrap[i] = true;
      } else {
        heights[i] = f.line_h;
      }
    }
    flow(rows, heights, f, b.h, &where);
  }
  draw_rows(cr, c, rows, wrap, where, f, b, misfits);
  for (size_t i = placed; i < rows.size(); i++) {
    if (rows[i].cut < 0)
      continue;
    const label_cut &cut =
        c.side[rows[i].side][static_cast<size_t>(rows[i].cut)];
    misfits->push_back({cut.name.line,
                        "cut " + std::to_string(rows[i].cut + 1) +
                            " of side " + SIDE_NAME[rows[i].side],
                        cut.name.text});
  }
}
