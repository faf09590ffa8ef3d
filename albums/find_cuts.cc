// The cut search: a cut title is looked up in the sorted cut key file, the
// albums holding the cuts found are listed with the matching cut under
// each, and the chosen albums are kept as the album search keeps them.
#include "find_cuts.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "find_cut.h"
#include "get_line.h"
#include "get_key.h"
#include "hits.h"
#include "open_in.h"
#include "open_mast.h"
#include "times.h"
#include "word_keys.h"
#include "word_search.h"

// Opens the cut key file of the open catalogue into cut_file.  A file
// that is missing or older than a data file is reported, with what to do
// about it, and left closed.
static bool open_cuts() {
  if (art_file == nullptr || mast_name == nullptr) {
    eprintf("%s: No catalogue is open\n", Prog);
    return false;
  }
  std::string name = key_file(mast_name, ".scu");
  FILE *fp = open_in(name.c_str());
  if (fp == nullptr) {
    eprintf("%s: Unable to open cut key file %s\n", Prog, name.c_str());
    sys_error(Prog);
    eprintf("Run the reindex script on %s to make it.\n", mast_name);
    return false;
  }
  struct stat st;
  time_t key_time = fstat(fileno(fp), &st) == 0 ? st.st_mtime : 0;
  time_t dat_time = 0;
  for (int i = 0; i < tot_dat; i++)
    if (stat_regular(datafile[i].df_fname, &st) && st.st_mtime > dat_time)
      dat_time = st.st_mtime;
  if (dat_time > key_time) {
    fclose(fp);
    eprintf("%s: Cut key file %s is out of date\n", Prog, name.c_str());
    eprintf("Run the reindex script on %s to rebuild it.\n", mast_name);
    return false;
  }
  // Each step of the bisection reads one buffer at a new place: a small
  // one keeps a search to a few kilobytes.  One cut key file is open at a
  // time, so the buffer can be static.
  static char cut_buf[2 * LINELEN];
  setvbuf(fp, cut_buf, _IOFBF, sizeof cut_buf);
  cut_file = fp;
  return true;
}

// The first character of a line that begins an album, as the index
// builder tells album lines from the rest.
static bool starts_album(const char *line) {
  return strchr(" \t\n\r\x1a", line[0]) == nullptr;
}

// Reads the cut lines that follow an album line on fp and leaves in cut
// (cleaned up) the nth one, from 0, whose title has the stored key, with
// its number on the album in *num.  False when the album has no such cut.
// Cuts are told and numbered as the keep list loads them.
static bool find_the_cut(FILE *fp, const char *stored, int nth, char *cut,
                         int *num) {
  char buf[LINELEN];
  char title[LINELEN];
  char key[KEYLEN + 1];
  int ncut = 0;
  while (get_line(buf, fp) != nullptr) {
    char *line = clean_up(buf);
    if (buf[0] == '\0')
      continue;
    if (line == buf)
      break;  // no leading blank: the next album line
    if (*line == '\0')
      continue;  // only blanks: the keep list takes no cut from it
    ncut++;
    // The index builder gives a key only to lines that begin with a
    // space or a tab.
    if (buf[0] != ' ' && buf[0] != '\t')
      continue;
    snprintf(title, sizeof title, "%s", line);
    title[strcspn(title, "|")] = '\0';
    store_key(get_key(title), key);
    if (strcmp(key, stored) == 0 && nth-- == 0) {
      snprintf(cut, LINELEN, "%s", line);
      *num = ncut;
      return true;
    }
  }
  return false;
}

// Shows a cut line as the keep list shows a cut: number, time, title and
// the cut's own artist.
static void show_cut(char *cut, int num) {
  char *flds[4];
  int nflds = split_flds(cut, flds, '|', 0, 3);
  int16_t secs = 0;
  if (nflds >= 2 && flds[1][0] != '\0') {
    secs = parse_time(flds[1]);
    if (secs < 0)
      secs = 0;
  }
  printf("\t%2d. %2d:%2.2d %s", num, secs / 60, secs % 60,
         nflds >= 1 ? flds[0] : "");
  if (nflds > 2 && flds[2][0] != '\0')
    printf(" (%s)\n", flds[2]);
  else
    printf("\n");
}

