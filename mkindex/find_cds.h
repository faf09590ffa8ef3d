// Scanning a data file for its album lines and writing their key lines.
#ifndef MKINDEX_FIND_CDS_H
#define MKINDEX_FIND_CDS_H

#include <cstdio>

// find_ftype, which maps a master line's type word, is in master_line.h.
#include "master_line.h"

// The word key files written beside the key files (see word_keys.h): the
// further words of album artists and the artists of cuts (.kaw), the
// further words of album titles (.ktw), and the further words of cut
// titles with the artists of cuts (.kcw).  A null file gets nothing.
struct word_files {
  FILE *art, *tit, *cut;
};

// Leaves the next album line of infile in buf (LINELEN bytes), cut at its
// line end, and returns its byte position; -1 at the end of the file.
long find_cd(FILE *infile, char *buf);

// Writes an artist key line per artist and a title key line per title of
// every album of the data file fname (its extension replaced by ".dat"),
// numbered fnumb, and a cut key line per cut whose title has a key; and,
// when words is given, the word key lines of its albums and cuts.
// Returns the number of albums; 0 when the file cannot be opened.
//
// A word key line is a key line with two more fields: the number of the
// cut it comes from on its album (from 1, as the keep list counts cuts;
// 0 for the album's own artists and titles), and how many bytes the word
// key shares at most with the whole-name keys its album (its cut, in the
// cut word file) stands under in the key files: a search key no longer
// than that already finds it there.
int find_cds(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut, const struct word_files *words = nullptr);
// The scan of find_cds over the data file open as infile (named fname in
// messages); it does not close infile.
int scan_albums(FILE *infile, const char *fname, int fnumb, FILE *keyart,
                FILE *keytit, FILE *keycut,
                const struct word_files *words = nullptr);

int find_cass(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
              FILE *keycut, const struct word_files *words = nullptr);
int find_rec(const char *fname, int fnumb, FILE *keyart, FILE *keytit,
             FILE *keycut, const struct word_files *words = nullptr);

#endif
