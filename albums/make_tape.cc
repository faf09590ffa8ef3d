// The tape menu, with changing the current side and the tape length.
#include "make_tape.h"

#include <cstdio>

#include "add_tape.h"
#include "console.h"
#include "define.h"
#include "edit_side.h"
#include "fields.h"
#include "help.h"
#include "listings.h"
#include "numbers.h"
#include "plan_tape.h"
#include "write_tape.h"

// The longest tape taken, in minutes: the most whose length in seconds
// (minutes * 60) still fits 16 bits.  Longer ones are refused rather than
// stored wrapped.
enum { MAXTAPEMIN = 546 };

void print_side() {
  printf("\nCurrent tape side is %d\n", tapeside + 1);
}

void tape_len() {
  printf("Current tape is %d minutes (%d per side)\n", tapelen / 30,
         tapelen / 60);
}

// L: the kept albums, then the current side.
static void list_tape() {
  list_albums(stdout, 0);
  ontape(stdout, tapeside);
  pause_console();
}

// N: another side becomes the current one.
static void new_side() {
  char buf[LINELEN];
  print_side();
  printf("Enter new side (1 to %d): ", MAXSIDES);
  get_answer(buf);
  if (*clean_up(buf) == '\0') {
    printf("Tape side unchanged\n");
    return;
  }
  long side = read_lead_num(buf);
  if (side < 1 || side > MAXSIDES) {
    printf("Invalid side (%s).\n", buf);
    return;
  }
  tapeside = static_cast<int16_t>(side - 1);
  print_side();
}

// The minutes of a tape typed as the name printed on its shell, "C" and a
// whole number ("C90", "c46"); -1 when answer is not such a name.
static long cassette_minutes(const char *answer) {
  if ((answer[0] != 'C' && answer[0] != 'c') || answer[1] < '0' ||
      answer[1] > '9')
    return -1;
  return read_lead_num(answer + 1);
}

// T: the length of the whole tape in minutes, or a cassette's name; each
// side gets half.
static void new_length() {
  char buf[LINELEN];
  tape_len();
  printf("Enter new length in minutes, or ENTER to cancel: ");
  get_answer(buf);
  char *answer = clean_up(buf);
  if (*answer == '\0') {
    printf("Command cancelled\n");
    return;
  }
  long minutes = cassette_minutes(answer);
  if (minutes < 0)
    minutes = read_lead_num(answer);
  if (minutes < 1 || minutes > MAXTAPEMIN) {
    printf("Invalid time (%s) ignored\n", buf);
    return;
  }
  tapelen = static_cast<int16_t>(minutes * 60 / 2);
  tape_len();
}

static void show_menu() {
  printf("Options:\n");
  printf("L\tList Cuts on Tape\n");
  printf("A\tAdd Cuts to Tape\n");
  printf("D\tDelete Cuts from Tape\n");
  printf("M\tMove Cuts on Tape\n");
  printf("E\tEdit Cuts on Tape\n");
  printf("F\tFill Side from Kept Cuts\n");
  printf("B\tBalance Sides of Cassette\n");
  printf("N\tChange to New Side of Tape\n");
  printf("T\tChange Tape length\n");
  printf("G\tChange Gap and Leader\n");
  printf("\n");
  printf("K\tKeep more Albums\n");
  printf("Z\tZap all tape sides\n");
  printf("W\tWrite Tape Configuration\n");
  printf("\n");
  printf("?\tHelp Message\n");
  printf("Q\tReturn to Main Program\n");
  printf("X\tExit Program\n");
  printf("\nEnter Option: ");
}

char make_tape() {
  char buf[LINELEN];
  for (;;) {
    printf("\n");
    tape_used(stdout, tapeside);
    show_menu();
    get_answer(buf);
    char *answer = clean_up(buf);
    switch (*answer) {
    case '\0':
      break;
    case 'L':
    case 'l':
      list_tape();
      break;
    case 'A':
    case 'a':
      add_tape();
      break;
    case 'D':
    case 'd':
      del_tape();
      break;
    case 'M':
    case 'm':
      move_tape();
      break;
    case 'E':
    case 'e':
      edit_tape();
      break;
    case 'F':
    case 'f':
      fill_tape();
      break;
    case 'B':
    case 'b':
      balance_tape();
      break;
    case 'N':
    case 'n':
      new_side();
      break;
    case 'T':
    case 't':
      new_length();
      break;
    case 'G':
    case 'g':
      tape_spacing();
      break;
    case 'K':
    case 'k':
      return 'K';
    case 'Z':
    case 'z':
      zap_tape(1);
      break;
    case 'W':
    case 'w':
      write_tape();
      break;
    case '?':
      help("TAPE");
      break;
    case 'Q':
    case 'q':
    case 'X':
    case 'x':
      return *answer;
    default:
      eprintf("Invalid command option (%s)\n", buf);
      break;
    }
  }
}
