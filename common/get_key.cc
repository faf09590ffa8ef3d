// get_key and its character table, the folding of texts of any script,
// and the key beginnings the index builder writes.
#include "get_key.h"

#include <cstring>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "decode.h"
#include "define.h"

static const char key_chars[] = "bcdfghjklmnpqrstuvwxyz0123456789";
static unsigned char key_char[256];
static bool first_time = true;
static char outbuf[LINELEN];

// What key_prefix makes of each byte: its key character (an upper-case
// letter folded first), 0 for a byte that is dropped, END for one that
// ends the text, or HIGH for a byte above 127, which sends the text to
// the folding of other scripts.  Key characters are all above HIGH.
enum { END = KEY_END, HIGH = KEY_HIGH };
static unsigned char key_class[256];

void load_key_char() {
  for (unsigned char &entry : key_char)
    entry = 0;
  for (int i = 0; key_chars[i] != '\0'; i++)
    key_char[static_cast<unsigned char>(key_chars[i])] =
        static_cast<unsigned char>(i + 1);
  for (int c = 0; c < 256; c++) {
    int folded = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    key_class[c] = key_char[folded] != 0 ? static_cast<unsigned char>(folded)
                   : c > 127             ? HIGH
                                         : 0;
  }
  static const unsigned char ends[] = {'\0', '\n', '\r', 26, '|'};
  for (unsigned char c : ends)
    key_class[c] = END;
}

static void load_once() {
  if (first_time) {
    load_key_char();
    first_time = false;
  }
}

// The Latin letters that keep no accent to strip and no decomposition to
// ASCII, as case folding leaves them, and what they are spelt as.
static const char *latin_letter(utf8proc_int32_t cp) {
  switch (cp) {
    case 0x00df: return "ss";  // sharp s
    case 0x00e6: return "ae";
    case 0x00f0: return "d";   // eth
    case 0x00f8: return "o";   // o with stroke
    case 0x00fe: return "th";  // thorn
    case 0x0111: return "d";   // d with stroke
    case 0x0131: return "i";   // dotless i
    case 0x0142: return "l";   // l with stroke
    case 0x0153: return "oe";
    default: return nullptr;
  }
}

// A key being written: room for max bytes at out, and the last character
// kept, which a repeat of it does not add again.
struct key_out {
  char *out;
  int n, max;
  utf8proc_int32_t last;
  bool full;
  bool vowels;  // the letters form: a, e, i and o are kept too
};

// Adds an ASCII character by the rule of the key alphabet.
static bool vowel(unsigned char c) {
  return c == 'a' || c == 'e' || c == 'i' || c == 'o';
}

static void put_ascii(struct key_out *k, unsigned char c) {
  if (c >= 'A' && c <= 'Z')
    c = static_cast<unsigned char>(c - 'A' + 'a');
  if ((key_char[c] == 0 && !(k->vowels && vowel(c))) || c == k->last)
    return;
  if (k->n + 1 > k->max) {
    k->full = true;
    return;
  }
  k->out[k->n++] = static_cast<char>(c);
  k->last = c;
}

// Adds a letter or digit of another script as its UTF-8 bytes, whole or
// not at all.
static void put_other(struct key_out *k, utf8proc_int32_t cp) {
  if (cp == k->last)
    return;
  utf8proc_uint8_t bytes[4];
  int len = static_cast<int>(utf8proc_encode_char(cp, bytes));
  if (k->n + len > k->max) {
    k->full = true;
    return;
  }
  memcpy(k->out + k->n, bytes, static_cast<size_t>(len));
  k->n += len;
  k->last = cp;
}

