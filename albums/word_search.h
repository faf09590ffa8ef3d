// The word key files of the open catalogue (.saw, .stw, .scw, sorted from
// what mkindex writes beside its key files) and the search in them: an
// album found by a later word of its artist's name or title, or by the
// artist of one of its cuts, and a cut by a later word of its title or by
// its artist.  A catalogue indexed before there were word keys has none;
// it is searched as it always was, and told once that indexing it again
// finds more.
#ifndef ALBUMS_WORD_SEARCH_H
#define ALBUMS_WORD_SEARCH_H

#include <cstdio>
#include <functional>

#include "define.h"

enum word_kind { ARTIST_WORDS, TITLE_WORDS, CUT_WORDS };

// A word key line that matched: its album, the cut it comes from (from 1;
// 0 for the album's own names), how many bytes of its key the whole-name
// keys of its album (its cut) share at most, and its stored key.
struct word_hit {
  struct key_match m;
  int cut;
  int common;
  char stored[KEYLEN + 1];
};

// The sorted word key file of that kind of the open catalogue, opened at
// its first use; null when the catalogue has none or has one older than
// its data files.  The first time one is missing in a catalogue, standard
// error says that indexing it again finds more.
FILE *word_file(enum word_kind kind);

// Closes the word key files and forgets what was said about them.
void close_word_files();

// Calls take for every line of the sorted word key file fp whose stored
// key begins with the first 12 characters of key, in file order.  Found
// by bisection, as the cut keys are.  Matching lines that are not word
// key lines are reported and skipped.
void find_words(FILE *fp, const char *key,
                const std::function<void(const struct word_hit &)> &take);

// The key a typed text (changed in place as get_key changes it) is
// searched by: its key, or, when that is empty and the catalogue has word
// keys (words set), the letters form of the text if it has letters.  The
// result lives in a buffer that the next call overwrites.
const char *search_key(char *text, bool words);

#endif
