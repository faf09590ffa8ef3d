// Scanning a data file for its album lines and writing their key lines.
#ifndef MKINDEX_FIND_CDS_H
#define MKINDEX_FIND_CDS_H

#include <cstdio>

// find_ftype, which maps a master line's type word, is in master_line.h.
#include "master_line.h"

// Leaves the next album line of infile in buf (LINELEN bytes), cut at its
// line end, and returns its byte position; -1 at the end of the file.
long find_cd(FILE *infile, char *buf);

// Writes an artist key line per artist and a title key line per title of
// every album of the data file fname (its extension replaced by ".dat"),
// numbered fnumb, and a cut key line per cut whose title has a key.
// Returns the number of albums; 0 when the file cannot be opened.
int find_cds(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut);
// The scan of find_cds over the data file open as infile (named fname in
// messages); it does not close infile.
int scan_albums(FILE *infile, const char *fname, int fnumb, FILE *keyart,
                FILE *keytit, FILE *keycut);

int find_cass(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
              FILE *keycut);
int find_rec(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut);

#endif
