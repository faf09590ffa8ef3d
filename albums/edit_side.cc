// Deleting, moving and editing cuts on the current tape side.  Both keep the
// side's entries in use at its start and in playing order, its time the
// sum of theirs, and every name owned by exactly one entry in use.
#include "edit_side.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "listings.h"
#include "numbers.h"
#include "times.h"

// The most ranges one deletion answer may hold.
enum { MAXDELRANGES = 500 };

void move_tcut(int side, int dest, int src) {
  tapes[side].ts_tape[dest] = tapes[side].ts_tape[src];
}

void del_tape() {
  struct tapestat &ts = tapes[tapeside];
  tape_used(stdout, tapeside);
  if (ts.ts_num < 1) {
    printf("Nothing to delete.  Command cancelled.\n");
    return;
  }
  ontape(stdout, tapeside);
  printf("Enter cut to delete (1 to %d) or ENTER to cancel: ", ts.ts_num);
  char buf[LINELEN];
  get_answer(buf);
  char *answer = clean_up(buf);
  if (*answer == '\0')
    return;
  int16_t delbeg[MAXDELRANGES], delend[MAXDELRANGES];
  int nranges = parse_nums(answer, delbeg, delend, MAXDELRANGES);
  if (nranges < 1)
    return;
  for (int k = 0; k < nranges; k++)
    for (int j = delbeg[k]; j <= delend[k]; j++) {
      if (j < 1 || j > ts.ts_num) {
        printf("Invalid range (%d to %d)\n", delbeg[k], delend[k]);
        return;
      }
      list_tcut(j - 1, stdout, ts.ts_tape[j - 1]);
    }
  printf("Delete? (y or n): ");
  get_answer(buf);
  answer = clean_up(buf);
  if (*answer != 'y' && *answer != 'Y') {
    printf("Delete cancelled.\n");
    return;
  }

  // Marked apart from the times, so that a cut named twice is deleted
  // and counted once whatever its time.
  bool marked[MAXTAPECUTS] = {};
  long deleted = 0;
  for (int k = 0; k < nranges; k++)
    for (int j = delbeg[k]; j <= delend[k]; j++) {
      struct tape &t = ts.ts_tape[j - 1];
      if (marked[j - 1])
        continue;
      marked[j - 1] = true;
      set_text(&t.t_cname, nullptr);
      set_text(&t.t_cart, nullptr);
      deleted += t.tape_sec;
      t.tape_sec = -1;
    }

  // Close the gaps.  A place an entry moved away from gives up its names
  // without releasing them: the entry now at its new place owns them.
  int kept = 0;
  for (int e = 0; e < ts.ts_num; e++) {
    if (marked[e])
      continue;
    if (e != kept) {
      move_tcut(tapeside, kept, e);
      ts.ts_tape[e].t_cname = nullptr;
      ts.ts_tape[e].t_cart = nullptr;
    }
    kept++;
  }
  ts.ts_num = static_cast<int16_t>(kept);
  ts.ts_time -= deleted;
}

void move_tape() {
  struct tapestat &ts = tapes[tapeside];
  int maxcut = ts.ts_num;
  if (maxcut < 2) {
    printf("Nothing to move.\n");
    return;
  }
  ontape(stdout, tapeside);
  printf("Enter position (1 to %d) of cut to move or ENTER to cancel: ",
         maxcut);
  char buf[LINELEN];
  get_answer(buf);
  if (*clean_up(buf) == '\0')
    return;
  long from = read_lead_num(buf);
  if (from < 1 || from > maxcut) {
    printf("Invalid position.  Command cancelled.\n");
    return;
  }
  list_tcut(static_cast<int>(from - 1), stdout, ts.ts_tape[from - 1]);
  printf("Enter position (1 to %d) of where to move cut %d or ENTER to cancel: ",
         maxcut, static_cast<int>(from));
  get_answer(buf);
  clean_up(buf);
  long to = read_lead_num(buf);
  if (to < 1 || to > maxcut) {
    printf("Invalid position.  Command cancelled.\n");
    return;
  }
  if (to == from) {
    printf("It's already there.  Command cancelled.\n");
    return;
  }
  int old_at = static_cast<int>(from - 1), new_at = static_cast<int>(to - 1);
  struct tape tapesave = ts.ts_tape[old_at];
  if (old_at < new_at)
    for (int e = old_at; e < new_at; e++)
      move_tcut(tapeside, e, e + 1);
  else
    for (int e = old_at; e > new_at; e--)
      move_tcut(tapeside, e, e - 1);
  ts.ts_tape[new_at] = tapesave;
  printf("Cut moved from position %d to position %d\n", old_at + 1, new_at + 1);
}

