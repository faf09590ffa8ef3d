// The keep menu.
#include "keep_menu.h"

#include "add_albums.h"
#include "console.h"
#include "define.h"
#include "edit_keep.h"
#include "fields.h"
#include "help.h"
#include "listings.h"

// Only the first character of the cleaned answer is looked at, so "list" acts as L and upper and
// lower case act alike. A blank answer shows the menu again without an error. Every choice except
// T, Q and X runs its action and loops back to the menu.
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
    get_answer(buf);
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
    case 'D':
    case 'd':
      del_albums();
      break;
    case 'M':
    case 'm':
      move_albums();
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
      // Only an answer beginning with y or Y clears the list; anything else, an empty line
      // included, keeps it.
      if (*answer == 'y' || *answer == 'Y')
        zap_all();
      break;
    case 'T':
    case 't':
      // T comes back uppercase whichever case was typed, while Q and X come back exactly as typed.
      return 'T';
    case 'W':
    case 'w':
      write_albums();
      break;
    case '?':
      help("KEEP");
      break;
    case 'Q':
    case 'q':
    case 'X':
    case 'x':
      return *answer;
    default:
      eprintf("Invalid option.  Try again\n");
      break;
    }
  }
}
