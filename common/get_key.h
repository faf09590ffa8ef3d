// Search keys: the consonants (with u and y) and digits of a text, in
// lower case, with a repeated character written once.  Both programs make
// keys the same way, so a search forgives vowels, blanks, punctuation,
// capitals and doubled letters.
//
// A text of any script has a key.  Its bytes are read as UTF-8, or as
// Latin-1 when they are not valid UTF-8, and each character is folded:
// compatibility forms (full-width, mathematical letters) to their plain
// letters, case folded, accents stripped, and the Latin letters that
// have no decomposition spelt in ASCII (l with stroke as l, o with
// stroke as o, ae, oe, sharp s as ss, thorn as th, eth and d with stroke
// as d, dotless i as i).  What is then ASCII takes the rule above; the
// letters and digits of other scripts are kept, case-folded, as their
// UTF-8 bytes, and a repeat of one of them is written once like a
// repeated consonant.  So the key of a text that is pure ASCII is the
// same as ever, and a key is always valid UTF-8.
#ifndef COMMON_GET_KEY_H
#define COMMON_GET_KEY_H

#include <cstddef>

// Builds the table of key characters.  get_key calls it on first use.
void load_key_char();

// Returns the key of str in a static buffer that the next call overwrites.
// Upper-case letters A to Z of str are turned to lower case in place.
char *get_key(char *str);

// Writes into out the first bytes of the key of the text from str to end,
// at most max of them and never part of a character, and returns their
// number: the beginning of get_key's key of that text.  The text ends
// earlier at a zero byte, line feed, carriage return, end-of-file mark
// (26) or bar, as a field of a data-file line does.  The text is not
// changed.
int key_prefix(const char *str, const char *end, char *out, int max);

// Writes into out the first bytes (at most max, whole characters) of the
// letters form of the text from str to end, which ends as key_prefix's
// does: its letters and digits folded as a key's are, with the vowels a,
// e, i and o kept.  A name whose key is empty is stored and found by it,
// so that a name of vowels alone is not the empty key, which matches
// everything.  Returns the number of bytes written.
int letters_prefix(const char *str, const char *end, char *out, int max);

// What each byte is to a key, for readers that walk a text byte by byte:
// its key character (an upper-case letter folded first), 0 for a byte
// that is dropped, KEY_END for one that ends a field (zero byte, line
// feed, carriage return, end-of-file mark, bar), or KEY_HIGH for a byte
// above 127, whose text takes the folding of other scripts.  Key
// characters are all above KEY_HIGH.  256 entries.
enum { KEY_END = 1, KEY_HIGH = 2 };
const unsigned char *key_classes();

// The number of bytes of key that key lines store and searches compare:
// all of it, or its first KEYLEN bytes when it is longer, fewer when a
// character would be cut.
size_t key_stored_len(const char *key);

// Writes into out (KEYLEN + 1 bytes) key as a key line stores it: its
// stored bytes filled up with blanks to KEYLEN, and a zero byte.
void store_key(const char *key, char *out);

#endif
