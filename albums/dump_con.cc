// The save file: dump_config writes the working set line for line,
// load_config reads it back.  Fields are separated by "|" without any
// quoting, and a line whose first non-blank character is "*" is a comment.
#include "dump_con.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "listings.h"
#include "numbers.h"
#include "open_in.h"
#include "open_out.h"
#include "side_length.h"
#include "times.h"

enum { MAXFLDS = 10 };

// The tape's gap and leader ride in a comment line after the counts line,
// written only when they differ from the defaults: a reader that knows
// nothing of them skips the line, and a file without it means the
// defaults, so files saved with the defaults stay as they always were.
static const char kSettingsMark[] = "* Tape gap, leader:";

// A missing text is written as an empty field.
static const char *field(const char *text) {
  return text != nullptr ? text : "";
}

// The format has no escape, so a "|" inside a text splits its line into
// one field too many, a line whose first field begins with "*" is read as
// a comment, and the blanks a line begins with are not part of its first
// field.  The text is written as it is held; the user is told.
static void check_text(const char *text, bool starts_line, const char *fmt,
                       int a, int b = 0) {
  if (text == nullptr)
    return;
  const char *why = nullptr;
  if (strchr(text, '|') != nullptr)
    why = "contains \"|\"";
  else if (starts_line && text[strspn(text, " \t\v\f")] == '*')
    why = "begins with \"*\"";
  else if (starts_line && text[0] != '\0' && strchr(" \t\v\f\r", text[0]))
    why = "begins with a blank";
  if (why == nullptr)
    return;
  char what[80];
  snprintf(what, sizeof what, fmt, a, b);
  eprintf("%s: Warning: %s \"%s\" %s; the save file will not load back as "
          "saved.\n", Prog, what, text, why);
}

void write_config(FILE *fp) {
  fprintf(fp, "*\n* This file is a load file for the CD program.\n*\n");
  fprintf(fp, "* You should probably not play around with it.\n*\n");
  fprintf(fp, "*\n* tot_dat, tot_album,MAXSIDES,mast_name\n");
  check_text(mast_name, false, "master file name", 0);
  fprintf(fp, "%d|%d|%d|%s\n", tot_dat, tot_albums, MAXSIDES,
          field(mast_name));
  fprintf(fp, "* tkeep, tcuts, tapelen,tapeside\n");
  fprintf(fp, "%d|%d|%d|%d\n", tkeep, tcuts, tapelen, tapeside);
  if (tapegap != DEFAULT_GAP || tapeleader != DEFAULT_LEADER)
    fprintf(fp, "%s %d|%d\n", kSettingsMark, tapegap, tapeleader);

  for (int i = 0; i < tkeep && i < MAXKEEP; i++) {
    const struct keep &k = keep[i];
    fprintf(fp, "* Kept Album %d:\n", i);
    fprintf(fp, "* ka_name, ka_art, ka_beg, ka_end\n");
    check_text(k.ka_name, true, "title of kept album %d", i + 1);
    check_text(k.ka_art, false, "artist of kept album %d", i + 1);
    fprintf(fp, "%s|%s|%d|%d\n", field(k.ka_name), field(k.ka_art), k.ka_beg,
            k.ka_end);
    fprintf(fp, "* Cuts: #, name, min, sec\n");
    for (int j = k.ka_beg; j < k.ka_end && j < MAXCUTS; j++) {
      const struct cuts &c = cuts[j];
      check_text(c.cut_name, false, "cut %d of kept album %d", j - k.ka_beg + 1,
                 i + 1);
      check_text(c.cut_art, false, "artist of cut %d of kept album %d",
                 j - k.ka_beg + 1, i + 1);
      fprintf(fp, "\t%d|%s|%d:%2.2d|", j, field(c.cut_name), c.cut_min,
              c.cut_sec);
      if (c.cut_art != nullptr)
        fprintf(fp, "%s\n", c.cut_art);
      else
        fprintf(fp, "\n");
    }
  }

  fprintf(fp, "*\n* Tape Configuration\n*\n");
  for (int s = 0; s < MAXSIDES; s++) {
    const struct tapestat &ts = tapes[s];
    fprintf(fp, "* Tape Side %d:\n* name, artist, number cuts, tot time\n", s);
    check_text(ts.ts_name, true, "title of tape side %d", s + 1);
    check_text(ts.ts_art, false, "artist of tape side %d", s + 1);
    fprintf(fp, "%s|%s|%d|%d\n", field(ts.ts_name), field(ts.ts_art),
            ts.ts_num, ts.ts_time);
    for (int k = 0; k < ts.ts_num && k < MAXTAPECUTS; k++) {
      const struct tape &t = ts.ts_tape[k];
      check_text(t.t_cname, false, "cut %d of tape side %d", k + 1, s + 1);
      check_text(t.t_cart, false, "artist of cut %d of tape side %d", k + 1,
                 s + 1);
      fprintf(fp, "\t%d|%d|%d|%s|", t.tape_rec, t.tape_cut, t.tape_sec,
              field(t.t_cname));
      if (t.t_cart != nullptr)
        fprintf(fp, "%s\n", t.t_cart);
      else
        fprintf(fp, "\n");
    }
    fprintf(fp, "*\n* End Tape Side %d\n*\n", s);
  }
}

