// The listings of the keep list and the clearing of the keep list.
#include "listings.h"

#include "console.h"
#include "define.h"
#include "times.h"

const char *shown(const char *text) {
  return text != nullptr ? text : "(null)";
}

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
    total += cut.cut_min * 60L + cut.cut_sec;
  }
  fprintf(fp, "\t    %s Total Time\n", str_time(total));
}

void zap_all() {
  for (int i = 0; i < tkeep; i++) {
    struct keep &k = keep[i];
    for (int c = k.ka_beg; c < k.ka_end && c < MAXCUTS; c++)
      clear_cut(cuts[c]);
    clear_keep(k);
  }
  tkeep = 0;
}