// Positions the data file at hit's album line and reads it into album;
// the stream then stands at its cuts.  A hit that names no album line is
// reported and gives null: its key line does not belong to this
// catalogue.
static FILE *reach_album(const struct key_match &hit, char *album) {
  if (hit.km_file >= tot_dat) {
    eprintf("%s: Cut key names data file %d; the catalogue has %d\n", Prog,
            hit.km_file, tot_dat);
    return nullptr;
  }
  // An album line begins the file or follows a line feed.
  bool line_start = true;
  FILE *fp = album_at(hit.km_file, hit.km_loc > 0 ? hit.km_loc - 1 : 0);
  if (fp != nullptr && hit.km_loc > 0)
    line_start = getc(fp) == '\n';
  if (fp == nullptr) {
    seek_error(hit);
    return nullptr;
  }
  if (!line_start || get_line(album, fp) == nullptr ||
      !starts_album(album)) {
    eprintf("%s: No album line at location %ld in data file %d\n", Prog,
            static_cast<long>(hit.km_loc), hit.km_file);
    return nullptr;
  }
  return fp;
}

static void no_cut(const char *stored, const struct key_match &hit) {
  std::string key(stored);
  key.erase(key.find_last_not_of(' ') + 1);
  eprintf("%s: No cut with key >>%s<< in album %d of data file %d\n", Prog,
          key.c_str(), hit.km_rec, hit.km_file);
}

// Shows hit k (from 0): its album line numbered as the album search
// numbers it, and under it the nth cut (from 0) of the album with the
// stored key.  A hit that names no album line, or an album without such a
// cut, is reported and not shown: its key line does not belong to this
// catalogue.
static bool show_hit(const struct key_match &hit, const char *stored, int nth,
                     int k) {
  char album[LINELEN];
  FILE *fp = reach_album(hit, album);
  if (fp == nullptr)
    return false;
  char cut[LINELEN];
  int num;
  if (!find_the_cut(fp, stored, nth, cut, &num)) {
    no_cut(stored, hit);
    return false;
  }
  printf("%4d - %s\n", k + 1, clean_up(album));
  show_cut(cut, num);
  return true;
}

// Reads the cut lines after an album line on fp up to cut number num
// (from 1, as the keep list numbers them) and leaves it in cut, cleaned
// up.  False when the album has not so many cuts, or that cut has not the
// stored word key among the word keys of its title and its artist.
static bool find_word_cut(FILE *fp, const char *stored, int num, char *cut) {
  char buf[LINELEN];
  int ncut = 0;
  while (get_line(buf, fp) != nullptr) {
    char *line = clean_up(buf);
    if (buf[0] == '\0')
      continue;
    if (line == buf)
      return false;  // the next album line
    if (*line == '\0' || ++ncut < num)
      continue;
    if (buf[0] != ' ' && buf[0] != '\t')
      return false;
    word_key_set keys;
    const char *end = line + strlen(line);
    add_name_words(&keys, line, end, false);
    const char *bar = strchr(line, '|');
    if (bar != nullptr)
      bar = strchr(bar + 1, '|');
    if (bar != nullptr)
      add_name_words(&keys, bar + 1, end, true);
    if (!has_stored_key(keys, stored))
      return false;
    snprintf(cut, LINELEN, "%s", line);
    return true;
  }
  return false;
}

// Shows the cut a word key found as show_hit shows one.
static bool show_word_hit(const struct word_hit &hit, int k) {
  char album[LINELEN];
  FILE *fp = reach_album(hit.m, album);
  if (fp == nullptr)
    return false;
  char cut[LINELEN];
  if (!find_word_cut(fp, hit.stored, hit.cut, cut)) {
    no_cut(hit.stored, hit.m);
    return false;
  }
  printf("%4d - %s\n", k + 1, clean_up(album));
  show_cut(cut, hit.cut);
  return true;
}

