// cut_lists_fit, draw_cut_lists: measuring the rows of the lists, flowing
// them into columns and drawing them.
#include "cut_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
  double entry_gap;         // above and below an entry of several lines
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

// The room an entry of several lines (a wrapped name, or an artist under
// its name) takes above and below it, in lines: its own lines stand
// closer together than it stands to the entries around it.
const double ENTRY_GAP = 0.5;

// Between a name and its artist on one line.
const char *const ARTIST_GAP = "\u2002";

// The artist's face: lighter than the name's, and grey.
const PangoWeight ARTIST_WEIGHT = PANGO_WEIGHT_ULTRALIGHT;
const double ARTIST_GREY = 0.3;

// Sets text in layout, its lines f.line_h apart, the part from artist_at
// on in the artist's face.
void set_text_with_artist(PangoLayout *layout, const std::string &text,
                          size_t artist_at, const list_frame &f) {
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  // Letters of other scripts may come from a taller face, which would push
  // the lines below them down: every line is then made f.line_h high.
  // Plain ASCII is set in the list's own face, without the attributes
  // that would cost every layout a copy of them.
  bool other_script = false;
  for (char ch : text)
    other_script = other_script || static_cast<unsigned char>(ch) >= 0x80;
  pango_layout_set_line_spacing(
      layout, other_script ? 0 : static_cast<float>(f.spacing));
  if (!other_script && artist_at >= text.size()) {
    pango_layout_set_attributes(layout, nullptr);
    return;
  }
  PangoAttrList *attrs = pango_attr_list_new();
  if (other_script)
    pango_attr_list_insert(attrs, pango_attr_line_height_new_absolute(
                                      static_cast<int>(f.line_h * PANGO_SCALE)));
  if (artist_at >= text.size()) {
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    return;
  }
  PangoAttribute *weight = pango_attr_weight_new(ARTIST_WEIGHT);
  const guint16 grey = static_cast<guint16>(ARTIST_GREY * 65535);
  PangoAttribute *colour = pango_attr_foreground_new(grey, grey, grey);
  for (PangoAttribute *a : {weight, colour}) {
    a->start_index = static_cast<guint>(artist_at);
    a->end_index = static_cast<guint>(text.size());
    pango_attr_list_insert(attrs, a);
  }
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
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
  // The probe may hold an artist's face and a width from measuring names.
  pango_layout_set_attributes(probe, nullptr);
  pango_layout_set_width(probe, -1);
  pango_layout_set_height(probe, -1);
  pango_layout_set_ellipsize(probe, PANGO_ELLIPSIZE_NONE);
  set_font(probe, plain_style(family, size), size);
  size_t most = std::max(c.side[0].size(), c.side[1].size());
  std::string widest = std::string(std::to_string(most).size(), '0') + ".";
  f.num_w = text_width(probe, widest.c_str());
  double own = layout_height(probe);
  f.line_h = own * pitch;
  f.overhang = own - f.line_h;
  f.spacing = 0;
  if (pitch < 1) {
    // Pango spaces lines by a factor of the face's line height, which two
    // lines show.
    pango_layout_set_line_spacing(probe, 0);
    pango_layout_set_text(probe, "0\n0", -1);
    f.spacing = f.line_h / (layout_height(probe) - own);
  }
  f.entry_gap = f.line_h * ENTRY_GAP;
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

// How a cut's artist is set: after its name on the same line, or on the
// lines below the name, indented.
enum artist_place { ARTIST_INLINE, ARTIST_BELOW };

void set_wrapping(PangoLayout *layout, const list_frame &f, double width,
                  int lines) {
  set_font(layout, plain_style(f.family, f.size), f.size);
  pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_height(layout, lines > 0 ? -lines : -1);
  pango_layout_set_ellipsize(
      layout, lines > 0 ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
}

// Sets a cut's name in layout, wrapped within a column of the given kind;
// with lines above 0 it takes at most that many lines and ends in an
// ellipsis when longer.  Its artist follows on the same line unless place
// puts it below, where set_artist sets it.
void set_name(PangoLayout *layout, const label_cut &cut, const list_frame &f,
              int kind, int lines, artist_place place = ARTIST_INLINE) {
  set_wrapping(layout, f, f.name_w[kind], lines);
  if (cut.artist.empty() || place == ARTIST_BELOW)
    set_text_with_artist(layout, cut.name.text, std::string::npos, f);
  else
    set_text_with_artist(layout, cut.name.text + ARTIST_GAP + cut.artist,
                         cut.name.text.size() + strlen(ARTIST_GAP), f);
  keep_words(layout);
}

// How far an artist set below its name stands in from it.
double artist_indent(const list_frame &f) {
  return f.size;
}

// Sets a cut's artist under its name; with lines above 0 on at most that
// many lines, ending in an ellipsis when longer.
void set_artist(PangoLayout *layout, const label_cut &cut, const list_frame &f,
                int kind, int lines = 0) {
  set_wrapping(layout, f, f.name_w[kind] - artist_indent(f), lines);
  set_text_with_artist(layout, cut.artist, 0, f);
  keep_words(layout);
}

// The characters of an artist that must show after its name on the
// name's lines; one that cannot keep as many there goes below them.
const long ARTIST_KEEPS = 3;

// Whether the artist of a cut that has one keeps ARTIST_KEEPS characters
// when its name and it are set on at most lines lines.
bool artist_keeps(PangoLayout *probe, const label_cut &cut,
                  const list_frame &f, int kind, int lines) {
  std::string text = cut.name.text + ARTIST_GAP;
  size_t artist_at = text.size();
  const char *art = cut.artist.c_str();
  if (g_utf8_strlen(art, -1) <= ARTIST_KEEPS)
    text += cut.artist;
  else
    text += std::string(art, static_cast<size_t>(
                                 g_utf8_offset_to_pointer(art, ARTIST_KEEPS) -
                                 art)) +
            "\u2026";
  set_wrapping(probe, f, f.name_w[kind], 0);
  set_text_with_artist(probe, text, artist_at, f);
  keep_words(probe);
  return pango_layout_get_line_count(probe) <= lines;
}

// Where a whole name's artist goes in a column of the given kind: on the
// name's line when both fit one line.
artist_place place_artist(PangoLayout *probe, const label_cut &cut,
                          const list_frame &f, int kind) {
  if (cut.artist.empty())
    return ARTIST_INLINE;
  set_name(probe, cut, f, kind, 0, ARTIST_INLINE);
  return pango_layout_get_line_count(probe) == 1 ? ARTIST_INLINE
                                                  : ARTIST_BELOW;
}

// An entry of lines lines, each the column's line high.
double entry_height(const list_frame &f, int lines) {
  return lines * f.line_h + (lines > 1 ? 2 * f.entry_gap : 0);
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
// kind: its lines with its artist when wrapped freely, those of the name
// alone, and its height so and on SHORT_LINES.
struct list_rows {
  std::vector<list_row> rows;
  std::vector<int> needed[MOST_COLUMNS], name_lines[MOST_COLUMNS];
  std::vector<double> whole[MOST_COLUMNS], two[MOST_COLUMNS];
  // Names set on one or on SHORT_LINES lines: whether the artist goes
  // below them (measure_short, measure).
  std::vector<char> below_one[MOST_COLUMNS], below_two[MOST_COLUMNS];
};

// Which artists go below their names set on one line, in the kinds of
// column f has.
void measure_short(PangoLayout *probe, const cassette &c, const list_frame &f,
                   list_rows *r) {
  bool used[MOST_COLUMNS] = {false, false, false};
  for (const list_frame::column &col : f.cols)
    used[col.kind] = true;
  for (int k = 0; k < MOST_COLUMNS; k++) {
    r->below_one[k].assign(r->rows.size(), 0);
    if (!used[k])
      continue;
    for (size_t i = 0; i < r->rows.size(); i++)
      if (r->rows[i].cut >= 0) {
        const label_cut &cut =
            c.side[r->rows[i].side][static_cast<size_t>(r->rows[i].cut)];
        r->below_one[k][i] =
            !cut.artist.empty() && !artist_keeps(probe, cut, f, k, 1);
      }
  }
}

// Measures every row in the kinds of column f has; the heights on
// SHORT_LINES only when with_two asks for them.
void measure(PangoLayout *probe, const cassette &c, const list_frame &f,
             list_rows *r, bool with_two = false, int only_kind = -1) {
  size_t n = r->rows.size();
  for (int k = 0; k < MOST_COLUMNS; k++) {
    if (only_kind >= 0 && k != only_kind)
      continue;
    r->needed[k].assign(n, 1);
    r->name_lines[k].assign(n, 1);
    r->whole[k].assign(n, heading_height(f));
    r->two[k].assign(n, heading_height(f));
    r->below_two[k].assign(n, 0);
  }
  bool used[MOST_COLUMNS] = {false, false, false};
  for (const list_frame::column &col : f.cols)
    used[col.kind] = only_kind < 0 || col.kind == only_kind;
  for (size_t i = 0; i < n; i++) {
    if (r->rows[i].cut < 0)
      continue;
    const label_cut &cut = cut_of(c, r->rows[i]);
    for (int k = 0; k < MOST_COLUMNS; k++) {
      if (!used[k])
        continue;
      // As place_artist decides, without setting the line twice.
      set_name(probe, cut, f, k, 0, ARTIST_INLINE);
      int lines = pango_layout_get_line_count(probe);
      artist_place place = ARTIST_INLINE;
      if (!cut.artist.empty() && lines > 1) {
        place = ARTIST_BELOW;
        set_name(probe, cut, f, k, 0, place);
        lines = pango_layout_get_line_count(probe);
      }
      r->name_lines[k][i] = lines;
      if (place == ARTIST_BELOW) {
        set_artist(probe, cut, f, k);
        lines += pango_layout_get_line_count(probe);
      }
      r->needed[k][i] = lines;
      r->whole[k][i] = entry_height(f, lines);
      if (with_two) {
        bool below = !cut.artist.empty() &&
                     !artist_keeps(probe, cut, f, k, SHORT_LINES);
        r->below_two[k][i] = below;
        set_name(probe, cut, f, k, SHORT_LINES,
                 below ? ARTIST_BELOW : ARTIST_INLINE);
        r->two[k][i] =
            entry_height(f, pango_layout_get_line_count(probe) + below);
      }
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
      return !r.below_one[kind].empty() && r.below_one[kind][i]
                 ? entry_height(plan.frame, 2)
                 : plan.frame.line_h;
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
  measure(probe, c, plan->frame, r, true);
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
        measure_short(probe, c, plan->frame, r);
        if (flow(*r, plan))
          return widen_names(probe, c, r, plan);
      }
  }
  double size = MIN_TYPE_SIZE;
  for (size_t l = 0;;) {
    plan->frame = frame_for(probe, c, FONT_SANS, size, 1, layouts[l], panels);
    plan->lines.assign(r->rows.size(), 1);
    measure_short(probe, c, plan->frame, r);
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

// The columns of the extended card when each side has its own panel: on
// each panel one across it, for the heading and a list of one column, and
// two halves.
const int COLUMNS_A_PANEL = 3;

void own_panel_columns(list_frame *f, const std::vector<box> &panels) {
  f->cols.clear();
  for (const box &b : panels) {
    f->cols.push_back({b.x, b.y, 0});
    f->cols.push_back({b.x, b.y, 1});
    f->cols.push_back({b.x + f->col_w[1] + f->col_gap, b.y, 1});
  }
}

// Places the rows first to end - 1, a side's heading and its cuts, on
// panel p: the heading across it, the cuts under it in one column or in
// two of balanced heights, the first never the shorter.  False when they
// are higher than the panel or, with most_lines above 0, a name takes
// more lines than that.
bool place_side(const list_rows &r, size_t first, size_t end, size_t p,
                int columns, int most_lines, list_plan *plan) {
  const list_frame &f = plan->frame;
  const int kind = columns - 1;
  const int base = static_cast<int>(p) * COLUMNS_A_PANEL;
  const double head = heading_height(f);
  std::vector<double> h;
  double total = 0;
  for (size_t i = first + 1; i < end; i++) {
    if (most_lines > 0 && r.name_lines[kind][i] > most_lines)
      return false;
    h.push_back(row_height(r, *plan, i, kind));
    total += h.back();
  }
  size_t left_n = h.size();
  if (columns == 2) {
    // The split where the taller column is lowest, the first column the
    // longer of two equal choices.
    double left = 0, best = total + 1;
    for (size_t m = 0; m <= h.size(); m++) {
      double taller = std::max(left, total - left);
      if (taller < best - 1e-9 ||
          (taller <= best + 1e-9 && left >= total - left)) {
        best = taller;
        left_n = m;
      }
      if (m < h.size())
        left += h[m];
    }
  }
  plan->where[first] = {base, 0};
  double y[2] = {head, head};
  for (size_t k = 0; k < h.size(); k++) {
    int col = columns == 1 ? 0 : k < left_n ? 0 : 1;
    plan->where[first + 1 + k] = {base + (columns == 1 ? 0 : 1 + col), y[col]};
    y[col] += h[k];
  }
  return std::max(y[0], y[1]) <= f.height + 1e-6;
}

// The rows of side s, from its heading to one past its last cut; false
// when it has none.
bool side_span(const list_rows &r, int s, size_t *first, size_t *end) {
  *first = r.rows.size();
  *end = 0;
  for (size_t i = 0; i < r.rows.size(); i++)
    if (r.rows[i].side == s) {
      *first = std::min(*first, i);
      *end = i + 1;
    }
  return *end > 0;
}

// The extended card's lists with side A on the inside panel and side B on
// the fifth, both at the largest size at which each is whole on its own
// panel: in the regular face, then in the condensed one at the smallest
// size with its lines drawn closer.  A side takes one column, or two where
// one would need a smaller type.  Names take two lines at most while any
// size allows it.  False when a side does not fit its panel even so.
bool plan_own_panels(PangoLayout *probe, const cassette &c,
                     const std::vector<box> &panels, list_rows *r,
                     list_plan *plan) {
  struct setting {
    const char *family;
    double size, pitch;
  };
  std::vector<setting> settings;
  for (double size = 9; size >= MIN_TYPE_SIZE; size -= 0.5)
    settings.push_back({FONT_SANS, size, 1});
  for (int step = 0; step <= pitch_steps(); step++)
    settings.push_back({FONT_SANS_CONDENSED, MIN_TYPE_SIZE,
                        1 - step * LINE_STEP});
  const std::vector<box> tall = taller(panels);
  for (int most_lines : {SHORT_LINES, 0})
    for (const setting &st : settings) {
      const std::vector<box> &boxes =
          st.family == FONT_SANS_CONDENSED ? tall : panels;
      plan->frame = frame_for(probe, c, st.family, st.size, st.pitch, {1, 2},
                              boxes);
      own_panel_columns(&plan->frame, boxes);
      plan->lines.assign(r->rows.size(), 0);
      plan->where.assign(r->rows.size(), {0, 0});
      // Two columns are measured only for a side one does not hold.
      measure(probe, c, plan->frame, r, false, 0);
      bool halves = false;
      bool all = true;
      for (int s = 0; s < 2 && all; s++) {
        size_t first, end;
        if (!side_span(*r, s, &first, &end) ||
            place_side(*r, first, end, s, 1, most_lines, plan))
          continue;
        if (!halves)
          measure(probe, c, plan->frame, r, false, 1);
        halves = true;
        all = place_side(*r, first, end, s, 2, most_lines, plan);
      }
      if (all)
        return true;
    }
  return false;
}

// The sides of an extended card's plan that have rows on the other side's
// panel, the fifth beginning at fifth_x.
std::vector<int> spilt_sides(const list_rows &r, const list_plan &plan,
                             double fifth_x) {
  bool spilt[2] = {false, false};
  for (size_t i = 0; i < plan.where.size(); i++) {
    const list_frame::column &col =
        plan.frame.cols[static_cast<size_t>(plan.where[i].col)];
    int panel = col.x >= fifth_x - 1e-6 ? 1 : 0;
    if (r.rows[i].side != panel)
      spilt[r.rows[i].side] = true;
  }
  std::vector<int> sides;
  for (int s = 0; s < 2; s++)
    if (spilt[s])
      sides.push_back(s);
  return sides;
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
    if (row_height(r, plan, i, col.kind) > f.line_h + 1e-6)
      text_top += f.entry_gap;
    set_font(layout, plain_style(f.family, f.size), f.size);
    std::string num = std::to_string(row.cut + 1) + ".";
    double num_w = text_width(layout, num.c_str());
    double base = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    draw_layout(cr, layout, x + f.num_w - num_w, text_top);
    cairo_set_source_rgb(cr, 0, 0, 0);
    if (cut.has_time) {
      double time_w = text_width(layout, str_time(cut.sec));
      draw_layout(cr, layout, x + col_w - time_w, text_top);
    }
    artist_place place = ARTIST_INLINE;
    if (plan.lines[i] == 0)
      place = place_artist(layout, cut, f, col.kind);
    else if (plan.lines[i] == 1 ? r.below_one[col.kind][i] != 0
                                : r.below_two[col.kind][i] != 0)
      place = ARTIST_BELOW;
    set_name(layout, cut, f, col.kind, plan.lines[i], place);
    bool shortened = pango_layout_is_ellipsized(layout);
    // The name's first baseline is its number's and time's, whatever its
    // faces (a taller one for other scripts would lower it).
    double name_y = text_top + base -
                    pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    draw_layout(cr, layout, x + f.name_x, name_y);
    if (place == ARTIST_BELOW) {
      double name_h = pango_layout_get_line_count(layout) * f.line_h;
      // Under a shortened name the artist takes one line.
      set_artist(layout, cut, f, col.kind, plan.lines[i] == 0 ? 0 : 1);
      draw_layout(cr, layout, x + f.name_x + artist_indent(f),
                  name_y + name_h);
      shortened = shortened || pango_layout_is_ellipsized(layout);
    }
    if (shortened)
      misfits->push_back({cut.name.line,
                          "the name of cut " + std::to_string(row.cut + 1) +
                              " of side " + SIDE_NAME[row.side],
                          cut.name.text, row.side, row.cut});
    pango_layout_set_attributes(layout, nullptr);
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
  bool own = panels.size() == 2 &&
             plan_own_panels(probe, c, panels, &r, &plan);
  if (!own && !plan_whole(probe, c, panels, &r, &plan))
    plan_shortened(probe, c, panels, &r, &plan);
  if (!own && panels.size() == 2)
    for (int s : spilt_sides(r, plan, panels[1].x))
      misfits->push_back({c.side[s][0].name.line,
                          std::string("side ") + SIDE_NAME[s], "", -1, -1, 0,
                          true});
  g_object_unref(probe);
  draw_rows(cr, c, r, plan, misfits);
}
