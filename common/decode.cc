// valid_utf8, text_utf8 and text_prefix.
#include "decode.h"

#include <utf8proc.h>

// The length of the UTF-8 character at s (len bytes left, at least one),
// 0 when the bytes there are not one.
static size_t utf8_char(const unsigned char *s, size_t len) {
  unsigned char c = s[0];
  if (c < 0x80)
    return 1;
  size_t n;
  unsigned long cp;
  if (c >= 0xc2 && c <= 0xdf) {
    n = 2;
    cp = c & 0x1f;
  } else if (c >= 0xe0 && c <= 0xef) {
    n = 3;
    cp = c & 0x0f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (n > len)
    return 0;
  for (size_t k = 1; k < n; k++) {
    if ((s[k] & 0xc0) != 0x80)
      return 0;
    cp = (cp << 6) | (s[k] & 0x3f);
  }
  if ((n == 3 && (cp < 0x800 || (cp >= 0xd800 && cp <= 0xdfff))) ||
      (n == 4 && (cp < 0x10000 || cp > 0x10ffff)))
    return 0;
  return n;
}

bool valid_utf8(const char *s, size_t len) {
  const unsigned char *p = reinterpret_cast<const unsigned char *>(s);
  for (size_t at = 0; at < len;) {
    if (p[at] < 0x80) {
      at++;
      continue;
    }
    size_t n = utf8_char(p + at, len - at);
    if (n == 0)
      return false;
    at += n;
  }
  return true;
}

// What Windows prints for 0x80 to 0x9F, where Latin-1 has only control
// characters; 0 where it has nothing either.
static const unsigned short cp1252_high[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
    0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017d, 0,
    0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
    0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

static void put_utf8(std::string *out, unsigned long cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xc0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else {
    out->push_back(static_cast<char>(0xe0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  }
}

std::string text_utf8(const char *s, size_t len) {
  if (valid_utf8(s, len))
    return std::string(s, len);
  std::string out;
  out.reserve(len * 2);
  for (size_t i = 0; i < len; i++) {
    unsigned long cp = static_cast<unsigned char>(s[i]);
    if (cp >= 0x80 && cp < 0xa0)
      cp = cp1252_high[cp - 0x80];
    put_utf8(&out, cp != 0 || s[i] == '\0' ? cp : 0xfffd);
  }
  return out;
}

std::string text_utf8(const std::string &s) {
  return text_utf8(s.data(), s.size());
}

size_t text_prefix(const char *s, size_t len, size_t n) {
  if (!valid_utf8(s, len))
    return len < n ? len : n;
  const utf8proc_uint8_t *p = reinterpret_cast<const utf8proc_uint8_t *>(s);
  utf8proc_int32_t state = 0, last = -1;
  size_t chars = 0;
  for (size_t at = 0; at < len;) {
    utf8proc_int32_t cp;
    utf8proc_ssize_t k = utf8proc_iterate(
        p + at, static_cast<utf8proc_ssize_t>(len - at), &cp);
    if (k <= 0)
      return at;
    // A code point that starts a character when n are already whole ends
    // the prefix before it.
    if (last < 0 || utf8proc_grapheme_break_stateful(last, cp, &state)) {
      if (chars == n)
        return at;
      chars++;
    }
    last = cp;
    at += static_cast<size_t>(k);
  }
  return len;
}
