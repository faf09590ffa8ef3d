// The browser: a list of entries shown 20 at a time, with commands to page
// and an entry number to look inside; the data-file list leads to the
// album list of one data file, and that to one album with its cuts.
#include "browse.h"

#include <cctype>
#include <cstring>
#include <string>

#include "console.h"
#include "decode.h"
#include "define.h"
#include "fields.h"
#include "get_line.h"
#include "listings.h"
#include "numbers.h"
#include "open_in.h"
#include "open_mast.h"

enum {
  PAGE = 20,     // entries on one screen
  DISPLEN = 75,  // characters of an album's display line
};

// What br_list returns besides an entry number.
enum {
  BR_NEXT = -1,
  BR_PREV = -2,
  BR_TOP = -3,
  BR_BOTTOM = -4,
  BR_QUIT = -5,
};

static void br_help(int num) {
  printf("Enter a number from 1 to %d to inspect an item on the screen.\n",
         num);
  printf("Enter 'n' for next, or 'p' for previous screen.\n");
  printf("Enter 't' for top of list, or 'b' for bottom.\n");
}

// Shows the page and reads one command: an entry number 1 to num, or one
// of the BR_ values.  Only the line end of the answer is cut; its first
// character as typed decides, and the letters are lower case only.
static int br_list(const char *const *list, int num) {
  if (num < 1) {
    eprintf("Internal error (br_list).  Num=%d.\n", num);
    return BR_QUIT;
  }
  char buf[LINELEN];
  for (;;) {
    for (int i = 0; i < num; i++)
      printf("%d. %s\n", i + 1, list[i]);
    printf("Enter command (#,n,p,t,b,q,?): ");
    get_answer(buf);
    clean_up(buf);
    switch (buf[0]) {
    case '\0':
      continue;
    case '?':
      br_help(num);
      continue;
    case 'n':
      return BR_NEXT;
    case 'p':
      return BR_PREV;
    case 't':
      return BR_TOP;
    case 'b':
      return BR_BOTTOM;
    case 'q':
      return BR_QUIT;
    }
    long k = read_lead_num(buf);
    if (k >= 1 && k <= num)
      return static_cast<int>(k);
    eprintf("Invalid option (%s).  Type '?' for help.\n", buf);
  }
}

// The first entry of the page that a paging command leads to.
static int new_top(int cmd, int topfile, int total) {
  int top = 0;
  switch (cmd) {
  case BR_NEXT:
    top = topfile + PAGE;
    if (top >= total)
      top = total - PAGE;
    break;
  case BR_PREV:
    top = topfile - PAGE;
    break;
  case BR_BOTTOM:
    top = total - PAGE;
    break;
  }
  return top < 0 ? 0 : top;
}

// A line of the title key file that only closes it: the trailer, with a
// blank key, which carries the catalogue's album total under file 000.
static bool blank_key(const char *key) {
  return key[strspn(key, " ")] == '\0';
}

int load_ndx(int32_t NdxLoc[MAXNDX], int16_t num, FILE *xfp, int *over) {
  for (int i = 0; i < MAXNDX; i++)
    NdxLoc[i] = NO_LOC;
  if (over != nullptr)
    *over = 0;
  rewind(xfp);
  int count = 0;
  char buf[LINELEN];
  while (fgets(buf, sizeof buf, xfp) != nullptr) {
    int c = getc(xfp);
    bool last = c == EOF;
    if (!last)
      ungetc(c, xfp);
    clean_up(buf);
    char *flds[5];
    if (split_flds(buf, flds, '|', 0, 4) < 4)
      continue;
    long f = read_lead_num(flds[1]);
    if (f < num)
      continue;
    if (f > num)
      break;
    if (last && blank_key(flds[0]))
      continue;
    long n = read_lead_num(flds[2]);
    if (n < 1 || n > MAXNDX) {
      if (n > MAXNDX && over != nullptr)
        (*over)++;
      continue;
    }
    long loc = read_lead_num(flds[3]);
    NdxLoc[n - 1] = loc >= 0 && loc <= INT32_MAX ? static_cast<int32_t>(loc)
                                                 : NO_LOC;
    count = static_cast<int>(n);
  }
  return count;
}

