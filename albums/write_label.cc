// The cassette label: sides 1 and 2 make the first cassette, sides 3 and
// 4 the second.  Answers and defaults are held as strings, so two long
// side titles joined for a default are written whole.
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

// The answer to the prompt just printed, or def when it is empty.
static std::string answer_or(const std::string &def) {
  char buf[LINELEN];
  get_answer(buf);
  char *answer = clean_up(buf);
  return *answer != '\0' ? std::string(answer) : def;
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
// an unset text counts as empty.
static std::string joined(const char *a, const char *b) {
  std::string first = a != nullptr ? a : "";
  std::string second = b != nullptr ? b : "";
  return first == second ? first : first + " / " + second;
}

static void label_cuts(FILE *fp, const struct tapestat &ts) {
  for (int i = 0; i < ts.ts_num && i < MAXTAPECUTS; i++) {
    const struct tape &t = ts.ts_tape[i];
    fprintf(fp, "\t%s", shown(t.t_cname));
    if (t.tape_sec > 0)
      fprintf(fp, " (%s)\n", str_time(t.tape_sec));
    else
      fprintf(fp, "\n");
  }
}

static void write_cassette(FILE *fp, int a, int b) {
  const struct tapestat &A = tapes[a];
  const struct tapestat &B = tapes[b];
  printf("\nProcessing sides %d and %d ...\n", a + 1, b + 1);

  std::string def = "studio";
  printf("\nEnter type of recording (default:%s): ", def.c_str());
  std::string type = answer_or(def);
  fprintf(fp, "%s\n", type.c_str());
  bool concert = type != "studio";

  def = today();
  printf("\nEnter date of recording (default:%s): ", def.c_str());
  fprintf(fp, "%s\n", answer_or(def).c_str());

  if (concert) {
    printf("\nEnter source (sdb, aud, etc.): ");
    fprintf(fp, "%s\n", answer_or("").c_str());
    printf("\nEnter generation of tape: ");
    fprintf(fp, "%s\n", answer_or("").c_str());
  }

  def = "dolby";
  printf("\nEnter noise reduction (default:%s): ", def.c_str());
  fprintf(fp, "%s\n", answer_or(def).c_str());

  def = joined(A.ts_art, B.ts_art);
  printf("\nEnter Artist (default:%s): ", def.c_str());
  fprintf(fp, "%s\n", answer_or(def).c_str());

  def = joined(A.ts_name, B.ts_name);
  printf("\nEnter Title (default=%s): ", def.c_str());
  fprintf(fp, "%s\n", answer_or(def).c_str());

  printf("\nEnter title for large label: ");
  fprintf(fp, "%s\n", answer_or("").c_str());

  label_cuts(fp, A);
  fprintf(fp, "\n");
  label_cuts(fp, B);
}

void write_label(const char *bname) {
  bool console = strcmp(bname, "*") == 0;
  FILE *fp = stdout;
  std::string fname;
  if (!console) {
    fp = open_out(bname, ".cas", 1, &fname);
    if (fp == nullptr)
      return;
  }
  // A cassette whose first side is empty is left out, whatever its
  // second side holds.
  for (int a = 0; a + 1 < MAXSIDES; a += 2)
    if (tapes[a].ts_num > 0)
      write_cassette(fp, a, a + 1);
  if (!console)
    close_out(fp, fname.c_str());
}