static bool letter_or_digit(utf8proc_int32_t cp) {
  switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT: case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO: case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

static const utf8proc_option_t fold_options = static_cast<utf8proc_option_t>(
    UTF8PROC_COMPAT | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD |
    UTF8PROC_STRIPMARK);

// Adds to the key a code point as folding leaves it: a Latin letter
// spelt out, ASCII by the rule of the key alphabet, a letter or digit of
// another script kept; anything else dropped.
static void put_folded(struct key_out *k, utf8proc_int32_t cp) {
  if (const char *spelt = latin_letter(cp)) {
    for (; *spelt != '\0'; spelt++)
      put_ascii(k, static_cast<unsigned char>(*spelt));
  } else if (cp < 128) {
    put_ascii(k, static_cast<unsigned char>(cp));
  } else if (letter_or_digit(cp)) {
    put_other(k, cp);
  }
}

// The key of the len bytes at str, valid UTF-8, folded as one text:
// compatibility forms, case, accents stripped, and what is left composed
// again (Hangul jamo into syllables).  Written to out with room for max
// bytes; returns the number written.  With vowels set, the letters form.
static int fold_text(const char *str, size_t len, char *out, int max,
                     bool vowels = false) {
  const utf8proc_uint8_t *bytes =
      reinterpret_cast<const utf8proc_uint8_t *>(str);
  const utf8proc_ssize_t slen = static_cast<utf8proc_ssize_t>(len);
  utf8proc_int32_t small[LINELEN];
  std::vector<utf8proc_int32_t> big;
  utf8proc_int32_t *cps = small;
  utf8proc_ssize_t count = utf8proc_decompose(bytes, slen, small, LINELEN,
                                              fold_options);
  if (count > LINELEN) {
    big.resize(static_cast<size_t>(count));
    cps = big.data();
    count = utf8proc_decompose(bytes, slen, cps, count, fold_options);
  }
  if (count > 0)
    count = utf8proc_normalize_utf32(cps, count, fold_options);
  struct key_out k = {out, 0, max, -1, false, vowels};
  for (utf8proc_ssize_t i = 0; i < count && !k.full; i++)
    put_folded(&k, cps[i]);
  return k.n;
}

// What one character folds to on its own, as far as a key takes it: the
// ASCII key characters and other letters and digits it gives, in order.
// Characters are folded once and kept here, since a catalogue uses few.
enum { FOLDED_MAX = 6, FOLD_CACHE = 4096 };
struct folded_char {
  utf8proc_int32_t cp;  // the character; 0 for an empty entry
  // How many of out it gives, or -1 when it cannot be folded alone: it
  // gives more than FOLDED_MAX, or Hangul jamo, which compose with the
  // characters beside them.
  int n;
  utf8proc_int32_t out[FOLDED_MAX];
};
static struct folded_char fold_cache[FOLD_CACHE];

static bool hangul_jamo(utf8proc_int32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11ff) || (cp >= 0xa960 && cp <= 0xa97f) ||
         (cp >= 0xd7b0 && cp <= 0xd7ff);
}

static void fold_char(utf8proc_int32_t cp, struct folded_char *f) {
  f->cp = cp;
  f->n = -1;
  utf8proc_uint8_t bytes[4];
  utf8proc_ssize_t len = utf8proc_encode_char(cp, bytes);
  utf8proc_int32_t cps[32];
  utf8proc_ssize_t count = utf8proc_decompose(bytes, len, cps, 32,
                                              fold_options);
  if (count < 0 || count > 32)
    return;
  count = utf8proc_normalize_utf32(cps, count, fold_options);
  int n = 0;
  for (utf8proc_ssize_t i = 0; i < count; i++) {
    if (hangul_jamo(cps[i]))
      return;
    // What put_folded would add, leaving out what put_ascii drops.
    utf8proc_int32_t units[2];
    int nunits = 0;
    if (const char *spelt = latin_letter(cps[i])) {
      for (; *spelt != '\0'; spelt++)
        if (key_char[static_cast<unsigned char>(*spelt)] != 0)
          units[nunits++] = static_cast<unsigned char>(*spelt);
    } else if (cps[i] < 128) {
      utf8proc_int32_t c = cps[i] >= 'A' && cps[i] <= 'Z' ? cps[i] - 'A' + 'a'
                                                          : cps[i];
      if (key_char[c] != 0)
        units[nunits++] = c;
    } else if (letter_or_digit(cps[i])) {
      units[nunits++] = cps[i];
    }
    if (n + nunits > FOLDED_MAX)
      return;
    for (int u = 0; u < nunits; u++)
      f->out[n++] = units[u];
  }
  f->n = n;
}

// The code point of the valid UTF-8 character at *p, which is moved past
// it.
static utf8proc_int32_t next_char(const unsigned char **p) {
  const unsigned char *s = *p;
  utf8proc_int32_t cp;
  int more;
  if (s[0] < 0x80) {
    cp = s[0];
    more = 0;
  } else if (s[0] < 0xe0) {
    cp = s[0] & 0x1f;
    more = 1;
  } else if (s[0] < 0xf0) {
    cp = s[0] & 0x0f;
    more = 2;
  } else {
    cp = s[0] & 0x07;
    more = 3;
  }
  for (int i = 1; i <= more; i++)
    cp = (cp << 6) | (s[i] & 0x3f);
  *p = s + more + 1;
  return cp;
}

