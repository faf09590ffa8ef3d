// Opening an output file, with protection of a file that already exists.
#ifndef COMMON_OPEN_OUT_H
#define COMMON_OPEN_OUT_H

#include <cstdint>
#include <cstdio>
#include <string>

// Opens base followed by suffix for writing.  With chk 0 an existing file
// is replaced without a word; otherwise the user chooses to append,
// overwrite, give a new base name or cancel.  Returns null when the user
// cancels (or input ends), and when the file cannot be opened, after
// reporting "Prog: Unable to open output file NAME" and the system's
// error text on standard error: a mistyped name is the user's to mend,
// and the caller goes back to its menu (mkindex, which cannot go on,
// ends).  When fname is given it receives the name the file was opened
// under (the user may have chosen a new one), for close_out's messages.
FILE *open_out(const char *base, const char *suffix, int16_t chk,
               std::string *fname = nullptr);

// open_out in two steps, for a writer that asks its questions before it
// writes: choose_out runs the dialogue and settles the name (into fname)
// and whether to append, opening nothing; false when the user cancels.
// open_chosen opens that file, or reports as open_out does that it cannot
// and returns null.
bool choose_out(const char *base, const char *suffix, int16_t chk,
                std::string *fname, bool *append);
FILE *open_chosen(const std::string &fname, bool append);

// Closes an output file opened by open_out and checks that everything
// written reached it.  A write or close failure (a full disk) is reported
// on standard error as "Prog: Unable to write fname" followed by the
// system's error text; the result is then false.
bool close_out(FILE *fp, const char *fname);

#endif
