// Listing the hits of a search, reading the selection and keeping the
// chosen albums with their cuts.
#include "hits.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "console.h"
#include "cut_pool.h"
#include "fields.h"
#include "get_line.h"
#include "listings.h"
#include "load_cuts.h"
#include "open_mast.h"
#include "times.h"

void seek_error(const struct key_match &hit) {
  int rc = -1;
  eprintf("I/O error: could not seek to record %d in data file %d.\n",
          hit.km_rec, hit.km_file);
  sys_error(Prog);
  // The position is a 32-bit field and is shown as one.
  eprintf("Seek location %lx, return code %d.\n",
          static_cast<unsigned long>(static_cast<uint32_t>(hit.km_loc)), rc);
}

int list_hits(const struct key_match *hits, int nhits, bool *listed) {
  char datbuf[LINELEN];
  int nlisted = 0;
  for (int k = 0; k < nhits; k++) {
    const struct key_match &hit = hits[k];
    listed[k] = false;
    FILE *fp = album_at(hit.km_file, hit.km_loc);
    if (fp == nullptr) {
      seek_error(hit);
      continue;
    }
    if (get_line(datbuf, fp) == nullptr) {
      eprintf("%s: Unable to read record at location %ld in file %d\n", Prog,
              static_cast<long>(hit.km_loc), hit.km_file);
      sys_error(Prog);
      fatal(3, "Return code was %d.\n", 0);
    }
    printf("%4d - %s\n", k + 1, clean_up(datbuf));
    listed[k] = true;
    nlisted++;
  }
  return nlisted;
}

// Adds hit number k (from 1) to the keep list: the album line is read
// again, its cuts are loaded behind it and the new entry is shown.  A line
// that cannot be read or is empty ends the program (status 4); an album
// line with too few fields is refused and the session goes on.
static void keep_hit(const struct key_match &hit, int k) {
  char datbuf[LINELEN];
  char *flds[6];

  printf("Keeping album %d in position %d\n", k, tkeep + 1);
  // A position that cannot be reached would read whatever line the stream
  // stands on and keep the wrong album: refuse it like an unreadable line.
  FILE *fp = album_at(hit.km_file, hit.km_loc);
  if (fp == nullptr || get_line(datbuf, fp) == nullptr)
    fatal_sys(4, "Internal error. Couldn't seek.\n");
  char *line = clean_up(datbuf);
  if (*line == '\0')
    fatal(4, "Internal error.  Album line is empty!\n");
  // The line is named before it is split: the split cuts it at its bars.
  std::string album = line;
  int nflds = split_flds(line, flds, '|', 0, 5);
  if (nflds < 3) {
    eprintf("%s: Album %d (%s) has only %d fields; it is not kept.\n", Prog,
            k, album.c_str(), nflds);
    return;
  }

  // Cuts no kept album holds (left by a save file) make room first.
  pack_cuts();
  struct keep &entry = keep[tkeep];
  set_text(&entry.ka_art, flds[0][0] != '\0' ? flds[0] : nullptr);
  set_text(&entry.ka_name, flds[1][0] != '\0' ? flds[1] : nullptr);
  entry.ka_beg = tcuts;
  entry.ka_end = load_cuts(fp);
  list_album(stdout, tkeep, 1);
  tkeep++;
}

bool select_hits(const struct key_match *hits, int nhits, const bool *listed) {
  int16_t keep_beg[MAXKEEP], keep_end[MAXKEEP];
  char buf[LINELEN];

  printf("Enter number of album(s) to keep: ");
  get_answer(buf);
  char *answer = clean_up(buf);
  if (*answer == '\0')
    return true;
  int nkeep = parse_nums(answer, keep_beg, keep_end, MAXKEEP);
  if (nkeep <= 0)
    return true;

  for (int r = 0; r < nkeep; r++) {
    int b = keep_beg[r];
    int e = keep_end[r];
    bool valid = b >= 1 && b <= e && e <= nhits;
    // A hit that was left out of the listing cannot be chosen.
    for (int k = b; valid && k <= e; k++)
      valid = listed[k - 1];
    if (!valid) {
      printf("Range %d is invalid\n", r + 1);
      return false;
    }
    for (int k = b; k <= e; k++) {
      if (tkeep >= MAXKEEP) {
        eprintf("%s: Only %d albums may be kept\n", Prog, MAXKEEP);
        break;
      }
      keep_hit(hits[k - 1], k);
    }
  }
  return true;
}