// The key of the len bytes at str, a text with bytes above 127, written
// to out with room for max bytes; returns the number written.  Each
// character is folded (compatibility forms, case, accents stripped, the
// Latin letters above spelt out); what is then ASCII takes the rule of
// the key alphabet, and the letters and digits of other scripts are kept.
// Characters are folded one by one, as far as the key has room, unless
// one of them must be folded with its neighbours.
static int fold_key(const char *str, size_t len, char *out, int max) {
  std::string latin1;
  if (!valid_utf8(str, len)) {
    latin1 = text_utf8(str, len);
    str = latin1.data();
    len = latin1.size();
  }
  const unsigned char *p = reinterpret_cast<const unsigned char *>(str);
  const unsigned char *end = p + len;
  struct key_out k = {out, 0, max, -1, false, false};
  while (p < end && !k.full) {
    utf8proc_int32_t cp = next_char(&p);
    if (cp < 128) {
      put_ascii(&k, static_cast<unsigned char>(cp));
      continue;
    }
    struct folded_char &f = fold_cache[cp % FOLD_CACHE];
    if (f.cp != cp)
      fold_char(cp, &f);
    if (f.n < 0)
      return fold_text(str, len, out, max);
    for (int i = 0; i < f.n && !k.full; i++) {
      if (f.out[i] < 128)
        put_ascii(&k, static_cast<unsigned char>(f.out[i]));
      else
        put_other(&k, f.out[i]);
    }
  }
  return k.n;
}

char *get_key(char *str) {
  load_once();
  int out = 0;
  int last = -1;
  bool high = false;
  char *p = str;
  for (; *p != '\0'; p++) {
    if (*p >= 'A' && *p <= 'Z')
      *p = static_cast<char>(*p - 'A' + 'a');
    unsigned char c = static_cast<unsigned char>(*p);
    high |= c > 127;
    if (key_char[c] == 0)
      continue;
    // Lines are at most 511 characters, but a caller's own text may not
    // be: never write past the buffer.
    if (c != last && out < LINELEN - 1)
      outbuf[out++] = static_cast<char>(c);
    last = c;
  }
  if (high)
    out = fold_key(str, static_cast<size_t>(p - str), outbuf, LINELEN - 1);
  outbuf[out] = '\0';
  return outbuf;
}

// key_prefix's loop over an ASCII text; unbounded, it runs until a byte
// that ends the text, which the caller has seen at the end.  Returns -1
// at a byte above 127.
template <bool bounded>
static int prefix_loop(const char *str, const char *end, char *out, int max) {
  int n = 0;
  unsigned char last = 0;
  for (; !bounded || str < end; str++) {
    unsigned char c = key_class[static_cast<unsigned char>(*str)];
    if (c > HIGH) {
      if (c != last) {
        out[n++] = static_cast<char>(c);
        last = c;
        if (n == max)
          break;
      }
    } else if (c == END) {
      break;
    } else if (c == HIGH) {
      return -1;
    }
  }
  return n;
}

int key_prefix(const char *str, const char *end, char *out, int max) {
  load_once();
  if (max <= 0 || str >= end)
    return 0;
  // A text whose last byte ends it (a line with its line feed, a field
  // with its zero byte) needs no look at end on the way.
  int n = key_class[static_cast<unsigned char>(end[-1])] == END
              ? prefix_loop<false>(str, end, out, max)
              : prefix_loop<true>(str, end, out, max);
  if (n >= 0)
    return n;
  const char *stop = str;
  while (stop < end && key_class[static_cast<unsigned char>(*stop)] != END)
    stop++;
  return fold_key(str, static_cast<size_t>(stop - str), out, max);
}

size_t key_stored_len(const char *key) {
  size_t n = strnlen(key, KEYLEN + 1);
  if (n <= KEYLEN)
    return n;
  n = KEYLEN;
  while (n > 0 && (static_cast<unsigned char>(key[n]) & 0xc0) == 0x80)
    n--;
  return n;
}

void store_key(const char *key, char *out) {
  size_t n = key_stored_len(key);
  memcpy(out, key, n);
  memset(out + n, ' ', KEYLEN - n);
  out[KEYLEN] = '\0';
}

const unsigned char *key_classes() {
  load_once();
  return key_class;
}

int letters_prefix(const char *str, const char *end, char *out, int max) {
  load_once();
  const char *stop = str;
  bool high = false;
  for (; stop < end && key_class[static_cast<unsigned char>(*stop)] != END;
       stop++)
    high |= static_cast<unsigned char>(*stop) > 127;
  if (max <= 0 || stop == str)
    return 0;
  if (!high) {
    struct key_out k = {out, 0, max, -1, false, true};
    for (const char *p = str; p < stop && !k.full; p++)
      put_ascii(&k, static_cast<unsigned char>(*p));
    return k.n;
  }
  size_t len = static_cast<size_t>(stop - str);
  if (valid_utf8(str, len))
    return fold_text(str, len, out, max, true);
  std::string utf8 = text_utf8(str, len);
  return fold_text(utf8.data(), utf8.size(), out, max, true);
}
