// The help viewer: named subjects of a plain text help file, shown page by
// page.
#ifndef ALBUMS_HELP_H
#define ALBUMS_HELP_H

#include <cstdio>

// Opens the help file: fname in the current folder, or else the copy
// installed with the program.  A missing file is not reported here.
void help_init(const char *fname);

// Shows the subject subj and waits for ENTER; reports a missing subject
// (or a missing help file) on standard error without waiting.
void help(const char *subj);

// Takes stream as the help file (it is closed by help_close); for readers
// that are not files, such as a test's text in memory.
void help_use(FILE *stream);

void help_close();

#endif
