// Finding albums by artist and title keys, listing the hits and keeping
// the chosen ones with their cuts.
#include "add_albums.h"

#include <cstdio>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "find_key.h"
#include "get_key.h"
#include "hits.h"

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

void add_albums() {
  struct key_match art_match[MAXMATCH], tit_match[MAXMATCH];
  struct key_match key_match[MAXMATCH];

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

    if (!select_hits(key_match, nkey_match, listed))
      return;
  }
}