void dump_config() {
  char buf[LINELEN];
  printf("\nEnter base name (1-8 chars) of Save File: ");
  get_answer(buf);
  char *base = clean_up(buf);
  if (*base == '\0')
    return;
  if (strcmp(base, "*") == 0) {
    write_config(stdout);
    return;
  }
  std::string fname;
  FILE *fp = open_out(base, ".dmp", 1, &fname);
  if (fp == nullptr)
    return;
  write_config(fp);
  close_out(fp, fname.c_str());
}

// One line of fp whole, without its line feed.  The writer puts a whole
// cut or title of up to a catalogue line's length into one line beside
// other fields, so a save-file line may be longer than any input line.
// False at the end of the file.
static bool read_whole(FILE *fp, std::string &buf) {
  buf.clear();
  int c;
  while ((c = getc(fp)) != EOF) {
    if (c == '\n')
      return true;
    buf += static_cast<char>(c);
  }
  return !buf.empty();
}

static void read_settings(const char *comment);

// Set while a load replaces the working set: the tape's settings are then
// taken from their comment line where the reader meets it.
static bool settings_wanted = false;

int next_line(std::string &buf, FILE *fp, char **flds, int maxflds) {
  for (;;) {
    if (!read_whole(fp, buf))
      return -1;
    char *p = clean_up(&buf[0]);
    if (*p == '*') {
      if (settings_wanted)
        read_settings(p);
      continue;
    }
    buf.erase(0, static_cast<size_t>(p - buf.data()));
    return split_flds(&buf[0], flds, '|', 0, maxflds);
  }
}

// One data line of the save file and its fields.
struct line {
  std::string buf;
  char *flds[MAXFLDS + 1];
  int n;
};

static int read_line(FILE *fp, struct line &l) {
  l.n = next_line(l.buf, fp, l.flds, MAXFLDS);
  return l.n;
}

// The first comment line the writer puts at the head of a working set.
static const char kSetMark[] = "* This file is a load file for the CD program.";

// A save file written with "append" holds one working set after another,
// each starting at a mark; data lines before the first mark are a set of
// their own (one written by hand).  Leaves fp at the start of the last
// set and returns the number of sets; a stream that cannot be repositioned
// is read from where it stands, as one set.
static int last_working_set(FILE *fp) {
  long start = ftell(fp);
  if (start < 0)
    return 1;
  long last = start;
  int sets = 0;
  bool data = false;  // a data line since the last mark
  std::string buf;
  for (;;) {
    long at = ftell(fp);
    if (!read_whole(fp, buf))
      break;
    const char *p = clean_up(&buf[0]);
    if (strcmp(p, kSetMark) == 0) {
      if (sets == 0 && data)
        sets++;
      sets++;
      last = at;
    } else if (*p != '*' && *p != '\0') {
      data = true;
    }
  }
  clearerr(fp);
  if (sets <= 1)
    last = start;
  if (fseek(fp, last, SEEK_SET) != 0)
    return 1;
  return sets;
}

// Where the load's messages go, and whether its listing of what it reads
// is wanted: set by read_config for the load in hand.
static FILE *out = stdout;
static bool listing = true;

