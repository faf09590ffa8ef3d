// The output file, written under a temporary name in its own folder and
// given its name only when it is whole, so that a failure leaves no part
// of it behind.
#ifndef JCARD_OUTFILE_H
#define JCARD_OUTFILE_H

#include <cstdio>

// Opens a temporary file beside path for writing.  Until out_commit, an
// end through fatal_exit or a signal removes it.  Ends the program when it
// cannot be made.
FILE *out_begin(const char *path);

// Closes the temporary file and renames it to the path given to out_begin.
// Ends the program, removing it, when it cannot be written whole or
// renamed.
void out_commit();

#endif
