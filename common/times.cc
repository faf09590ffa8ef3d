// parse_time, str_time and parse_nums.
#include "times.h"

#include "numbers.h"

#include <cstdio>
#include <cstdlib>

static bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

static bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

static const char *skip_blanks(const char *p) {
  while (is_blank(*p))
    p++;
  return p;
}

// Reads a run of digits, saturating far above the 16-bit range so that a
// long run cannot overflow.
static long digit_run(const char **pp) {
  long value = 0;
  const char *p = *pp;
  while (is_digit(*p)) {
    // Once value reaches 1000000, further digits are read but dropped, so value stays below
    // 10000000. Such a time then fails the INT16_MAX check instead of overflowing.
    if (value < 1000000)
      value = value * 10 + (*p - '0');
    p++;
  }
  *pp = p;
  return value;
}

int16_t parse_time(char *str) {
  const char *p = skip_blanks(str);
  if (*p == '\0')
    return 0;
  if (!is_digit(*p))
    return -1;
  long minutes = digit_run(&p);
  if (*p != ':' && *p != '.')
    return -2;
  if (*p == '.')
    str[p - str] = ':';
  p = skip_blanks(p + 1);
  if (!is_digit(*p))
    return -3;
  long seconds = digit_run(&p);
  p = skip_blanks(p);
  if (*p != '\0')
    return -3;
  // Seconds are not limited to 59. For example, "3.05" gives 185, and "1:75" gives 135.
  long total = minutes * 60 + seconds;
  if (total > INT16_MAX)
    return -3;
  return static_cast<int16_t>(total);
}

char *str_time(long sec) {
  static char ret[24];
  // The negation is done in unsigned arithmetic, so LONG_MIN is shown without overflow.
  unsigned long u = sec < 0 ? 0UL - static_cast<unsigned long>(sec)
                            : static_cast<unsigned long>(sec);
  snprintf(ret, sizeof ret, "%2.2lu:%2.2lu", u / 60, u % 60);
  return ret;
}

// One number of a list: at most 15 digits, within the 16-bit range.
static bool read_number(const char **pp, int16_t *value) {
  char buf[16];
  int len = 0;
  const char *p = *pp;
  while (is_digit(*p)) {
    // A 16th digit is refused before it is stored; buf holds 15 digits and the zero byte.
    if (len == 15)
      return false;
    buf[len++] = *p++;
  }
  buf[len] = '\0';
  if (!read_num16(buf, 0, INT16_MAX, value))
    return false;
  *pp = p;
  return true;
}

int parse_nums(const char *str, int16_t *num1, int16_t *num2, int maxnum) {
  int count = 0;
  const char *p = str;
  while (*p != '\0' && count < maxnum) {
    p = skip_blanks(p);
    if (!is_digit(*p))
      return 0;
    int16_t first;
    if (!read_number(&p, &first))
      return 0;
    p = skip_blanks(p);
    // A digit is allowed next so that blank-separated entries such as "7 9" are read; the next
    // pass then reads 9.
    if (*p != '-' && *p != ':' && *p != ',' && *p != '\0' && !is_digit(*p))
      return 0;
    num1[count] = first;
    if (*p == '-' || *p == ':') {
      p = skip_blanks(p + 1);
      if (!is_digit(*p))
        return 0;
      int16_t last;
      if (!read_number(&p, &last))
        return 0;
      p = skip_blanks(p);
      if (*p != ',' && *p != '\0')
        return 0;
      num2[count] = last;
    } else {
      num2[count] = first;
    }
    count++;
    if (*p == ',')
      p++;
  }
  // Text left when the loop stops at maxnum gives -1. For example, "1,2,3" with maxnum 2 stops at
  // "3". A trailing comma, as in "1,", ends at the zero byte and gives 1.
  return *p == '\0' ? count : -1;
}