// The tape's gap and leader from their comment line; any other comment is
// passed over.  Settings out of range are reported and the tape keeps
// what it had.
static void read_settings(const char *comment) {
  size_t mark = strlen(kSettingsMark);
  if (strncmp(comment, kSettingsMark, mark) != 0)
    return;
  std::string text = comment + mark;
  char *flds[3];
  long gap, leader;
  if (split_flds(&text[0], flds, '|', 0, 2) != 2 ||
      !read_num(flds[0], 0, MAXGAP, &gap) ||
      !read_num(flds[1], 0, MAXLEADER, &leader)) {
    fprintf(out, "\nTape gap and leader (%s) not understood: they stay %d "
                 "and %d seconds.\n", comment + mark, tapegap, tapeleader);
    return;
  }
  tapegap = static_cast<int16_t>(gap);
  tapeleader = static_cast<int16_t>(leader);
}

// Reads field text as a number and checks it against the tables' limits.
// A number out of range is reported as "what (text) out of range (lo to
// hi) where"; the result is then false.
static bool in_range(const char *text, long lo, long hi, long *value,
                     const char *what, const char *where) {
  *value = read_lead_num(text);
  if (*value >= lo && *value <= hi)
    return true;
  fprintf(out, "\n%s (%s) out of range (%ld to %ld) %s.\n", what, text, lo,
          hi, where);
  return false;
}

// A kept album line and its cut lines, into keep[i] and the cut table.
// False, after its messages, when the file is bad; the caller clears.
static bool load_album(FILE *fp, int i) {
  struct line l;
  if (read_line(fp, l) != 4) {
    fprintf(out, "\nWrong number of fields (%d) for Kept Album line.\n", l.n);
    return false;
  }
  if (listing)
    fprintf(out, "Album %d:\n%s|%s\n", i + 1, l.flds[0], l.flds[1]);
  long beg = read_lead_num(l.flds[2]);
  long end = read_lead_num(l.flds[3]);
  if (beg < 0 || beg > end || end > tcuts) {
    fprintf(out, "\nBad cut range (%s to %s) for Kept Album line: it must "
                 "lie within 0 to %d, in order.\n", l.flds[2], l.flds[3],
            tcuts);
    fprintf(out, "\nBad load file.  Clearing configuration.\n");
    return false;
  }
  struct keep &k = keep[i];
  set_text(&k.ka_name, l.flds[0][0] != '\0' ? l.flds[0] : nullptr);
  set_text(&k.ka_art, l.flds[1][0] != '\0' ? l.flds[1] : nullptr);
  k.ka_beg = static_cast<int16_t>(beg);
  k.ka_end = static_cast<int16_t>(end);

  for (int j = k.ka_beg; j < k.ka_end; j++) {
    if (read_line(fp, l) != 4) {
      fprintf(out, "\nWrong number of fields (%d) for Album Cut line.\n", l.n);
      return false;
    }
    long found = read_lead_num(l.flds[0]);
    if (found != j) {
      fprintf(out, "\nWrong Cut Number (%ld) found instead of %d.\n", found,
              j);
      fprintf(out, "\nBad load file.  Clearing configuration.\n");
      return false;
    }
    if (listing)
      fprintf(out, "\t%2d. %s|%s|%s\n", j - k.ka_beg + 1, l.flds[1],
              l.flds[2], l.flds[3]);
    std::string typed = l.flds[2];  // parse_time rewrites a full stop
    int16_t t = parse_time(l.flds[2]);
    if (t < 0) {
      fprintf(out, "\nBad time (%s) for Album Cut line.\n", typed.c_str());
      fprintf(out, "\nBad load file.  Clearing configuration.\n");
      return false;
    }
    struct cuts &c = cuts[j];
    set_text(&c.cut_name, l.flds[1]);
    c.cut_min = static_cast<int16_t>(t / 60);
    c.cut_sec = static_cast<int16_t>(t % 60);
    set_text(&c.cut_art, l.flds[3][0] != '\0' ? l.flds[3] : nullptr);
  }
  return true;
}

