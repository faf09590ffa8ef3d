// Adding cuts to the current tape side: choosing a kept album, naming its
// cuts by numbers and ranges, typing in the cuts of an album that has
// none, and the side's artist and title when its first cut arrives.
#include "add_tape.h"

#include <cstdint>
#include <cstdio>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "listings.h"
#include "numbers.h"
#include "times.h"

// Asks prompt until the answer is a time parse_time can read; an empty
// answer gives 0.  A side never takes a negative time: negative times
// mark deleted entries, and the side's total would shrink.
static int16_t ask_time(const char *prompt) {
  char buf[LINELEN];
  for (;;) {
    printf("%s", prompt);
    get_answer(buf);
    char *answer = clean_up(buf);
    int16_t sec = parse_time(answer);
    if (sec >= 0)
      return sec;
    eprintf("Invalid time (%s).  Try again.\n", answer);
  }
}

// Asks for one of the side's texts, with dflt (may be none) offered by
// prompt; "?" gives "Various".  The answer replaces *slot.
static void ask_side_text(const char *prompt, const char *dflt, char **slot) {
  char buf[LINELEN];
  printf(prompt, shown(dflt));
  get_answer(buf);
  char *answer = clean_up(buf);
  if (*answer == '\0')
    set_text(slot, dflt);
  else if (*answer == '?')
    set_text(slot, "Various");
  else
    set_text(slot, answer);
}

// Fills entry t, place i of the side (from 0), with cut number c (from
// 1) of kept album p, which has cuts.
static void fill_cut(struct tape &t, int p, int c, int i) {
  const struct cuts &cut = cuts[keep[p].ka_beg + c - 1];
  t.tape_rec = static_cast<int16_t>(p);
  t.tape_cut = static_cast<int16_t>(c - 1);
  long sec = cut.cut_min * 60L + cut.cut_sec;
  // A time that fits no 16-bit field is as good as none.
  if (sec < 1 || sec > INT16_MAX) {
    char prompt[LINELEN];
    snprintf(prompt, sizeof prompt,
             "No time given for cut %d on album %d.  Enter in MM:SS format: ",
             i + 1, p + 1);
    sec = ask_time(prompt);
  }
  t.tape_sec = static_cast<int16_t>(sec);
  set_text(&t.t_cname, cut.cut_name);
  set_text(&t.t_cart, cut.cut_art);
}

// Fills entry t with a cut typed in by hand as cut number c of kept
// album p, which has none.  False when the user skipped it with an empty
// name or artist; t then holds no text.
static bool type_cut(struct tape &t, int p, int c) {
  char buf[LINELEN];
  char prompt[LINELEN];
  printf("Enter name of cut %d: ", c);
  get_answer(buf);
  char *name = clean_up(buf);
  if (*name == '\0')
    return false;
  set_text(&t.t_cname, name);
  printf("Enter Artist for cut %d: ", c);
  get_answer(buf);
  char *artist = clean_up(buf);
  if (*artist == '\0') {
    set_text(&t.t_cname, nullptr);
    return false;
  }
  set_text(&t.t_cart, artist);
  t.tape_rec = static_cast<int16_t>(p);
  t.tape_cut = static_cast<int16_t>(c - 1);
  snprintf(prompt, sizeof prompt, "Enter time for cut %d: ", c);
  t.tape_sec = ask_time(prompt);
  return true;
}

// The artist and title a side takes by default from its first cut t: the
// cut's own artist, else its album's, and the album's title; none where
// they are missing.
static const char *default_artist(const struct tape &t) {
  if (t.t_cart != nullptr)
    return t.t_cart;
  return t.tape_rec >= 0 && t.tape_rec < tkeep ? keep[t.tape_rec].ka_art
                                                : nullptr;
}

static const char *default_title(const struct tape &t) {
  return t.tape_rec >= 0 && t.tape_rec < tkeep ? keep[t.tape_rec].ka_name
                                                : nullptr;
}

void name_side(struct tapestat &ts) {
  if (ts.ts_num < 1)
    return;
  set_text(&ts.ts_art, default_artist(ts.ts_tape[0]));
  set_text(&ts.ts_name, default_title(ts.ts_tape[0]));
}

void store_cut(int p, int c) {
  struct tapestat &ts = tapes[tapeside];
  int i = ts.ts_num;
  if (i >= MAXTAPECUTS) {
    eprintf("You can only store %d cuts per tape\n", MAXTAPECUTS);
    return;
  }
  struct tape &t = ts.ts_tape[i];
  const struct keep &album = keep[p];
  if (album.ka_end > album.ka_beg)
    fill_cut(t, p, c, i);
  else if (!type_cut(t, p, c))
    return;
  if (i == 0) {
    ask_side_text("Enter ARTIST for tape (default %s, ? for `Various')\n",
                  default_artist(t), &ts.ts_art);
    ask_side_text("Enter TITLE for tape side (default %s, ? for `Various')\n",
                  default_title(t), &ts.ts_name);
  }
  ts.ts_time += t.tape_sec;
  ts.ts_num++;
}

// Shows kept album p with its cuts, asks which to tape and stores them.
// False when the answer was empty.
static bool tape_album(int p) {
  char buf[LINELEN];
  list_album(stdout, p, 1);
  int n = keep[p].ka_end - keep[p].ka_beg;
  if (n >= 1) {
    printf("Enter cut number(s) (1 to %d): ", n);
  } else {
    printf("Album has no cuts defined.\n");
    printf("You will have to enter the information manually.\n");
    printf("I will ask you for the information as I need it.\n");
    printf("\nEnter cut number(s) to tape: ");
  }
  get_answer(buf);
  char *answer = clean_up(buf);
  if (*answer == '\0')
    return false;
  int16_t cut_beg[MAXTAPECUTS], cut_end[MAXTAPECUTS];
  int nranges = parse_nums(answer, cut_beg, cut_end, MAXTAPECUTS);
  for (int k = 0; k < nranges; k++) {
    int first = cut_beg[k], last = cut_end[k];
    if (first < 1 || last < first || (n >= 1 && last > n)) {
      printf("Invalid range #%d (%d to %d)\n", k, first, last);
      continue;
    }
    for (int c = first; c <= last; c++) {
      // Cuts typed by hand are asked for only while the side has room.
      if (n < 1 && tapes[tapeside].ts_num >= MAXTAPECUTS) {
        eprintf("You can only store %d cuts per tape\n", MAXTAPECUTS);
        break;
      }
      store_cut(p, c);
    }
  }
  return true;
}

void add_tape() {
  char buf[LINELEN];
  if (tkeep < 1) {
    eprintf("No albums kept yet.  Use K to keep albums first.\n");
    return;
  }
  bool more = true;
  while (more) {
    tape_used(stdout, tapeside);
    int p = 0;
    if (tkeep >= 2) {
      printf("\nEnter position number of album or ENTER to end: ");
      get_answer(buf);
      if (*clean_up(buf) == '\0')
        return;
      long pos = read_lead_num(buf);
      if (pos < 1 || pos > tkeep) {
        printf("Invalid album position (%s).  Try again.\n", buf);
        continue;
      }
      p = static_cast<int>(pos - 1);
    }
    more = tape_album(p) && tkeep >= 2;
  }
}
