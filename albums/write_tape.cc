// The output-format menu of the tape menu's "W", and the writers of the
// cut list and the album list.  The cassette label has its own file.
#include "write_tape.h"

#include <cstring>
#include <string>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "listings.h"
#include "open_out.h"
#include "write_label.h"

// The destination of a writer: the console for the base name "*", else
// bname + suffix through open_out.  Null when the user cancels.
static FILE *open_dest(const char *bname, const char *suffix,
                       std::string *fname) {
  if (strcmp(bname, "*") == 0)
    return stdout;
  return open_out(bname, suffix, 1, fname);
}

void write_cut(const char *bname) {
  std::string fname;
  FILE *fp = open_dest(bname, ".cut", &fname);
  if (fp == nullptr)
    return;
  bool console = fp == stdout;
  list_albums(fp, 0);
  for (int s = 0; s < MAXSIDES; s++) {
    if (tapes[s].ts_num > 0)
      ontape(fp, s);
    if (console)
      pause_console();
  }
  if (!console) {
    cut_trail(fp);
    close_out(fp, fname.c_str());
  }
}

void write_album(const char *bname) {
  std::string fname;
  FILE *fp = open_dest(bname, ".alb", &fname);
  if (fp == nullptr)
    return;
  list_albums(fp, 1);
  if (fp == stdout)
    pause_console();
  else
    close_out(fp, fname.c_str());
}

void write_tape() {
  char buf[LINELEN];
  std::string bname = "tsave";
  printf("\nEnter base name (1 to 8 characters): ");
  get_answer(buf);
  char *answer = clean_up(buf);
  if (*answer != '\0')
    bname = answer;

  for (;;) {
    printf("\nEnter Output Format, or press ENTER for list (c,l,a,q,?): ");
    // albums ends at the end of input; anywhere else, leave the menu
    // rather than list the formats for ever.
    if (!get_answer(buf))
      return;
    answer = clean_up(buf);
    switch (*answer) {
    case '\0':
    case '?':
      printf("\nOutput Formats are:\n");
      printf("\tC\tCut List\n");
      printf("\tL\tCassette Label\n");
      printf("\tA\tAlbum List\n");
      printf("\tQ\tQuit\n");
      break;
    case 'C':
    case 'c':
      write_cut(bname.c_str());
      break;
    case 'L':
    case 'l':
      write_label(bname.c_str());
      break;
    case 'A':
    case 'a':
      write_album(bname.c_str());
      break;
    case 'Q':
    case 'q':
      return;
    default:
      // buf still holds the line as typed, leading blanks and all.
      eprintf("Invalid option (%s).  Try again\n", buf);
      break;
    }
  }
}
