// Line and field handling shared by every reader: cutting a line at its
// end, splitting it at a separator, and owned copies of texts.
#ifndef COMMON_FIELDS_H
#define COMMON_FIELDS_H

// Cuts str at its first line feed, carriage return or end-of-file mark
// (byte 26) and returns the address of its first non-blank character.
// Leading blanks stay in the buffer; trailing blanks are kept.
char *clean_up(char *str);

// Splits str in place at delim into at most maxflds fields, storing their
// starts in flds.  A text ending in a separator gets an empty last field,
// even past maxflds, so flds must hold maxflds + 1 entries.  A non-zero
// skip makes a run of separators count as one.  Returns the field count.
int split_flds(char *str, char **flds, char delim, int skip, int maxflds);

// Returns an allocated copy of str, or null for null.  Ends the program
// with status 1 when memory runs out.
char *getcore(const char *str);

// Releases a copy made by getcore; null is allowed.
void free_up(char *str);

#endif
