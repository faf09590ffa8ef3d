// albums: keeps the catalogue of a music collection and plans cassette
// tapes from it.  The main program gets the master file name, opens the
// catalogue and runs the main menu, the hub between the sub-menus.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browse.h"
#include "console.h"
#include "define.h"
#include "dump_con.h"
#include "fields.h"
#include "find_cuts.h"
#include "help.h"
#include "keep_menu.h"
#include "listings.h"
#include "make_tape.h"
#include "open_mast.h"

// The program name for messages: the invocation name after its last
// slash or backslash, lower-cased in place.
static const char *prog_name(char *argv0) {
  if (argv0 == nullptr || *argv0 == '\0')
    return "albums";
  char *name = argv0;
  for (char *p = argv0; *p != '\0'; p++)
    if (*p == '/' || *p == '\\')
      name = p + 1;
  for (char *p = name; *p != '\0'; p++)
    if (*p >= 'A' && *p <= 'Z')
      *p = static_cast<char>(*p - 'A' + 'a');
  return name;
}

// End of input at any prompt ends the run as a confirmed exit does: the
// exit handler closes the catalogue.
static void end_of_input() {
  fatal_exit(0);
}

// Choice "M": opens the catalogue named by mast_name again, or asks for a
// name when there is none yet.
static void select_master() {
  if (mast_name != nullptr && mast_name[0] != '\0') {
    close_catalogue();
    open_mast(mast_name);
    zap_all();
    return;
  }
  char buf[LINELEN];
  printf("Enter Master File Name: ");
  get_answer(buf);
  if (*clean_up(buf) == '\0')
    return;
  free_up(mast_name);
  mast_name = getcore(buf);
  close_catalogue();
  init();
  open_mast(mast_name);
  zap_all();
}

// Choice "C": the catalogue, the tape length and the kept albums.
static void list_config() {
  printf("\n\nMaster file is %s\n", mast_name);
  printf("\tdatabase has %d files containing %d albums\n", tot_dat,
         tot_albums);
  printf("\t");
  tape_len();
  if (tkeep <= 0) {
    printf("No albums kept yet\n\n");
  } else {
    printf("%s: %d albums kept so far:\n", Prog, tkeep);
    list_albums(stdout, 1);
  }
}

static void show_menu() {
  printf("\n\nOptions:\n\n");
  printf("B\tBrowse through Database\n");
  printf("M\tSelect Master File\n");
  printf("K\tKeep Albums\n");
  printf("F\tFind Cuts\n");
  printf("T\tConfigure Tape\n");
  printf("C\tList Configuration\n");
  printf("S\tSave Tape Configuration\n");
  printf("L\tLoad Tape Configuration\n");
  printf("\n");
  printf("?\tHelp Message\n");
  printf("X\tExit program\n");
  printf("Enter option: ");
}

// Asks "Exit? (y or n): "; true when the answer begins with y or Y.
static bool confirm_exit() {
  char buf[LINELEN];
  printf("Exit? (y or n): ");
  get_answer(buf);
  return buf[0] == 'y' || buf[0] == 'Y';
}

int main(int argc, char **argv) {
  Prog = prog_name(argc > 0 ? argv[0] : nullptr);
  // Asked before the argument is taken as a master file name: a master
  // file named -h is given as ./-h.
  if (argc > 1 && (strcmp(argv[1], "-h") == 0 ||
                   strcmp(argv[1], "--help") == 0)) {
    printf("Usage: %s [-h] [master]\n", Prog);
    printf("  -h, --help  print this help and exit\n");
    return 0;
  }
  set_eof_handler(end_of_input);
  set_exit_handler([](int) { close_catalogue(); });
  help_init("albums.hlp");

  char buf[LINELEN];
  if (argc > 1) {
    mast_name = getcore(argv[1]);
    printf("Using mast file %s\n", mast_name);
  } else {
    printf("Do you want help? (y or n): ");
    get_answer(buf);
    if (buf[0] == 'y' || buf[0] == 'Y') {
      help("INTRO");
      exit(0);
    }
    printf("Enter master file name: ");
    get_answer(buf);
    if (*clean_up(buf) == '\0')
      exit(0);
    mast_name = getcore(buf);
  }
  init();

  bool running = true;
  char choice = 'm';
  while (running) {
    if (choice == 0) {
      show_menu();
      get_answer(buf);
      choice = *clean_up(buf);
      if (choice == 0)
        continue;
    }
    char next = 0;
    switch (choice) {
    case '?':
      help("MAIN");
      break;
    case 'B':
    case 'b':
      next = browse();
      break;
    case 'C':
    case 'c':
      list_config();
      break;
    case 'F':
    case 'f':
      find_cuts();
      break;
    case 'K':
    case 'k':
      next = get_albums();
      break;
    case 'L':
    case 'l':
      load_config();
      break;
    case 'M':
    case 'm':
      select_master();
      break;
    case 'Q':
    case 'q':
      break;
    case 'S':
    case 's':
      dump_config();
      break;
    case 'T':
    case 't':
      next = make_tape();
      break;
    case 'X':
    case 'x':
      if (confirm_exit())
        running = false;
      break;
    default:
      eprintf("Invalid option.  Try again\n");
      break;
    }
    choice = next;
  }
  close_catalogue();
  return 0;
}