// Shows every hit that names a cut of this catalogue, then the cuts
// found by their word keys (numbered on from the hits), and marks them in
// listed; returns the number shown.
static int list_cut_hits(const struct key_match *hits, const stored_key *keys,
                         int nhits, const struct word_hit *words, int nwords,
                         bool *listed) {
  int nlisted = 0;
  bool stale = false;
  for (int k = 0; k < nhits + nwords; k++) {
    if (k >= nhits) {
      listed[k] = show_word_hit(words[k - nhits], k);
    } else {
      // Equal key lines of one album stand for as many cuts of it.
      int nth = 0;
      for (int i = 0; i < k; i++)
        nth += hits[i].km_file == hits[k].km_file &&
               hits[i].km_loc == hits[k].km_loc &&
               strcmp(keys[i], keys[k]) == 0;
      listed[k] = show_hit(hits[k], keys[k], nth, k);
    }
    if (listed[k])
      nlisted++;
    else
      stale = true;
  }
  if (stale)
    eprintf("Run the reindex script on %s to rebuild the cut keys.\n",
            mast_name);
  return nlisted;
}

// The cuts the cut word file words finds for key that the cut key file
// does not (a word key sharing with its cut's title key as many bytes as
// the search compares stands for a cut found there), each once: the
// first max of them go to found; returns how many there are in all.
static int word_cuts(FILE *words, const char *key,
                     std::vector<struct word_hit> *found, int max) {
  std::unordered_set<uint64_t> seen;
  seen.reserve(1024);
  int lkey = static_cast<int>(key_stored_len(key));
  int n = 0;
  find_words(words, key, [&](const struct word_hit &hit) {
    if (lkey <= hit.common)
      return;
    uint64_t id = static_cast<uint64_t>(static_cast<uint16_t>(hit.m.km_file))
                      << 48 |
                  static_cast<uint64_t>(static_cast<uint16_t>(hit.m.km_rec))
                      << 32 |
                  static_cast<uint32_t>(hit.cut);
    if (!seen.insert(id).second)
      return;
    if (n++ < max)
      found->push_back(hit);
  });
  return n;
}

void find_cuts() {
  if (cut_file == nullptr && !open_cuts())
    return;
  struct key_match hits[MAXMATCH];
  stored_key keys[MAXMATCH];
  char buf[LINELEN];
  char key[LINELEN];

  for (;;) {
    printf("Enter Cut (ENTER to return): ");
    get_answer(buf);
    char *text = clean_up(buf);
    if (*text == '\0')
      return;
    FILE *words = word_file(CUT_WORDS);
    snprintf(key, sizeof key, "%s", search_key(text, words != nullptr));
    long total = 0;
    int nhits = find_cut(cut_file, key, hits, keys, MAXMATCH,
                         words != nullptr ? &total : nullptr);
    printf("%d matches for key string >>%s<<\n", nhits, key);
    // The empty key already matches every line.
    std::vector<struct word_hit> found;
    int nfound = 0;
    if (words != nullptr && key[0] != '\0')
      nfound = word_cuts(words, key, &found, MAXMATCH - nhits);
    if (nfound > 0)
      printf("%d more found by a word of a cut's title or by its artist\n",
             nfound);
    if (nhits == 0 && nfound == 0) {
      printf("%s: No matches found\n", Prog);
      continue;
    }
    total += nfound;
    if (total > MAXMATCH)
      printf("%ld match; the first %d are shown: type more of the name to "
             "narrow them\n", total, MAXMATCH);
    int nwords = static_cast<int>(found.size());
    struct key_match all[MAXMATCH];
    for (int k = 0; k < nhits + nwords; k++)
      all[k] = k < nhits ? hits[k] : found[static_cast<size_t>(k - nhits)].m;
    bool listed[MAXMATCH];
    // Nothing to choose from when no hit could be shown.
    if (list_cut_hits(hits, keys, nhits, found.data(), nwords, listed) == 0)
      continue;
    if (!select_hits(all, nhits + nwords, listed))
      return;
  }
}
