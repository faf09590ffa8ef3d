// Cache lines: tag texts with "%", "|", ";" and control characters written
// as %XX, several values of one tag joined by ";".
#include "cache.h"

#include <cstdio>
#include <vector>

// Each byte below 0x20, 0x7F, "%", "|" or ";" becomes "%" and two uppercase hex digits, so a
// newline comes out as "%0A" and a "|" as "%7C"; any other byte, UTF-8 bytes included, is copied
// as it is.
std::string escape_field(const std::string &s) {
  std::string out;
  for (unsigned char c : s) {
    if (c == '%' || c == '|' || c == ';' || c < 0x20 || c == 0x7F) {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Only uppercase hex digits are accepted, matching what escape_field writes, so "%0a" counts as
// broken.
static int hex_digit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool unescape_field(const std::string &s, std::string *out) {
  out->clear();
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] != '%') {
      *out += s[i];
      continue;
    }
    // A "%" needs two more characters after it: a trailing "%" or "%4" returns false.
    if (i + 2 >= s.size())
      return false;
    int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
    if (hi < 0 || lo < 0)
      return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

namespace {

// Raw ";" in the result only separates values, because any ";" inside a value has been escaped.
std::string join(const std::vector<std::string> &v) {
  std::string out;
  for (size_t i = 0; i < v.size(); i++)
    out += (i > 0 ? ";" : "") + escape_field(v[i]);
  return out;
}

bool split_list(const std::string &s, std::vector<std::string> *v) {
  v->clear();
  // An empty text stands for no values at all.
  if (s.empty())
    return true;
  size_t at = 0;
  for (;;) {
    size_t semi = s.find(';', at);
    std::string one;
    if (!unescape_field(s.substr(at, semi == std::string::npos ? std::string::npos
                                                         : semi - at),
                  &one))
      return false;
    v->push_back(one);
    if (semi == std::string::npos)
      return true;
    at = semi + 1;
  }
}

// Digits only, with no sign and at most 19 of them. The check before each step keeps v*10+d at or
// below max without overflowing: with max 999999 and v 99999, the digit 9 passes since
// (999999-9)/10 is 99999, but a further digit fails.
bool read_number(const std::string &s, long long max, long long *out) {
  if (s.empty() || s.size() > 19)
    return false;
  long long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    if (v > (max - (c - '0')) / 10)
      return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

}  // namespace

// The path goes last and unescaped; parse_cache_line takes everything after the twelfth "|" as the
// path, so a "|" in the path still reads back.
std::string cache_line(const Track &t) {
  return std::to_string(t.size) + "|" + std::to_string(t.mtime) + "|" +
         escape_field(t.format) + "|" + std::to_string(t.length_ms) + "|" +
         std::to_string(t.disc) + "|" + std::to_string(t.track) + "|" +
         (t.compilation ? "1" : "0") + "|" + escape_field(t.date) + "|" +
         join(t.album_artists) + "|" + join(t.artists) + "|" +
         escape_field(t.album) + "|" + escape_field(t.title) + "|" + t.path;
}

bool parse_cache_line(const std::string &rest, Track *t) {
  std::vector<std::string> f;
  size_t at = 0;
  // The first twelve "|" end the twelve fields; whatever follows them is the path.
  while (f.size() < 12) {
    size_t bar = rest.find('|', at);
    if (bar == std::string::npos)
      return false;
    f.push_back(rest.substr(at, bar - at));
    at = bar + 1;
  }
  t->path = rest.substr(at);
  long long size, mtime, length, disc, track;
  const long long big = 9223372036854775807LL;
  // All numbers are checked before any field of *t is set. The text fields are set afterwards, so
  // on a later false *t may already hold the numbers.
  if (t->path.empty() || !read_number(f[0], big, &size) ||
      !read_number(f[1], big, &mtime) ||
      !read_number(f[3], 2147483647LL, &length) ||
      !read_number(f[4], 999999, &disc) ||
      !read_number(f[5], 999999, &track) || (f[6] != "0" && f[6] != "1"))
    return false;
  t->size = size;
  t->mtime = mtime;
  t->length_ms = static_cast<long>(length);
  t->disc = static_cast<int>(disc);
  t->track = static_cast<int>(track);
  t->compilation = f[6] == "1";
  // An empty format counts as a bad line.
  return unescape_field(f[2], &t->format) && !t->format.empty() &&
         unescape_field(f[7], &t->date) && split_list(f[8], &t->album_artists) &&
         split_list(f[9], &t->artists) && unescape_field(f[10], &t->album) &&
         unescape_field(f[11], &t->title);
}
