// The keep menu, the listings of the keep list and its clearing.
#include "keep_menu.h"

#include "add_albums.h"
#include "console.h"
#include "define.h"
#include "fields.h"
#include "help.h"
#include "times.h"

// An absent title, artist or name is shown as "(null)"; printf must never
// be handed the null itself.
static const char *shown(const char *text) {
  return text != nullptr ? text : "(null)";
}

void pause_console() {
  char buf[LINELEN];
  printf("Press ENTER to continue: ");
  get_answer(buf);
}

char get_albums() {
  char buf[LINELEN];
  for (;;) {
    printf("\n\nOptions:\n\n");
    printf("L\tList Albums only\n");
    printf("A\tAdd Albums\n");
    printf("D\tDelete Album\n");
    printf("M\tMove Album\n");
    printf("C\tList Albums and Cuts\n");
    printf("\n");
    printf("Z\tClear out all Keep Albums\n");
    printf("T\tGo to Tape Menu\n");
    printf("W\tWrite to a File\n");
    printf("\n");
    printf("?\tHelp Message\n");
    printf("Q\tExit to Main Program\n");
    printf("X\tExit Program\n");
    printf("\nEnter Option: ");
    if (!get_answer(buf))
      return 'Q';  // input is over: leave it to the main program
    char *answer = clean_up(buf);
    if (*answer == '\0')
      continue;

    switch (*answer) {
    case 'L':
    case 'l':
      list_albums(stdout, 0);
      break;
    case 'A':
    case 'a':
      add_albums();
      break;
    case 'C':
    case 'c':
      list_albums(stdout, 1);
      break;
    case 'Z':
    case 'z':
      printf("\nClear out all %d albums being kept? (y or n): ", tkeep);
      get_answer(buf);
      answer = clean_up(buf);
      if (*answer == 'y' || *answer == 'Y')
        zap_all();
      break;
    case 'T':
    case 't':
      return 'T';
    case '?':
      help("KEEP");
      break;
    case 'Q':
    case 'q':
    case 'X':
    case 'x':
      return *answer;
    default:
      // Deleting, moving and writing come with the tape sides.
      eprintf("Invalid option.  Try again\n");
      break;
    }
  }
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
    free_up(k.ka_name);
    k.ka_name = nullptr;
    free_up(k.ka_art);
    k.ka_art = nullptr;
    for (int c = k.ka_beg; c < k.ka_end; c++) {
      free_up(cuts[c].cut_name);
      cuts[c].cut_name = nullptr;
      free_up(cuts[c].cut_art);
      cuts[c].cut_art = nullptr;
      cuts[c].cut_min = 0;
      cuts[c].cut_sec = 0;
    }
    k.ka_beg = 0;
    k.ka_end = 0;
  }
  tkeep = 0;
}
