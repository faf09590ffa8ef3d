// Deleting and moving kept albums, and writing the keep list to a file.
#include "edit_keep.h"

#include <sys/stat.h>

#include "console.h"
#include "cut_pool.h"
#include "define.h"
#include "fields.h"
#include "listings.h"
#include "numbers.h"
#include "open_out.h"
#include "times.h"

// Releases the texts of a kept album and of its cuts.
static void release_album(struct keep &k) {
  for (int c = k.ka_beg; c < k.ka_end; c++)
    if (c >= 0 && c < tcuts) {
      set_text(&cuts[c].cut_name, nullptr);
      set_text(&cuts[c].cut_art, nullptr);
    }
  set_text(&k.ka_name, nullptr);
  set_text(&k.ka_art, nullptr);
}

void del_albums() {
  if (tkeep <= 0) {
    printf("Nothing to delete\n");
    return;
  }
  char buf[LINELEN];
  int16_t delbeg[MAXKEEP], delend[MAXKEEP];
  printf("Enter positions (between 1 and %d) to delete: ", tkeep);
  get_answer(buf);
  int delcnt = parse_nums(clean_up(buf), delbeg, delend, MAXKEEP);
  if (delcnt < 1)
    return;

  // Show everything that would go; one position out of the list spoils
  // the whole request.  A reversed range names no album.
  for (int r = 0; r < delcnt; r++)
    for (int p = delbeg[r]; p <= delend[r]; p++) {
      if (p < 1 || p > tkeep) {
        printf("Invalid range entered (%d to %d).\n", delbeg[r], delend[r]);
        return;
      }
      list_album(stdout, p - 1, 1);
    }

  bool used = false;
  for (int s = 0; s < MAXSIDES; s++)
    if (tapes[s].ts_num > 0) {
      tape_used(stdout, s);
      used = true;
    }
  if (used)
    printf("\n*** Warning!! Deleting albums will clear out tapes.\n");

  printf("Delete? (y or n): ");
  get_answer(buf);
  // The very first character: a leading blank cancels.
  if (buf[0] != 'y' && buf[0] != 'Y') {
    printf("Delete cancelled.\n");
    return;
  }

  // Positions name the list as it was before this deletion, so they are
  // all marked first and the gaps closed afterwards.
  bool gone[MAXKEEP] = {};
  for (int r = 0; r < delcnt; r++)
    for (int p = delbeg[r]; p <= delend[r]; p++) {
      release_album(keep[p - 1]);
      gone[p - 1] = true;
      printf("Album %d deleted\n", p);
    }

  int16_t left = 0;
  for (int i = 0; i < tkeep; i++) {
    if (gone[i])
      continue;
    if (left != i) {
      keep[left] = keep[i];
      keep[i].ka_name = nullptr;  // its texts now belong to keep[left]
      keep[i].ka_art = nullptr;
      keep[i].ka_beg = -1;
      keep[i].ka_end = -1;
    }
    left++;
  }
  for (int i = left; i < tkeep; i++) {
    keep[i].ka_beg = -1;
    keep[i].ka_end = -1;
  }
  tkeep = left;
  // The deleted albums' cuts are given back to the pool.
  pack_cuts();

  // The sides name their albums by position, which no longer holds.
  zap_tape(0);
}

// A position typed at a move prompt: 1 to tkeep, or 0 when the request
// ends here (cancelled, or refused with a message).  A negative number
// cancels as zero does.
static int ask_position(char *buf) {
  get_answer(buf);
  long pos = read_lead_num(buf);
  if (pos <= 0)
    return 0;
  if (pos > tkeep) {
    printf("There are only %d albums\n", tkeep);
    return 0;
  }
  return static_cast<int>(pos);
}

// The sides name the album of each placed cut by its position in the keep
// list; after the album at from has moved to to, every placed cut names
// the album it was taken from again.  A position outside the list (left
// by a load file) is left alone.
static void renumber_sides(int from, int to) {
  for (struct tapestat &ts : tapes)
    for (int i = 0; i < ts.ts_num && i < MAXTAPECUTS; i++) {
      int16_t &rec = ts.ts_tape[i].tape_rec;
      if (rec < 0 || rec >= tkeep)
        continue;
      if (rec == from)
        rec = static_cast<int16_t>(to);
      else if (from < to && rec > from && rec <= to)
        rec--;
      else if (to < from && rec >= to && rec < from)
        rec++;
    }
}

void move_albums() {
  if (tkeep <= 0)
    return;
  char buf[LINELEN];
  printf("Enter position of album to move (or zero to cancel): ");
  int oldloc = ask_position(buf);
  if (oldloc == 0)
    return;
  list_album(stdout, oldloc - 1, 0);
  printf("Enter where to move album #%d (or zero to cancel): ", oldloc);
  int newloc = ask_position(buf);
  if (newloc == 0 || newloc == oldloc)
    return;

  // The entry's texts and cut stretch travel with it; nothing is copied
  // or released.
  struct keep key_save = keep[oldloc - 1];
  if (newloc > oldloc)
    for (int i = oldloc - 1; i < newloc - 1; i++)
      keep[i] = keep[i + 1];
  else
    for (int i = oldloc - 1; i > newloc - 1; i--)
      keep[i] = keep[i - 1];
  keep[newloc - 1] = key_save;
  renumber_sides(oldloc - 1, newloc - 1);
  printf("Album %d moved to position %d\n", oldloc, newloc);
}

// The keep-list file: each album line followed by its cuts, written as
// data-file cut lines with a number in front.
static void write_keep_list(FILE *fp) {
  for (int i = 0; i < tkeep; i++) {
    const struct keep &k = keep[i];
    fprintf(fp, "%3d - %s - %s\n", i + 1, shown(k.ka_name), shown(k.ka_art));
    if (k.ka_beg < 0 || k.ka_beg > k.ka_end || k.ka_end > tcuts)
      continue;
    for (int c = k.ka_beg; c < k.ka_end; c++) {
      const struct cuts &cut = cuts[c];
      fprintf(fp, "\t%2d. %s|%.1d:%2.2d", c - k.ka_beg + 1, shown(cut.cut_name),
              cut.cut_min, cut.cut_sec);
      if (cut.cut_art != nullptr)
        fprintf(fp, "|%s\n", cut.cut_art);
      else
        fprintf(fp, "\n");
    }
  }
}

void write_albums() {
  char fname[LINELEN];
  printf("Enter name of file (or ENTER to cancel): ");
  get_answer(fname);
  char *name = clean_up(fname);
  if (*name == '\0')
    return;

  const char *open_mode = "w";
  struct stat st;
  if (stat(name, &st) == 0) {
    char buf[LINELEN];
    printf("File %s exists.  Append? (y or n): ", name);
    get_answer(buf);
    char *answer = clean_up(buf);
    if (*answer != 'n' && *answer != 'N')
      open_mode = "a";
  }
  FILE *fp = fopen(name, open_mode);
  if (fp == nullptr) {
    eprintf("%s: Unable to open output file %s\n", Prog, name);
    sys_error(Prog);
    return;
  }
  write_keep_list(fp);
  close_out(fp, name);
}