// A side line and its tape-cut lines, into tapes[s].  The side is emptied
// first, so nothing of its earlier cuts stays behind the new ones.  A bad
// tape-cut line ends the side at the entries read before it, its count
// and total made to match them.  The total is always the sum of the cuts'
// times: a side line that says otherwise is reported, and the sum kept.
static bool load_side(FILE *fp, int s) {
  struct line l;
  const char *side_where = "for Tape Side Line";
  if (read_line(fp, l) != 4) {
    fprintf(out, "\nWrong number of fields (%d) for Tape Side Line.\n", l.n);
    fprintf(out, "\nCorrupted Load File.\n");
    return false;
  }
  long num;
  if (!in_range(l.flds[2], 0, MAXTAPECUTS, &num, "Number of cuts",
                side_where)) {
    fprintf(out, "\nCorrupted Load File.\n");
    return false;
  }
  struct tapestat &ts = tapes[s];
  clear_side(ts);
  set_text(&ts.ts_name, l.flds[0][0] != '\0' ? l.flds[0] : nullptr);
  set_text(&ts.ts_art, l.flds[1][0] != '\0' ? l.flds[1] : nullptr);
  std::string said_total = l.flds[3];

  // At most 50 cuts of at most 32767 seconds: the sum fits ts_time.
  long total = 0;
  const char *cut_where = "in Tape Cut Line";
  for (int k = 0; k < num; k++) {
    if (read_line(fp, l) != 5) {
      fprintf(out, "\nWrong number of fields (%d) in Tape Cut Line.\n", l.n);
      fprintf(out, "Corrupted Load File.\n");
      return false;
    }
    // Only numbers a session makes: an album among the keep list's
    // places (a side keeps naming a place the keep list no longer fills),
    // and a cut from 0 up to the highest number "A" takes for an album
    // without cuts, 32767, less 1.
    long rec, cut, sec;
    if (!in_range(l.flds[0], 0, MAXKEEP - 1, &rec, "Album position",
                  cut_where) ||
        !in_range(l.flds[1], 0, INT16_MAX - 1, &cut, "Cut number",
                  cut_where) ||
        !in_range(l.flds[2], 0, INT16_MAX, &sec, "Time", cut_where)) {
      fprintf(out, "Corrupted Load File.\n");
      return false;
    }
    struct tape &t = ts.ts_tape[k];
    t.tape_rec = static_cast<int16_t>(rec);
    t.tape_cut = static_cast<int16_t>(cut);
    t.tape_sec = static_cast<int16_t>(sec);
    set_text(&t.t_cname, l.flds[3]);
    set_text(&t.t_cart, l.flds[4][0] != '\0' ? l.flds[4] : nullptr);
    // Counted as each entry is whole: a failure leaves no torn entry.
    total += sec;
    ts.ts_num = static_cast<int16_t>(k + 1);
    ts.ts_time = static_cast<int32_t>(total);
  }
  if (read_lead_num(said_total.c_str()) != total)
    fprintf(out, "\nTotal time (%s) of Tape Side %d differs from the sum of "
                 "its cuts (%ld); the sum is kept.\n", said_total.c_str(),
            s + 1, total);
  return true;
}

// The catalogue line against the catalogue the file must belong to.  False
// when the file is refused: after a mismatch, when the user cancels, or at
// once when asking is not wanted.
static bool same_catalogue(const struct line &l,
                           const struct config_check &check) {
  int bad = 0;
  long v = read_lead_num(l.flds[0]);
  if (v != check.tot_dat) {
    fprintf(out, "Wrong number of data files (%ld instead of %d)\n", v,
            check.tot_dat);
    bad++;
  }
  v = read_lead_num(l.flds[1]);
  if (v != check.tot_albums) {
    fprintf(out, "Wrong number of albums (%ld instead of %d)\n", v,
            check.tot_albums);
    bad++;
  }
  v = read_lead_num(l.flds[2]);
  if (v != MAXSIDES) {
    fprintf(out, "Wrong number of Max. Tape Sides (%ld instead of %d)\n", v,
            MAXSIDES);
    bad++;
  }
  if (strcmp(l.flds[3], check.mast_name) != 0) {
    fprintf(out, "Wrong master file name (%s instead of %s)\n", l.flds[3],
            check.mast_name);
    bad++;
  }
  if (bad == 0)
    return true;
  if (!check.ask)
    return false;
  char buf[LINELEN];
  printf("\nCancel this request? (y or n): ");
  get_answer(buf);
  char c = *clean_up(buf);
  return c == 'n' || c == 'N';
}

