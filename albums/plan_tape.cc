// Filling a side and balancing a cassette: the dialogues around the exact
// choices of fill_side and balance_sides.  Both show what they propose as
// the side listing would, and change nothing without a yes.  Both count a
// side as it is recorded, with the tape's gap and leader, which G sets.
#include "plan_tape.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "add_tape.h"
#include "balance_sides.h"
#include "console.h"
#include "define.h"
#include "fields.h"
#include "fill_side.h"
#include "listings.h"
#include "numbers.h"
#include "side_length.h"
#include "times.h"

namespace {

// Asks prompt (which shows *slot) until the answer is a number of seconds
// from 0 to max, which goes to *slot; ENTER keeps *slot.
void ask_seconds(const char *prompt, int max, int16_t *slot) {
  char buf[LINELEN];
  for (;;) {
    printf(prompt, *slot);
    get_answer(buf);
    char *answer = clean_up(buf);
    if (*answer == '\0')
      return;
    long sec;
    if (read_num(answer, 0, max, &sec)) {
      *slot = static_cast<int16_t>(sec);
      return;
    }
    eprintf("Invalid time (%s): from 0 to %d seconds.  Try again.\n", answer,
            max);
  }
}

// The tape's gap, asked with its current value as the default; the answer
// becomes the tape's gap.
int ask_gap() {
  ask_seconds("Seconds between cuts (ENTER for %d): ", MAXGAP, &tapegap);
  return tapegap;
}

// The seconds the side lasts as recorded, with its cuts as they stand,
// gap seconds between two of them.
long side_now(const struct tapestat &ts, long gap) {
  std::vector<long> secs;
  for (int i = 0; i < ts.ts_num; i++)
    secs.push_back(ts.ts_tape[i].tape_sec);
  return side_length(secs, gap, tapeleader);
}

bool said_yes(const char *prompt) {
  char buf[LINELEN];
  printf("%s", prompt);
  get_answer(buf);
  char *answer = clean_up(buf);
  return *answer == 'y' || *answer == 'Y';
}

// Marks in chosen the kept albums named by the answer; ENTER names all.
// False, after saying why in the keep menu's words, when the answer names
// no album right.
bool choose_albums(bool chosen[MAXKEEP]) {
  char buf[LINELEN];
  printf("Fill side %d from which kept albums (1 to %d, ENTER for all): ",
         tapeside + 1, tkeep);
  get_answer(buf);
  char *answer = clean_up(buf);
  if (*answer == '\0') {
    for (int p = 0; p < tkeep; p++)
      chosen[p] = true;
    return true;
  }
  int16_t beg[MAXKEEP], end[MAXKEEP];
  int nranges = parse_nums(answer, beg, end, MAXKEEP);
  if (nranges < 1) {
    printf("Invalid range entered (%s).\n", answer);
    return false;
  }
  // A reversed range would choose nothing and leave the user guessing.
  for (int r = 0; r < nranges; r++)
    if (beg[r] < 1 || beg[r] > end[r] || end[r] > tkeep) {
      printf("Invalid range entered (%d to %d).\n", beg[r], end[r]);
      return false;
    }
  for (int r = 0; r < nranges; r++)
    for (int p = beg[r]; p <= end[r]; p++)
      chosen[p - 1] = true;
  return true;
}

bool same_text(const char *a, const char *b) {
  return a == nullptr || b == nullptr ? a == b : strcmp(a, b) == 0;
}

// Whether cut c (from 0) of kept album p, lasting sec, stands on any side.
// An entry holds it only when its album and cut numbers, its name and its
// time all match: the sides keep their entries when the keep list is
// cleared or replaced, and such an entry names by number a cut it is not.
bool on_a_side(int p, int c, long sec) {
  const char *name = cuts[keep[p].ka_beg + c].cut_name;
  for (const struct tapestat &ts : tapes)
    for (int i = 0; i < ts.ts_num; i++) {
      const struct tape &t = ts.ts_tape[i];
      if (t.tape_rec == p && t.tape_cut == c && t.tape_sec == sec &&
          same_text(t.t_cname, name))
        return true;
    }
  return false;
}

// A kept cut that may fill the side.
struct candidate {
  int rec, cut;  // album and cut, from 0
  int sec;
};

}  // namespace

