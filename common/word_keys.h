// The word keys of a name: the keys a name is found by besides the key of
// the whole of it, so that a surname or the striking word of a title
// finds it too.  The index builder writes them into the word key files and
// the searches read them back; both take them from here.
//
// A word is what a blank, a hyphen or a slash separates (in any script:
// every space and dash character counts).  A word's key is made by the
// key rule of the whole name.  The first word's key begins the name's own
// key, so only the words after it get a word key of their own.  A word or
// a name whose key is empty but that has letters (Io, A, Oi!) is kept as
// its letters form instead, since the empty key would match everything.
#ifndef COMMON_WORD_KEYS_H
#define COMMON_WORD_KEYS_H

#include <vector>

#include "define.h"

// One word key as key lines store it: at most KEYLEN bytes of whole
// characters, without the filling blanks.
struct word_key {
  char key[KEYLEN];
  int len;
};

// The word keys of one album or one cut, each once.
typedef std::vector<struct word_key> word_key_set;

// Adds the key (len bytes) to set unless it is there; true when added.
bool add_word_key(word_key_set *set, const char *key, int len);

// Whether set holds the stored key (KEYLEN bytes, blank-filled).
bool has_stored_key(const word_key_set &set, const char *stored);

// Adds to set the word keys of the name from str to end, which ends
// earlier at a zero byte, line feed, carriage return, end-of-file mark or
// bar: the key of each word after the first, the letters form of any word
// whose key is empty, and the letters form of the whole name when its key
// is empty.  With whole set, also the key of the whole name (a name that
// has no key line of its own, as a cut's artist).  Keys already in set
// are not added again.
void add_name_words(word_key_set *set, const char *str, const char *end,
                    bool whole);

// The number of leading bytes a and b (of alen and blen bytes) share.
int common_prefix(const char *a, int alen, const char *b, int blen);

#endif
