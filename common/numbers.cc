// Bounded decimal numbers.
#include "numbers.h"

#include <cerrno>
#include <cstdlib>

static bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' ||
         c == '\f';
}

static bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Where the number of text begins (its sign, or its first digit) after
// leading blanks; null when no digit follows.
static const char *number_start(const char *text) {
  const char *p = text;
  while (is_blank(*p))
    p++;
  const char *digits = *p == '+' || *p == '-' ? p + 1 : p;
  return is_digit(*digits) ? p : nullptr;
}

bool read_num(const char *text, long lo, long hi, long *value,
              const char **why) {
  const char *dummy;
  if (why == nullptr)
    why = &dummy;
  const char *p = number_start(text);
  if (p == nullptr) {
    *why = "invalid";
    return false;
  }
  errno = 0;
  char *end;
  long v = strtol(p, &end, 10);
  bool range = errno == ERANGE;
  for (const char *q = end; *q != '\0'; q++)
    if (!is_blank(*q)) {
      *why = "invalid";
      return false;
    }
  if ((range && v < 0) || v < lo) {
    *why = "too small";
    return false;
  }
  if (range || v > hi) {
    *why = "too large";
    return false;
  }
  *value = v;
  *why = nullptr;
  return true;
}

bool read_num16(const char *text, int16_t lo, int16_t hi, int16_t *value,
                const char **why) {
  long v;
  if (!read_num(text, lo, hi, &v, why))
    return false;
  *value = static_cast<int16_t>(v);
  return true;
}

long read_lead_num(const char *text) {
  const char *p = number_start(text);
  if (p == nullptr)
    return 0;
  // strtol saturates at LONG_MIN or LONG_MAX, which is what a caller
  // comparing against a bound wants.
  return strtol(p, nullptr, 10);
}
