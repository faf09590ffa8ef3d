// The one reading of text bytes that every program shares: a text is
// UTF-8 when its bytes are valid UTF-8, and Latin-1 otherwise.  Catalogue
// lines, typed answers, tags and label lines come in either, and each
// program must see the same characters in them.
#ifndef COMMON_DECODE_H
#define COMMON_DECODE_H

#include <cstddef>
#include <string>

// Whether the len bytes at s are valid UTF-8: no stray or missing
// continuation byte, no overlong form, surrogate or code point past
// U+10FFFF.
bool valid_utf8(const char *s, size_t len);

// The characters of the len bytes at s, as UTF-8: the bytes themselves
// when they are valid UTF-8, else each byte read as Latin-1, with the
// printable characters Windows puts at 0x80 to 0x9F and U+FFFD for the
// five bytes it leaves empty there.
std::string text_utf8(const char *s, size_t len);
std::string text_utf8(const std::string &s);

// How many of the len bytes at s hold their first n characters, read as
// text_utf8 reads them: in UTF-8 a character is what shows as one (a
// letter with its accents, an emoji of several code points), in Latin-1
// a byte.  A text cut there is never cut inside a character.
size_t text_prefix(const char *s, size_t len, size_t n);

#endif
