// The cassette label: sides 1 and 2 make the first cassette, sides 3 and
// 4 the second.  Answers and defaults are held as strings, so two long
// side titles joined for a default are written whole.  A label file is
// written only once every answer is in: input that ends half-way leaves
// no torn label behind, and an earlier one as it was.
#include "write_label.h"

#include <cstring>
#include <ctime>
#include <string>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "listings.h"
#include "open_out.h"
#include "times.h"

// Where the label's lines go: the console as they come, or held for the
// file until the last answer.  ended is set when input ran out.
struct label_out {
  bool console;
  std::string held;
  bool ended;
};

static void put(struct label_out &o, const std::string &text) {
  if (o.console)
    fputs(text.c_str(), stdout);
  else
    o.held += text;
}

// text with every control byte made a blank.  A label file is read back
// line by line as text: a typed control byte (or one from a data file)
// would end a line early, or make the file look like no text at all.
static std::string printable(std::string text) {
  for (char &c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
      c = ' ';
  }
  return text;
}

// The answer to the prompt just printed, or def when it is empty.
static std::string answer_or(struct label_out &o, const std::string &def) {
  char buf[LINELEN];
  if (!get_answer(buf))
    o.ended = true;
  char *answer = clean_up(buf);
  return printable(*answer != '\0' ? std::string(answer) : def);
}

// Today as month/day/year, without leading zeros.
static std::string today() {
  time_t now = time(nullptr);
  struct tm *tm = localtime(&now);
  if (tm == nullptr)
    return std::string();
  char buf[64];
  snprintf(buf, sizeof buf, "%d/%d/%d", tm->tm_mon + 1, tm->tm_mday,
           tm->tm_year + 1900);
  return buf;
}

// The first side's text, and the second's after " / " when it differs;
// an unset text counts as empty, and an empty one (a side without cuts)
// is left out rather than leave a " / " hanging.
static std::string joined(const char *a, const char *b) {
  std::string first = a != nullptr ? a : "";
  std::string second = b != nullptr ? b : "";
  if (first.empty() || second.empty())
    return first + second;
  return first == second ? first : first + " / " + second;
}

static void label_cuts(struct label_out &o, const struct tapestat &ts) {
  for (int i = 0; i < ts.ts_num && i < MAXTAPECUTS; i++) {
    const struct tape &t = ts.ts_tape[i];
    std::string line = std::string("\t") + printable(shown(t.t_cname));
    if (t.tape_sec > 0)
      line += std::string(" (") + str_time(t.tape_sec) + ")";
    put(o, line + "\n");
  }
}

// The questions of one cassette and its lines.  False when input ended.
static bool write_cassette(struct label_out &o, int a, int b) {
  const struct tapestat &A = tapes[a];
  const struct tapestat &B = tapes[b];
  printf("\nProcessing sides %d and %d ...\n", a + 1, b + 1);

  std::string def = "studio";
  printf("\nEnter type of recording (default:%s): ", def.c_str());
  std::string type = answer_or(o, def);
  put(o, type + "\n");
  bool concert = type != "studio";

  def = today();
  printf("\nEnter date of recording (default:%s): ", def.c_str());
  put(o, answer_or(o, def) + "\n");

  if (concert) {
    printf("\nEnter source (sdb, aud, etc.): ");
    put(o, answer_or(o, "") + "\n");
    printf("\nEnter generation of tape: ");
    put(o, answer_or(o, "") + "\n");
  }

  def = "dolby";
  printf("\nEnter noise reduction (default:%s): ", def.c_str());
  put(o, answer_or(o, def) + "\n");

  def = joined(A.ts_art, B.ts_art);
  printf("\nEnter Artist (default:%s): ", def.c_str());
  put(o, answer_or(o, def) + "\n");

  def = joined(A.ts_name, B.ts_name);
  printf("\nEnter Title (default=%s): ", def.c_str());
  put(o, answer_or(o, def) + "\n");

  printf("\nEnter title for large label: ");
  put(o, answer_or(o, "") + "\n");

  label_cuts(o, A);
  put(o, "\n");
  label_cuts(o, B);
  return !o.ended;
}

void write_label(const char *bname) {
  // A cassette whose first side is empty is left out, whatever its
  // second side holds.  With none left there is nothing to label: an
  // empty file would only replace a label made earlier.
  bool any = false;
  for (int a = 0; a + 1 < MAXSIDES; a += 2)
    any = any || tapes[a].ts_num > 0;
  if (!any) {
    eprintf("No cassette to label: sides 1 and 3 hold no cuts.\n");
    return;
  }

  struct label_out o = {strcmp(bname, "*") == 0, std::string(), false};
  std::string fname;
  bool append = false;
  if (!o.console && !choose_out(bname, ".cas", 1, &fname, &append))
    return;
  for (int a = 0; a + 1 < MAXSIDES; a += 2)
    if (tapes[a].ts_num > 0 && !write_cassette(o, a, a + 1))
      return;
  if (o.console)
    return;
  FILE *fp = open_chosen(fname, append);
  if (fp == nullptr)
    return;  // reported; the answers are lost, not the plan
  fputs(o.held.c_str(), fp);
  close_out(fp, fname.c_str());
}
