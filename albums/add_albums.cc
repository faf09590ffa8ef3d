// Finding albums by artist and title keys, listing the hits and keeping
// the chosen ones with their cuts.
#include "add_albums.h"

#include <cstdint>
#include <cstdio>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "find_key.h"
#include "get_key.h"
#include "listings.h"
#include "load_cuts.h"
#include "open_mast.h"
#include "times.h"

enum { MAXMATCH = 20 };

// Asks for one key and searches keyfile for it.  Returns the number of
// hits; *typed tells whether anything was typed.
static int ask_key(const char *prompt, FILE *keyfile,
                   struct key_match *matches, bool *typed) {
  char buf[LINELEN];
  printf("%s", prompt);
  *typed = false;
  get_answer(buf);
  char *text = clean_up(buf);
  if (*text == '\0')
    return 0;
  *typed = true;
  char *key = get_key(text);
  int n = find_key(keyfile, key, matches, MAXMATCH);
  printf("%d matches for key string >>%s<<\n", n, key);
  return n;
}

static bool same_album(const struct key_match &a, const struct key_match &b) {
  return a.km_file == b.km_file && a.km_rec == b.km_rec;
}

// The albums found by both keys, in the order of the artist hits.  An
// album standing on several artist or title key lines is taken once, so
// the list never holds more than the artist hits themselves.
static int combine(const struct key_match *art_match, int nart_match,
                   const struct key_match *tit_match, int ntit_match,
                   struct key_match *key_match) {
  int nkey_match = 0;
  for (int a = 0; a < nart_match && nkey_match < MAXMATCH; a++) {
    bool in_titles = false;
    for (int t = 0; t < ntit_match && !in_titles; t++)
      in_titles = same_album(art_match[a], tit_match[t]);
    bool listed = false;
    for (int k = 0; k < nkey_match && !listed; k++)
      listed = same_album(art_match[a], key_match[k]);
    if (in_titles && !listed)
      key_match[nkey_match++] = art_match[a];
  }
  return nkey_match;
}

// Shows every hit's album line, numbered from 1, and marks it in listed.
// A hit whose data file cannot be positioned is left out; one that cannot
// be read ends the program (status 3).  Returns the number listed.
static int list_hits(const struct key_match *key_match, int nkey_match,
                     bool *listed) {
  char datbuf[LINELEN];
  int nlisted = 0;
  for (int k = 0; k < nkey_match; k++) {
    const struct key_match &hit = key_match[k];
    listed[k] = false;
    FILE *fp = album_at(hit.km_file, hit.km_loc);
    if (fp == nullptr) {
      int rc = -1;
      eprintf("I/O error: could not seek to record %d in data file %d.\n",
              hit.km_rec, hit.km_file);
      sys_error(Prog);
      // The position is a 32-bit field and is shown as one.
      eprintf("Seek location %lx, return code %d.\n",
              static_cast<unsigned long>(static_cast<uint32_t>(hit.km_loc)),
              rc);
      continue;
    }
    if (fgets(datbuf, sizeof datbuf, fp) == nullptr) {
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
// that cannot be read or is not an album line ends the program (status 4).
static void keep_hit(const struct key_match &hit, int k) {
  char datbuf[LINELEN];
  char *flds[6];

  printf("Keeping album %d in position %d\n", k, tkeep + 1);
  // A position that cannot be reached would read whatever line the stream
  // stands on and keep the wrong album: refuse it like an unreadable line.
  FILE *fp = album_at(hit.km_file, hit.km_loc);
  if (fp == nullptr || fgets(datbuf, sizeof datbuf, fp) == nullptr)
    fatal_sys(4, "Internal error. Couldn't seek.\n");
  char *line = clean_up(datbuf);
  if (*line == '\0')
    fatal(4, "Internal error.  Album line is empty!\n");
  int nflds = split_flds(line, flds, '|', 0, 5);
  if (nflds < 3)
    fatal(4, "Internal error.  Album has only %d fields.\n", nflds);

  struct keep &entry = keep[tkeep];
  set_text(&entry.ka_art, flds[0][0] != '\0' ? flds[0] : nullptr);
  set_text(&entry.ka_name, flds[1][0] != '\0' ? flds[1] : nullptr);
  entry.ka_beg = tcuts;
  entry.ka_end = load_cuts(fp);
  list_album(stdout, tkeep, 1);
  tkeep++;
}

void add_albums() {
  struct key_match art_match[MAXMATCH], tit_match[MAXMATCH];
  struct key_match key_match[MAXMATCH];
  int16_t keep_beg[MAXKEEP], keep_end[MAXKEEP];
  char buf[LINELEN];

  for (;;) {
    int looping = 0;
    bool typed;
    int nart_match = ask_key("Enter Artist (ENTER to skip Artist): ",
                             art_file, art_match, &typed);
    looping += typed;
    int ntit_match = ask_key("Enter Title (or ENTER to skip Title): ",
                             tit_file, tit_match, &typed);
    looping += typed;
    if (looping == 0)
      return;

    if (nart_match == 0 && ntit_match == 0) {
      printf("%s: No matches found\n", Prog);
      continue;
    }
    int nkey_match = 0;
    if (nart_match == 0) {
      for (int t = 0; t < ntit_match; t++)
        key_match[nkey_match++] = tit_match[t];
    } else if (ntit_match == 0) {
      for (int a = 0; a < nart_match; a++)
        key_match[nkey_match++] = art_match[a];
    } else {
      nkey_match = combine(art_match, nart_match, tit_match, ntit_match,
                           key_match);
    }
    if (nkey_match == 0) {
      printf("No matches found for both keys\n");
      continue;
    }
    bool listed[MAXMATCH];
    // Nothing to choose from when no hit could be shown.
    if (list_hits(key_match, nkey_match, listed) == 0)
      continue;

    printf("Enter number of album(s) to keep: ");
    get_answer(buf);
    char *answer = clean_up(buf);
    if (*answer == '\0')
      continue;
    int nkeep = parse_nums(answer, keep_beg, keep_end, MAXKEEP);
    if (nkeep <= 0)
      continue;

    for (int r = 0; r < nkeep; r++) {
      int b = keep_beg[r];
      int e = keep_end[r];
      bool valid = b >= 1 && b <= e && e <= nkey_match;
      // A hit that was left out of the listing cannot be chosen.
      for (int k = b; valid && k <= e; k++)
        valid = listed[k - 1];
      if (!valid) {
        printf("Range %d is invalid\n", r + 1);
        return;
      }
      for (int k = b; k <= e; k++) {
        if (tkeep >= MAXKEEP) {
          eprintf("%s: Only %d albums may be kept\n", Prog, MAXKEEP);
          break;
        }
        keep_hit(key_match[k - 1], k);
      }
    }
  }
}
