// Playing times typed or stored as minutes and seconds, and lists of
// numbers and ranges with which the user picks entries from a list.
#ifndef COMMON_TIMES_H
#define COMMON_TIMES_H

#include <cstdint>

// Reads "m:ss" (or "m.ss", whose full stop becomes a colon in str) and
// returns the seconds; 0 for an empty or blank text; -1 when the text does
// not start with a digit, -2 when the minutes are not followed by ":" or
// ".", -3 when the seconds are missing or followed by more than blanks.
// A time past 32767 seconds (546:07) does not fit and gives -3.
int16_t parse_time(char *str);

// Writes sec as "MM:SS" (at least two digits of minutes) in a static
// buffer that the next call overwrites.  A negative value is shown by its
// absolute value.  Takes a wide value so that totals never wrap.
char *str_time(long sec);

// Reads entries such as "1-3, 7 9" into num1 (first numbers) and num2
// (last numbers), at most maxnum of them.  Returns the count; 0 for an
// empty text or a syntax error; -1 when there are more than maxnum
// entries.  A number of more than 15 digits or above 32767 is a syntax
// error.
int parse_nums(const char *str, int16_t *num1, int16_t *num2, int maxnum);

#endif
