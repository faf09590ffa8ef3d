// Search keys: the consonants (with u and y) and digits of a text, in
// lower case, with a repeated character written once.  Both programs make
// keys the same way, so a search forgives vowels, blanks, punctuation,
// capitals and doubled letters.
#ifndef COMMON_GET_KEY_H
#define COMMON_GET_KEY_H

// Builds the table of key characters.  get_key calls it on first use.
void load_key_char();

// Returns the key of str in a static buffer that the next call overwrites.
// Upper-case letters of str are turned to lower case in place.
char *get_key(char *str);

// Writes into out the first characters of the key of the text from str to
// end, at most max of them, and returns their number: the beginning of
// get_key's key of that text.  The text ends earlier at a zero byte, line
// feed, carriage return, end-of-file mark (26) or bar, as a field of a
// data-file line does.  The text is not changed.
int key_prefix(const char *str, const char *end, char *out, int max);

#endif
