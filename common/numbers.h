// The one reader of numbers that come from outside (files, answers,
// options): a decimal number within given bounds, or a refusal that says
// why.
#ifndef COMMON_NUMBERS_H
#define COMMON_NUMBERS_H

#include <cstdint>

// Reads text as an optionally signed decimal number.  Blanks before it
// and blanks or a line end after it are allowed; anything else makes the
// text "invalid".  Returns true and stores the number in *value when it
// lies within lo to hi; otherwise returns false, leaves *value alone and
// points *why (when given) at "invalid", "too small" or "too large".
bool read_num(const char *text, long lo, long hi, long *value,
              const char **why = nullptr);

// read_num for a 16-bit signed field.
bool read_num16(const char *text, int16_t lo, int16_t hi, int16_t *value,
                const char **why = nullptr);

// Reads the leading number of text the way a position typed at a prompt
// is taken when the rest of the line does not matter: blanks, an optional
// sign and digits; whatever follows is ignored, and text without a number
// gives 0.  A number past the range of long gives the nearest end of it.
long read_lead_num(const char *text);

#endif
