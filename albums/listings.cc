// The listings of the keep list and the tape sides, and their clearing.
#include "listings.h"

#include "console.h"
#include "cut_pool.h"
#include "define.h"
#include "fields.h"
#include "times.h"

const char *shown(const char *text) {
  return text != nullptr ? text : "(null)";
}

// On the console with cuts it pauses after each album, and without cuts once at the end. Into a
// file it never pauses and adds the CD changer reminder to the header.
void list_albums(FILE *fp, int with_cuts) {
  bool console = fp == stdout;
  fprintf(fp, "%d Albums selected from database.", tkeep);
  if (console)
    fprintf(fp, "\n");
  else
    fprintf(fp, " (Load CD changer in same order)\n");
  for (int i = 0; i < tkeep; i++) {
    list_album(fp, i, with_cuts);
    if (with_cuts && console)
      pause_console();
  }
  if (!with_cuts && console)
    pause_console();
}

void list_album(FILE *fp, int i, int with_cuts) {
  fprintf(fp, "\t%3d. %s (by %s)\n", i + 1, shown(keep[i].ka_name),
          shown(keep[i].ka_art));
  if (with_cuts)
    list_cuts(fp, keep[i].ka_beg, keep[i].ka_end);
}

void list_cuts(FILE *fp, int beg, int end) {
  // A range outside the pool prints nothing, not even the total. An empty range (beg equal to end)
  // skips the loop and prints only a total of zero.
  if (beg < 0 || beg > tcuts || beg > end || end > tcuts)
    return;
  // Long, not 16 bits: a few long mixes pass 32767 seconds.
  long total = 0;
  for (int i = beg; i < end; i++) {
    const struct cuts &cut = cuts[i];
    fprintf(fp, "\t%2d. %2d:%2.2d %s", i - beg + 1, cut.cut_min, cut.cut_sec,
            shown(cut.cut_name));
    if (cut.cut_art != nullptr)
      fprintf(fp, " (%s)\n", cut.cut_art);
    else
      fprintf(fp, "\n");
    // For example, 4:05 adds 4 * 60 + 5 = 245 seconds; the 60L keeps the product long.
    total += cut.cut_min * 60L + cut.cut_sec;
  }
  fprintf(fp, "\t    %s Total Time\n", str_time(total));
}

// With no album kept, no cut is held: the whole pool is free again.
void zap_all() {
  // The MAXKEEP bound keeps the loop inside the table even if tkeep exceeds it.
  for (int i = 0; i < tkeep && i < MAXKEEP; i++)
    clear_keep(keep[i]);
  tkeep = 0;
  // tkeep is zeroed before pack_cuts, so pack_cuts finds no kept album still holding cuts.
  pack_cuts();
}

void tape_used(FILE *fp, int side) {
  side_summary(fp, side, tapes[side].ts_num, tapes[side].ts_time);
}

void side_summary(FILE *fp, int side, int num, long time) {
  fprintf(fp, "\nSide %d of tape has %d cuts for %s so far.", side + 1, num,
          str_time(time));
  // tapelen is seconds per side. A C90 gives 90 * 60 / 2 = 2700, so 2600 seconds used leaves 100.
  // A negative left is printed by its size after "over by".
  long left = static_cast<long>(tapelen) - time;
  if (left > 0)
    fprintf(fp, " (%s remaining)\n", str_time(left));
  else if (left == 0)
    fprintf(fp, " - Perfect fit!\n");
  else
    fprintf(fp, " *** over by %s\n", str_time(-left));
  if (fp != stdout)
    fprintf(fp, "\t(See bottom of page for column descriptions)\n");
}

void ontape(FILE *fp, int side) {
  tape_used(fp, side);
  const struct tapestat &ts = tapes[side];
  // Also bounded by MAXTAPECUTS, so a count past the table lists only the table's slots.
  for (int i = 0; i < ts.ts_num && i < MAXTAPECUTS; i++)
    list_tcut(i, fp, ts.ts_tape[i]);
}

void list_tcut(int cut, FILE *fp, const struct tape &t) {
  // Album and cut numbers are stored from 0 and shown from 1.
  fprintf(fp, "%3d. %2d %2d %s %s\n", cut + 1, t.tape_rec + 1, t.tape_cut + 1,
          str_time(t.tape_sec), shown(t.t_cname));
}

void cut_trail(FILE *fp) {
  fprintf(fp, " |   |  |  |     |\n");
  fprintf(fp, " |   |  |  |     -- Name of cut\n");
  fprintf(fp, " |   |  |  --- Time of cut\n");
  fprintf(fp, " |   |  --- Cut number on album\n");
  fprintf(fp, " |   --- Album number (see top of page)\n");
  fprintf(fp, " --- Sequence number on tape\n");
}

void zap_tape(int ask) {
  if (ask != 0) {
    ontape(stdout, 0);
    // Only side 1 is shown, yet every side holding cuts is cleared.
    printf("\n***WARNING****!\n%d tape sides will be cleared!\n", MAXSIDES);
    printf("\nContinue? (y or n): ");
    char buf[LINELEN];
    get_answer(buf);
    char *answer = clean_up(buf);
    if (*answer != 'y' && *answer != 'Y') {
      printf("Command cancelled.\n");
      return;
    }
  }
  // Each used slot gets its texts released and its numbers set to -1, and the count and time are
  // zeroed, so the side reads as empty.
  for (struct tapestat &ts : tapes) {
    if (ts.ts_num <= 0)
      continue;
    for (int i = 0; i < ts.ts_num && i < MAXTAPECUTS; i++) {
      struct tape &t = ts.ts_tape[i];
      set_text(&t.t_cname, nullptr);
      set_text(&t.t_cart, nullptr);
      t.tape_rec = -1;
      t.tape_cut = -1;
      t.tape_sec = -1;
    }
    set_text(&ts.ts_name, nullptr);
    set_text(&ts.ts_art, nullptr);
    ts.ts_num = 0;
    ts.ts_time = 0;
  }
}