void fill_tape() {
  if (tkeep < 1) {
    eprintf("No albums kept yet.  Use K to keep albums first.\n");
    return;
  }
  bool chosen[MAXKEEP] = {};
  if (!choose_albums(chosen))
    return;
  int gap = ask_gap();

  std::vector<candidate> cands;
  std::vector<long> secs;
  int untimed = 0;
  for (int p = 0; p < tkeep; p++) {
    if (!chosen[p])
      continue;
    for (int c = 0; c < keep[p].ka_end - keep[p].ka_beg; c++) {
      const struct cuts &cut = cuts[keep[p].ka_beg + c];
      long sec = cut.cut_min * 60L + cut.cut_sec;
      // As for "A", a time no 16-bit field holds is as good as none.
      if (sec < 1 || sec > INT16_MAX) {
        untimed++;
        continue;
      }
      if (on_a_side(p, c, sec))
        continue;
      cands.push_back({p, c, static_cast<int>(sec)});
      // An added cut costs its time and one gap (room_for_cuts).
      secs.push_back(sec + gap);
    }
  }
  if (untimed > 0)
    printf("%d kept cuts without a time are left out.\n", untimed);

  struct tapestat &ts = tapes[tapeside];
  long now = side_now(ts, gap);
  long room = room_for_cuts(tapelen, now, ts.ts_num, gap, tapeleader);
  std::vector<int> fill = fill_side(secs, room, MAXTAPECUTS - ts.ts_num);
  if (fill.empty()) {
    long left = tapelen - now;
    printf("No kept cut fits the %s left on side %d.\n",
           str_time(left > 0 ? left : 0), tapeside + 1);
    return;
  }
  // What is left is counted as the side will be recorded: leader, cuts
  // and the gaps between them.
  std::vector<long> after;
  for (int i = 0; i < ts.ts_num; i++)
    after.push_back(ts.ts_tape[i].tape_sec);
  long time = 0;
  for (int k : fill) {
    time += cands[k].sec;
    after.push_back(cands[k].sec);
  }
  long leaving = tapelen - side_length(after, gap, tapeleader);
  printf("Proposed for side %d: %d cuts for ", tapeside + 1,
         static_cast<int>(fill.size()));
  printf("%s, leaving ", str_time(time));
  printf("%s with leader and gaps\n", str_time(leaving));
  for (size_t k = 0; k < fill.size(); k++) {
    const candidate &cand = cands[fill[k]];
    const struct cuts &cut = cuts[keep[cand.rec].ka_beg + cand.cut];
    struct tape t = {static_cast<int16_t>(cand.rec),
                     static_cast<int16_t>(cand.cut),
                     static_cast<int16_t>(cand.sec), cut.cut_name, cut.cut_art};
    list_tcut(ts.ts_num + static_cast<int>(k), stdout, t);
  }
  if (!said_yes("Add these cuts? (y or n): "))
    return;
  for (int k : fill)
    store_cut(cands[k].rec, cands[k].cut + 1);
}

void balance_tape() {
  int first = tapeside < 2 ? 0 : 2, second = first + 1;
  struct tapestat &a = tapes[first], &b = tapes[second];
  if (a.ts_num + b.ts_num == 0) {
    printf("Sides %d and %d have no cuts.\n", first + 1, second + 1);
    return;
  }
  bool keep_order = said_yes("Keep the order of the cuts (y or n): ");
  int gap = ask_gap();

  // The cuts of both sides in one sequence; the entries still own their
  // names until a new layout is taken.
  std::vector<struct tape> seq(a.ts_tape, a.ts_tape + a.ts_num);
  seq.insert(seq.end(), b.ts_tape, b.ts_tape + b.ts_num);
  // Each cut weighs its time and one gap: a side of cuts then lasts the
  // sum of their weights and leader − gap, the same for both sides, so
  // the best split of the weights is the best split of the recorded sides.
  std::vector<long> secs;
  for (const struct tape &t : seq)
    secs.push_back(t.tape_sec + gap);
  // The sides are too long together as they are recorded, with this gap.
  long together = side_now(a, gap) + side_now(b, gap);
  std::vector<char> on_first;
  if (together <= MAXBALANCE)
    on_first = balance_sides(secs, keep_order, MAXTAPECUTS);
  if (on_first.empty()) {
    eprintf("Sides %d and %d last %s together: too long to balance.\n",
            first + 1, second + 1, str_time(together));
    return;
  }

  long recorded[2];
  for (int pass = 0; pass < 2; pass++) {
    int num = 0;
    long time = 0;
    std::vector<long> side_secs;
    for (size_t i = 0; i < seq.size(); i++)
      if ((on_first[i] != 0) == (pass == 0)) {
        num++;
        time += seq[i].tape_sec;
        side_secs.push_back(seq[i].tape_sec);
      }
    recorded[pass] = side_length(side_secs, gap, tapeleader);
    side_summary(stdout, pass == 0 ? first : second, num, time);
    num = 0;
    for (size_t i = 0; i < seq.size(); i++)
      if ((on_first[i] != 0) == (pass == 0))
        list_tcut(num++, stdout, seq[i]);
  }
  printf("Sides %d and %d last ", first + 1, second + 1);
  printf("%s and ", str_time(recorded[0]));
  printf("%s with leader and gaps.\n", str_time(recorded[1]));
  if (!said_yes("Use this layout? (y or n): "))
    return;
  bool was_empty[2] = {a.ts_num == 0, b.ts_num == 0};

  // The names move with their entries: the old places give them up
  // without releasing them.
  for (struct tapestat *ts : {&a, &b}) {
    for (int i = 0; i < ts->ts_num; i++) {
      ts->ts_tape[i].t_cname = nullptr;
      ts->ts_tape[i].t_cart = nullptr;
      clear_tape(ts->ts_tape[i]);
    }
    ts->ts_num = 0;
    ts->ts_time = 0;
  }
  for (size_t i = 0; i < seq.size(); i++) {
    struct tapestat &ts = on_first[i] ? a : b;
    ts.ts_tape[ts.ts_num++] = seq[i];
    ts.ts_time += seq[i].tape_sec;
  }
  // A side that had no cut gets its artist and title as A gives them.
  if (was_empty[0] && a.ts_num > 0)
    name_side(a);
  if (was_empty[1] && b.ts_num > 0)
    name_side(b);
}

void tape_spacing() {
  ask_seconds("Seconds between cuts (ENTER for %d): ", MAXGAP, &tapegap);
  ask_seconds("Seconds of leader before the first cut (ENTER for %d): ",
              MAXLEADER, &tapeleader);
  printf("Sides are recorded with %d seconds between cuts and a leader of "
         "%d seconds\n", tapegap, tapeleader);
}