int read_config(FILE *fp, const struct config_check *check) {
  out = check->out != nullptr ? check->out : stdout;
  listing = check->list != 0;
  int sets = last_working_set(fp);
  if (sets > 1)
    fprintf(out, "\nThis file holds %d saved configurations; the last one "
                 "is loaded.\n", sets);
  struct line l;
  if (read_line(fp, l) != 4) {
    fprintf(out, "\nWrong number of fields (%d) in first line of input "
                 "file.\n", l.n);
    fprintf(out, "(Probably not a Load file.) Request Cancelled.\n");
    return 0;
  }
  // Without a catalogue to compare with, the file's own facts are shown.
  std::string file_mast = l.flds[3];
  long ndat = read_lead_num(l.flds[0]);
  long nalbums = read_lead_num(l.flds[1]);
  if (check->mast_name != nullptr) {
    if (!same_catalogue(l, *check))
      return 0;
    file_mast = check->mast_name;
    ndat = check->tot_dat;
    nalbums = check->tot_albums;
  }
  if (listing) {
    fprintf(out, "\nMaster file is %s\n", file_mast.c_str());
    fprintf(out, "%6ld data files in database.\n", ndat);
    fprintf(out, "%6ld albums in database.\n", nalbums);
    fprintf(out, "%6d possible sides to tape.\n", MAXSIDES);
  }

  if (read_line(fp, l) != 4) {
    fprintf(out, "\nWrong number of fields (%d) in second line.\n", l.n);
    fprintf(out, "\nRequest cancelled.\n");
    return 0;
  }
  // The counts must fit the tables before anything is replaced.
  const char *where = "in second line";
  long nkeep, ncuts, len, side;
  if (!in_range(l.flds[0], 0, MAXKEEP, &nkeep, "Number of kept albums",
                where) ||
      !in_range(l.flds[1], 0, MAXCUTS, &ncuts, "Number of cuts", where) ||
      !in_range(l.flds[2], 0, INT16_MAX, &len, "Tape side length", where) ||
      !in_range(l.flds[3], 0, MAXSIDES - 1, &side, "Current tape side",
                where)) {
    fprintf(out, "\nRequest cancelled.\n");
    return 0;
  }
  if (check->mast_name == nullptr) {
    set_text(&mast_name, file_mast.c_str());
    // A count no catalogue can have stays one that none has.
    tot_dat = static_cast<int16_t>(ndat >= 0 && ndat <= INT16_MAX ? ndat : -1);
    tot_albums =
        static_cast<int16_t>(nalbums >= 0 && nalbums <= INT16_MAX ? nalbums : -1);
  }

  // From here the working set is replaced.  The old keep list goes first,
  // so that none of its cuts stays in the pool beside the loaded ones.
  zap_all();
  tkeep = static_cast<int16_t>(nkeep);
  tcuts = static_cast<int16_t>(ncuts);
  tapelen = static_cast<int16_t>(len);
  tapeside = static_cast<int16_t>(side);
  // A file without the settings line was saved with the defaults.
  tapegap = DEFAULT_GAP;
  tapeleader = DEFAULT_LEADER;
  struct wanting {
    wanting() { settings_wanted = true; }
    ~wanting() { settings_wanted = false; }
  } settings_read;
  if (listing) {
    fprintf(out, "\n");
    fprintf(out, "%6d albums kept.\n", tkeep);
    fprintf(out, "%6d cuts in the kept albums.\n", tcuts);
    fprintf(out, "Each tape side holds %s\n", str_time(tapelen));
    fprintf(out, "Current tape side is %d\n", tapeside + 1);
  }

  for (int i = 0; i < tkeep; i++)
    if (!load_album(fp, i)) {
      zap_all();
      return 0;
    }
  for (int s = 0; s < MAXSIDES; s++)
    if (!load_side(fp, s)) {
      zap_all();
      return 0;
    }
  return 1;
}

void load_from(FILE *fp) {
  struct config_check check = {tot_dat, tot_albums, field(mast_name), 1,
                               stdout, 1};
  read_config(fp, &check);
}

void load_config() {
  char buf[LINELEN];
  printf("\nEnter base name (1-8 chars) of Load file: ");
  get_answer(buf);
  std::string fname = std::string(clean_up(buf)) + ".dmp";
  struct stat st;
  if (stat(fname.c_str(), &st) != 0) {
    printf("\nFile %s doesn't exist.  Request cancelled.\n", fname.c_str());
    return;
  }
  FILE *fp = open_in(fname.c_str());
  if (fp == nullptr) {
    printf("\nUnable to open file %s.  Command cancelled.\n", fname.c_str());
    return;
  }
  load_from(fp);
  fclose(fp);
}
