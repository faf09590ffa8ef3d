// Opening the word key files of the open catalogue and finding a key's
// lines in them.
#include "word_search.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "console.h"
#include "find_cut.h"
#include "get_key.h"
#include "installed.h"
#include "key_bisect.h"
#include "open_in.h"
#include "open_mast.h"

static const char *const suffixes[] = {".saw", ".stw", ".scw"};

// Each kind's file: open, not looked for yet, or looked for and not used.
static FILE *files[3];
static bool looked[3];
// Whether the catalogue has been told that indexing again finds more.
static bool told;

void close_word_files() {
  for (int k = 0; k < 3; k++) {
    if (files[k] != nullptr)
      fclose(files[k]);
    files[k] = nullptr;
    looked[k] = false;
  }
  told = false;
}

// The newest modification time of the catalogue's data files.
static time_t data_time() {
  time_t newest = 0;
  struct stat st;
  for (int i = 0; i < tot_dat; i++)
    if (stat_regular(datafile[i].df_fname, &st) && st.st_mtime > newest)
      newest = st.st_mtime;
  return newest;
}

// Opens the word key file of kind; null, with the word said once, when
// there is none or it is older than the data files.
static FILE *open_words(enum word_kind kind) {
  std::string name = key_file(mast_name, suffixes[kind]);
  FILE *fp = name.empty() ? nullptr : open_in(name.c_str());
  bool stale = false;
  if (fp != nullptr) {
    struct stat st;
    stale = fstat(fileno(fp), &st) != 0 || st.st_mtime < data_time();
    if (stale) {
      fclose(fp);
      fp = nullptr;
    }
  }
  if (fp == nullptr && !told) {
    if (stale)
      eprintf("%s: the word keys of %s are older than its data files: "
              "indexing it again (%s %s) brings them up to date\n",
              Prog, mast_name, reindex_command(), mast_name);
    else
      eprintf("%s: %s was indexed before word keys: indexing it again "
              "(%s %s) finds names by any word and cuts by their artist\n",
              Prog, mast_name, reindex_command(), mast_name);
    told = true;
  }
  if (fp != nullptr) {
    // Each step of the bisection reads one buffer at a new place, and the
    // lines of a common word fill many.
    static char bufs[3][16 * LINELEN];
    setvbuf(fp, bufs[kind], _IOFBF, sizeof bufs[kind]);
  }
  return fp;
}

FILE *word_file(enum word_kind kind) {
  if (art_file == nullptr || mast_name == nullptr)
    return nullptr;
  if (!looked[kind]) {
    looked[kind] = true;
    files[kind] = open_words(kind);
  }
  return files[kind];
}

// Reads the decimal digits at *p, up to a bar or end, as a number of at
// most max, and moves *p past them.  False for no digits, another byte or
// a number too large.  A search reads thousands of word key lines, each
// with five numbers: they are read here, where their shape is known.
static bool take_num(const char **p, const char *end, long max, long *v) {
  const char *s = *p;
  long n = 0;
  for (; s < end && *s != '|'; s++) {
    if (*s < '0' || *s > '9')
      return false;
    n = n * 10 + (*s - '0');
    if (n > max)
      return false;
  }
  if (s == *p)
    return false;
  *v = n;
  *p = s;
  return true;
}

// Takes the word key line text (at byte pos, len bytes) apart into hit.
// False, with a report, when it is not a word key line.
static bool take_line(const char *text, long len, long pos, bool whole,
                      bool nul, struct word_hit *hit) {
  if (!whole || nul) {
    eprintf("find_words: word key line at byte %ld is not a key line\n", pos);
    return false;
  }
  const long max[5] = {INT16_MAX, INT16_MAX, INT32_MAX, INT16_MAX, KEYLEN};
  long num[5];
  const char *end = text + len;
  const char *p = text + KEYLEN;
  bool ok = len > KEYLEN && memchr(text, '|', KEYLEN) == nullptr;
  for (int f = 0; ok && f < 5; f++) {
    ok = p < end && *p == '|';
    p++;
    ok = ok && take_num(&p, end, max[f], &num[f]);
  }
  if (!ok || p != end || num[1] < 1) {
    eprintf("find_words: word key line at byte %ld is not a key line "
            ">>%s<<\n", pos, text);
    return false;
  }
  hit->m.km_file = static_cast<int16_t>(num[0]);
  hit->m.km_rec = static_cast<int16_t>(num[1]);
  hit->m.km_loc = static_cast<int32_t>(num[2]);
  hit->cut = static_cast<int>(num[3]);
  hit->common = static_cast<int>(num[4]);
  memcpy(hit->stored, text, KEYLEN);
  hit->stored[KEYLEN] = '\0';
  return true;
}

void find_words(FILE *fp, const char *key,
                const std::function<void(const struct word_hit &)> &take) {
  if (fp == nullptr)
    return;
  size_t lkey = key_stored_len(key);
  long pos = seek_key(fp, 0, key, lkey);
  if (pos < 0)
    return;
  char buf[LINELEN];
  bool whole, nul;
  long len;
  for (; (len = read_key_line(fp, buf, &whole, &nul)) > 0; pos += len) {
    int cmp = strncmp(key, buf, lkey);
    if (cmp < 0)
      break;
    if (cmp > 0)
      continue;
    struct word_hit hit;
    if (take_line(buf, static_cast<long>(strlen(buf)), pos, whole, nul, &hit))
      take(hit);
  }
}

const char *search_key(char *text, bool words) {
  static char key[LINELEN];
  snprintf(key, sizeof key, "%s", get_key(text));
  if (key[0] == '\0' && words) {
    int n = letters_prefix(text, text + strlen(text), key, LINELEN - 1);
    key[n] = '\0';
  }
  return key;
}