// Whether the seconds of a time parse_time has read are below 60.
// parse_time takes "1:75" as 2:15; a time typed here is a cut's own, and
// such a time is more likely a slip than meant.
static bool seconds_below_60(const char *answer) {
  const char *p = strpbrk(answer, ":.");
  if (p == nullptr)
    return true;
  p++;
  while (*p == ' ' || *p == '\t')
    p++;
  long seconds = 0;
  for (; *p >= '0' && *p <= '9' && seconds < 60; p++)
    seconds = seconds * 10 + (*p - '0');
  return seconds < 60;
}

// Asks for the new time of entry t on side ts until it is one the side
// can take: above 0, its seconds below 60, and not pushing the side's
// total past the 16 bits a time is shown and saved in.  ENTER keeps the
// time.
static void edit_time(struct tapestat &ts, struct tape &t) {
  char buf[LINELEN];
  for (;;) {
    printf("Time (ENTER keeps %s): ", str_time(t.tape_sec));
    get_answer(buf);
    char *answer = clean_up(buf);
    if (*answer == '\0')
      return;
    std::string typed = answer;  // parse_time rewrites a full stop
    int16_t sec = parse_time(answer);
    long total = ts.ts_time - t.tape_sec + sec;
    if (sec > 0 && !seconds_below_60(answer)) {
      eprintf("Invalid time (%s): the seconds must be below 60.  Try "
              "again.\n", typed.c_str());
    } else if (sec > 0 && total > INT16_MAX && sec > t.tape_sec) {
      eprintf("Invalid time (%s): the side would last longer than %s.  Try "
              "again.\n", typed.c_str(), str_time(INT16_MAX));
    } else if (sec > 0) {
      ts.ts_time = total;
      t.tape_sec = sec;
      return;
    } else {
      eprintf("Invalid time (%s).  Try again.\n", typed.c_str());
    }
  }
}

void edit_tape() {
  struct tapestat &ts = tapes[tapeside];
  if (ts.ts_num < 1) {
    printf("Side %d has no cuts.\n", tapeside + 1);
    return;
  }
  char buf[LINELEN];
  for (;;) {
    printf("Enter position (1 to %d) to edit, or ENTER to return: ",
           ts.ts_num);
    get_answer(buf);
    if (*clean_up(buf) == '\0')
      return;
    long pos = read_lead_num(buf);
    if (pos < 1 || pos > ts.ts_num) {
      printf("Invalid position (%s).\n", buf);
      continue;
    }
    struct tape &t = ts.ts_tape[pos - 1];
    printf("Name (ENTER keeps %s): ", shown(t.t_cname));
    get_answer(buf);
    char *answer = clean_up(buf);
    if (*answer != '\0')
      set_text(&t.t_cname, answer);
    edit_time(ts, t);
    // With no artist to keep, ENTER and "-" alike leave none.
    if (t.t_cart != nullptr)
      printf("Artist (ENTER keeps %s, - for none): ", t.t_cart);
    else
      printf("Artist (ENTER for none): ");
    get_answer(buf);
    answer = clean_up(buf);
    if (answer[0] == '-' && answer[1] == '\0')
      set_text(&t.t_cart, nullptr);
    else if (*answer != '\0')
      set_text(&t.t_cart, answer);
    list_tcut(static_cast<int>(pos - 1), stdout, t);
  }
}
