// get_key and its character table.
#include "get_key.h"

#include "define.h"

static const char key_chars[] = "bcdfghjklmnpqrstuvwxyz0123456789";
static unsigned char key_char[256];
static bool first_time = true;
static char outbuf[LINELEN];

void load_key_char() {
  for (unsigned char &entry : key_char)
    entry = 0;
  for (int i = 0; key_chars[i] != '\0'; i++)
    key_char[static_cast<unsigned char>(key_chars[i])] =
        static_cast<unsigned char>(i + 1);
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