// The display lines of albums topfile to botfile - 1 of data file num,
// into Disp from its start.  Ends the program (status 2) when the data
// file cannot be positioned.
static void br_cuts(char **Disp, const int32_t *NdxLoc, int16_t num,
                    int topfile, int botfile) {
  for (int i = topfile; i < botfile; i++) {
    // Two fields of one line read and the joint: room for the whole, which
    // is then cut to its first characters.
    char line[LINELEN + 8];
    if (NdxLoc[i] == NO_LOC) {
      snprintf(line, sizeof line, "(album %d is not in the title key file)",
               i + 1);
    } else {
      FILE *fp = album_at(num, NdxLoc[i]);
      if (fp == nullptr) {
        sys_error("br_cuts");
        fatal(2, "Can't seek data file.\n");
      }
      char buf[LINELEN];
      if (get_line(buf, fp) == nullptr) {
        snprintf(line, sizeof line, "(album %d: no album line at byte %ld)",
                 i + 1, static_cast<long>(NdxLoc[i]));
      } else {
        clean_up(buf);
        char *flds[6];
        int n = split_flds(buf, flds, '|', 0, 5);
        snprintf(line, sizeof line, "%s -- %s", n > 0 ? flds[0] : "",
                 n > 1 ? flds[1] : "");
      }
    }
    line[text_prefix(line, strlen(line), DISPLEN)] = '\0';
    Disp[i - topfile] = getcore(line);
  }
}

static void free_cuts(char **Disp, int ndisp) {
  for (int i = 0; i < ndisp; i++) {
    free_up(Disp[i]);
    Disp[i] = nullptr;
  }
}

// Album number album of data file num, at byte Loc: its album line as it
// stands, then its cut lines numbered, with a pause after every 20th cut
// and at the end.
static void br_alb(int32_t Loc, int16_t num, int album) {
  if (Loc == NO_LOC) {
    eprintf("br_alb: Album %d is not in the title key file.\n", album);
    return;
  }
  FILE *fp = album_at(num, Loc);
  if (fp == nullptr) {
    eprintf("br_alb: Can't seek data file!  Loc=%ld.\n",
            static_cast<long>(Loc));
    return;
  }
  char buf[LINELEN];
  const char *ends;  // a line end read apart from a full line
  if (get_line(buf, fp, &ends) == nullptr) {
    eprintf("br_alb: Can't read album line!\n");
    return;
  }
  printf("%s%s", buf, ends);
  int ncut = 0;
  while (get_line(buf, fp, &ends) != nullptr &&
         isspace(static_cast<unsigned char>(buf[0]))) {
    char *p = buf;
    while (isspace(static_cast<unsigned char>(*p)))
      p++;
    printf("%2d. %s%s\r", ++ncut, p, ends);
    if (ncut % PAGE == 0)
      pause_console();
  }
  pause_console();
}

// The albums of data file num, a page at a time, until the user quits.
static void br_dat(int16_t num, FILE *xfp) {
  open_dat(num);
  int32_t NdxLoc[MAXNDX];
  int over;
  int total = load_ndx(NdxLoc, num, xfp, &over);
  if (over > 0)
    eprintf("%s: %s has albums numbered above %d; only albums 1 to %d are "
            "shown.\n", Prog, shown(datafile[num].df_fname), MAXNDX, MAXNDX);
  char *Disp[PAGE] = {};
  int topfile = 0;
  int lasttop = -1;
  int ndisp = 0;
  for (;;) {
    if (topfile != lasttop) {
      free_cuts(Disp, ndisp);
      int botfile = topfile + PAGE < total ? topfile + PAGE : total;
      ndisp = botfile - topfile;
      br_cuts(Disp, NdxLoc, num, topfile, botfile);
      lasttop = topfile;
    }
    int k = br_list(Disp, ndisp);
    if (k > 0) {
      br_alb(NdxLoc[topfile + k - 1], num, topfile + k);
    } else if (k == BR_QUIT) {
      free_cuts(Disp, ndisp);
      return;
    } else {
      topfile = new_top(k, topfile, total);
    }
  }
}

// The title key file of the catalogue: the master name with its extension
// replaced, or with ".kti" added when it has none, as mkindex names it.
static std::string index_name() {
  const char *mname = mast_name != nullptr ? mast_name : "";
  std::string name = key_file(mname, ".kti");
  if (name.empty())
    name = std::string(mname) + ".kti";
  return name;
}

char browse() {
  std::string name = index_name();
  FILE *xfp = open_in(name.c_str());
  if (xfp == nullptr) {
    sys_error("browse");
    eprintf("Can't open index file %s.\n", name.c_str());
    return 0;
  }
  int topfile = 0;
  for (;;) {
    int botfile = topfile + PAGE < tot_dat ? topfile + PAGE : tot_dat;
    const char *DispName[PAGE];
    for (int i = topfile; i < botfile; i++)
      DispName[i - topfile] = shown(datafile[i].df_fname);
    int k = br_list(DispName, botfile - topfile);
    if (k > 0)
      br_dat(static_cast<int16_t>(topfile + k - 1), xfp);
    else if (k == BR_QUIT)
      break;
    else
      topfile = new_top(k, topfile, tot_dat);
  }
  fclose(xfp);
  return 0;
}
