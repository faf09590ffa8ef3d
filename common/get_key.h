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

#endif
