// get_key and its character table, and the key beginnings the index
// builder writes.
#include "get_key.h"

#include "define.h"

static const char key_chars[] = "bcdfghjklmnpqrstuvwxyz0123456789";
static unsigned char key_char[256];
static bool first_time = true;
static char outbuf[LINELEN];

// What key_prefix makes of each byte: its key character (an upper-case
// letter folded first), 0 for a byte that is dropped, or END for one that
// ends the text.
enum { END = 1 };
static unsigned char key_class[256];

void load_key_char() {
  for (unsigned char &entry : key_char)
    entry = 0;
  for (int i = 0; key_chars[i] != '\0'; i++)
    key_char[static_cast<unsigned char>(key_chars[i])] =
        static_cast<unsigned char>(i + 1);
  for (int c = 0; c < 256; c++) {
    int folded = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
    key_class[c] = key_char[folded] != 0 ? static_cast<unsigned char>(folded) : 0;
  }
  static const unsigned char ends[] = {'\0', '\n', '\r', 26, '|'};
  for (unsigned char c : ends)
    key_class[c] = END;
}

char *get_key(char *str) {
  if (first_time) {
    load_key_char();
    first_time = false;
  }
  int out = 0;
  int last = -1;
  for (char *p = str; *p != '\0'; p++) {
    if (*p >= 'A' && *p <= 'Z')
      *p = static_cast<char>(*p - 'A' + 'a');
    unsigned char c = static_cast<unsigned char>(*p);
    if (key_char[c] == 0)
      continue;
    // Lines are at most 511 characters, but a caller's own text may not
    // be: never write past the buffer.
    if (c != last && out < LINELEN - 1)
      outbuf[out++] = static_cast<char>(c);
    last = c;
  }
  outbuf[out] = '\0';
  return outbuf;
}

// key_prefix's loop; unbounded, it runs until a byte that ends the text,
// which the caller has seen at the end.
template <bool bounded>
static int prefix_loop(const char *str, const char *end, char *out, int max) {
  int n = 0;
  unsigned char last = 0;
  for (; !bounded || str < end; str++) {
    unsigned char c = key_class[static_cast<unsigned char>(*str)];
    if (c > END) {
      if (c != last) {
        out[n++] = static_cast<char>(c);
        last = c;
        if (n == max)
          break;
      }
    } else if (c == END) {
      break;
    }
  }
  return n;
}

int key_prefix(const char *str, const char *end, char *out, int max) {
  if (first_time) {
    load_key_char();
    first_time = false;
  }
  if (max <= 0 || str >= end)
    return 0;
  // A text whose last byte ends it (a line with its line feed, a field
  // with its zero byte) needs no look at end on the way.
  if (key_class[static_cast<unsigned char>(end[-1])] == END)
    return prefix_loop<false>(str, end, out, max);
  return prefix_loop<true>(str, end, out, max);
}
