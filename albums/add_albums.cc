// Finding albums by artist and title keys, listing the hits and keeping
// the chosen ones with their cuts.
#include "add_albums.h"

#include <cstdio>
#include <memory>
#include <cstdint>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "find_key.h"
#include "get_key.h"
#include "hits.h"
#include "word_search.h"

// What one typed key finds.  first holds the hits the key file alone
// gives, at most MAXMATCH; all holds, when the catalogue has word keys,
// every key line that matches in the key file, in its order, then the
// albums found only through a word key, each once (without word keys, the
// same as first).
struct key_hits {
  struct key_match first[MAXMATCH];
  int nfirst;
  std::vector<struct key_match> all;
};

// An album by its data file and number in it.
static uint32_t id_of(const struct key_match &m) {
  return static_cast<uint32_t>(static_cast<uint16_t>(m.km_file)) << 16 |
         static_cast<uint16_t>(m.km_rec);
}

// Every line of the sorted key file that matches key, in file order.
static std::vector<struct key_match> all_matches(FILE *keyfile,
                                                 const char *key) {
  struct stat st;
  if (keyfile == nullptr || fstat(fileno(keyfile), &st) != 0)
    return {};
  // A key line takes at least four bytes: three bars and a line end.
  long cap = static_cast<long>(st.st_size) / 4 + 1;
  if (cap > INT32_MAX)
    cap = INT32_MAX;
  std::unique_ptr<struct key_match[]> found(new struct key_match[cap]);
  int n = find_key(keyfile, key, found.get(), static_cast<int>(cap));
  return std::vector<struct key_match>(found.get(), found.get() + n);
}

// Adds to hits the albums that the word key file words finds for key and
// the key file did not.  Returns their number.
static int add_word_albums(FILE *words, const char *key,
                           struct key_hits *hits) {
  std::unordered_set<uint32_t> seen;
  for (const struct key_match &m : hits->all)
    seen.insert(id_of(m));
  int added = 0;
  find_words(words, key, [&](const struct word_hit &hit) {
    if (seen.insert(id_of(hit.m)).second) {
      hits->all.push_back(hit.m);
      added++;
    }
  });
  return added;
}

// Asks for one key and searches keyfile for it, and the word key file of
// kind when the catalogue has one.  *typed tells whether anything was
// typed.
static void ask_key(const char *prompt, FILE *keyfile, enum word_kind kind,
                    const char *more, struct key_hits *hits, bool *typed) {
  char buf[LINELEN];
  printf("%s", prompt);
  *typed = false;
  hits->nfirst = 0;
  hits->all.clear();
  get_answer(buf);
  char *text = clean_up(buf);
  if (*text == '\0')
    return;
  *typed = true;
  FILE *words = word_file(kind);
  const char *key = search_key(text, words != nullptr);
  if (words == nullptr) {
    hits->nfirst = find_key(keyfile, key, hits->first, MAXMATCH);
    hits->all.assign(hits->first, hits->first + hits->nfirst);
    printf("%d matches for key string >>%s<<\n", hits->nfirst, key);
    return;
  }
  hits->all = all_matches(keyfile, key);
  hits->nfirst = static_cast<int>(hits->all.size());
  if (hits->nfirst > MAXMATCH)
    hits->nfirst = MAXMATCH;
  for (int i = 0; i < hits->nfirst; i++)
    hits->first[i] = hits->all[i];
  printf("%d matches for key string >>%s<<\n", hits->nfirst, key);
  // The empty key already matches every line.
  if (key[0] == '\0')
    return;
  int added = add_word_albums(words, key, hits);
  if (added > 0)
    printf(more, added);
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

// The albums both keys find, in the order of the artist's: those the key
// files alone give (in key_match already), then any other album that the
// artist and the title find, each once.
static void add_both(const struct key_hits &art, const struct key_hits &tit,
                     std::vector<struct key_match> *list) {
  std::unordered_set<uint32_t> titles, listed;
  for (const struct key_match &m : tit.all)
    titles.insert(id_of(m));
  for (const struct key_match &m : *list)
    listed.insert(id_of(m));
  for (const struct key_match &m : art.all)
    if (titles.count(id_of(m)) != 0 && listed.insert(id_of(m)).second)
      list->push_back(m);
}

void add_albums() {
  struct key_hits art, tit;
  struct key_match key_match[MAXMATCH];

  for (;;) {
    int looping = 0;
    bool typed;
    ask_key("Enter Artist (ENTER to skip Artist): ", art_file, ARTIST_WORDS,
            "%d more found by a word of an artist's name or by the artist "
            "of a cut\n", &art, &typed);
    looping += typed;
    ask_key("Enter Title (or ENTER to skip Title): ", tit_file, TITLE_WORDS,
            "%d more found by a word of a title\n", &tit, &typed);
    looping += typed;
    if (looping == 0)
      return;

    if (art.all.empty() && tit.all.empty()) {
      printf("%s: No matches found\n", Prog);
      continue;
    }
    std::vector<struct key_match> list;
    if (art.all.empty()) {
      list = tit.all;
    } else if (tit.all.empty()) {
      list = art.all;
    } else {
      int n = combine(art.first, art.nfirst, tit.first, tit.nfirst, key_match);
      list.assign(key_match, key_match + n);
      add_both(art, tit, &list);
    }
    if (list.empty()) {
      printf("No matches found for both keys\n");
      continue;
    }
    int nkey_match = static_cast<int>(list.size());
    if (nkey_match > MAXMATCH) {
      printf("%d match; the first %d are shown: type more of the name to "
             "narrow them\n", nkey_match, MAXMATCH);
      nkey_match = MAXMATCH;
    }
    bool listed[MAXMATCH];
    // Nothing to choose from when no hit could be shown.
    if (list_hits(list.data(), nkey_match, listed) == 0)
      continue;

    if (!select_hits(list.data(), nkey_match, listed))
      return;
  }
}
