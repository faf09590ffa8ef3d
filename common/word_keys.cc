// Splitting a name into words and making their keys.  A name of ASCII
// bytes is split where it stands; any other is read as UTF-8 (or Latin-1)
// and split at every space, dash and slash character.
#include "word_keys.h"

#include <cstring>
#include <string>

#include <utf8proc.h>

#include "decode.h"
#include "get_key.h"

bool add_word_key(word_key_set *set, const char *key, int len) {
  for (const struct word_key &w : *set)
    if (w.len == len && memcmp(w.key, key, static_cast<size_t>(len)) == 0)
      return false;
  struct word_key w;
  memcpy(w.key, key, static_cast<size_t>(len));
  w.len = len;
  set->push_back(w);
  return true;
}

bool has_stored_key(const word_key_set &set, const char *stored) {
  for (const struct word_key &w : set) {
    bool same = memcmp(w.key, stored, static_cast<size_t>(w.len)) == 0;
    for (int i = w.len; same && i < KEYLEN; i++)
      same = stored[i] == ' ';
    if (same)
      return true;
  }
  return false;
}

int common_prefix(const char *a, int alen, const char *b, int blen) {
  int n = 0;
  while (n < alen && n < blen && a[n] == b[n])
    n++;
  return n;
}

// The bytes that end a name, as they end a field of a data-file line.
static bool ends_name(unsigned char c) {
  return c == '\0' || c == '\n' || c == '\r' || c == 26 || c == '|';
}

static bool ascii_separator(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '-' ||
         c == '/';
}

static bool separator(utf8proc_int32_t cp) {
  if (cp < 128)
    return ascii_separator(static_cast<unsigned char>(cp));
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_ZS: case UTF8PROC_CATEGORY_PD:
      return true;
    default:
      return cp == 0x2044 || cp == 0x2215 || cp == 0xff0f;  // slashes
  }
}

// Adds the key of a word (or its letters form when its key is empty); the
// key of the first word is left out, as the name's own key begins with it.
static void add_word(word_key_set *set, const char *str, const char *end,
                     bool first) {
  char key[KEYLEN];
  int n = key_prefix(str, end, key, KEYLEN);
  if (n > 0) {
    if (!first)
      add_word_key(set, key, n);
    return;
  }
  n = letters_prefix(str, end, key, KEYLEN);
  if (n > 0)
    add_word_key(set, key, n);
}

// Calls add_word for each word of the len bytes at s, valid UTF-8.
static void utf8_words(word_key_set *set, const char *s, size_t len) {
  const utf8proc_uint8_t *p = reinterpret_cast<const utf8proc_uint8_t *>(s);
  utf8proc_ssize_t at = 0, slen = static_cast<utf8proc_ssize_t>(len);
  utf8proc_ssize_t start = -1;
  bool first = true;
  while (at < slen) {
    utf8proc_int32_t cp;
    utf8proc_ssize_t step = utf8proc_iterate(p + at, slen - at, &cp);
    if (step <= 0)
      break;
    if (separator(cp)) {
      if (start >= 0) {
        add_word(set, s + start, s + at, first);
        first = false;
        start = -1;
      }
    } else if (start < 0) {
      start = at;
    }
    at += step;
  }
  if (start >= 0)
    add_word(set, s + start, s + at, first);
}

// The words of a name of ASCII bytes, split and keyed in one pass: the
// index builder meets hundreds of thousands of names.
enum { MAXWORDS = LINELEN / 2 };
struct ascii_word {
  const char *start, *end;
  char key[KEYLEN];
  int len;
  bool vowels;  // holds a, e, i or o: letters, when its key is empty
};

static int ascii_words(const char *str, const char *stop,
                       struct ascii_word *words) {
  const unsigned char *cls = key_classes();
  int n = 0;
  struct ascii_word *w = nullptr;
  unsigned char last = 0;
  for (const char *p = str; p < stop; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (ascii_separator(c)) {
      if (w != nullptr)
        w->end = p;
      w = nullptr;
      continue;
    }
    if (w == nullptr) {
      if (n == MAXWORDS)
        break;
      w = &words[n++];
      w->start = p;
      w->end = stop;
      w->len = 0;
      w->vowels = false;
      last = 0;
    }
    unsigned char k = cls[c];
    if (k > KEY_HIGH) {
      if (k != last && w->len < KEYLEN)
        w->key[w->len++] = static_cast<char>(k);
      last = k;
    } else {
      unsigned char lower = c | 0x20;
      w->vowels |= lower == 'a' || lower == 'e' || lower == 'i' || lower == 'o';
    }
  }
  return n;
}

// add_name_words for a name of ASCII bytes, from str to stop.
static void add_ascii_name(word_key_set *set, const char *str, const char *stop,
                           bool whole) {
  struct ascii_word words[MAXWORDS];
  int n = ascii_words(str, stop, words);
  bool any_key = false;
  for (int i = 0; i < n && !any_key; i++)
    any_key = words[i].len > 0;
  char key[KEYLEN];
  if (any_key && whole) {
    int len = key_prefix(str, stop, key, KEYLEN);
    add_word_key(set, key, len);
  }
  if (!any_key) {
    int len = letters_prefix(str, stop, key, KEYLEN);
    if (len > 0)
      add_word_key(set, key, len);
  }
  for (int i = 0; i < n; i++) {
    const struct ascii_word &w = words[i];
    if (w.len > 0) {
      if (i > 0)
        add_word_key(set, w.key, w.len);
    } else if (w.vowels) {
      int len = letters_prefix(w.start, w.end, key, KEYLEN);
      if (len > 0)
        add_word_key(set, key, len);
    }
  }
}

void add_name_words(word_key_set *set, const char *str, const char *end,
                    bool whole) {
  const char *stop = str;
  bool high = false;
  for (; stop < end && !ends_name(static_cast<unsigned char>(*stop)); stop++)
    high |= static_cast<unsigned char>(*stop) > 127;
  if (stop == str)
    return;
  if (!high) {
    add_ascii_name(set, str, stop, whole);
    return;
  }
  char key[KEYLEN];
  int n = key_prefix(str, stop, key, KEYLEN);
  if (n > 0 && whole)
    add_word_key(set, key, n);
  if (n == 0) {
    n = letters_prefix(str, stop, key, KEYLEN);
    if (n > 0)
      add_word_key(set, key, n);
  }
  size_t len = static_cast<size_t>(stop - str);
  if (valid_utf8(str, len)) {
    utf8_words(set, str, len);
  } else {
    std::string utf8 = text_utf8(str, len);
    utf8_words(set, utf8.data(), utf8.size());
  }
}
