// What an import tells at its end: the albums new, changed and gone since
// the last import, the summary line, and the albums whose tags disagreed.
#ifndef IMPORT_SUMMARY_H
#define IMPORT_SUMMARY_H

#include <string>
#include <string_view>
#include <vector>

#include "group.h"
#include "record.h"

// 9874 as "9,874".
std::string grouped(long n);

// "1 file", "9,874 files".
std::string plural(long n, const char *one, const char *many);

struct Changes {
  long added = 0;
  long changed = 0;
  long gone = 0;
};

// Compares albums, written as rec's A lines say, with the albums of the
// last import's record old; adds to rec the B lines that the next import
// compares with.  An album is known by its folder, artists and title; it
// changed when anything written for it did.
Changes album_changes(const std::vector<Album> &albums, const Record &old,
                      Record *rec);

// "music.mst: 812 albums (12 new, 3 changed, 1 gone) from 9,874 files in
// 2 folders; 4 files skipped", the last part only when files were.
std::string summary_line(const std::string &master, long albums,
                         const Changes &c, long files, long folders,
                         long skipped);

// "Artist|Title (folder): mixed album artists, missing track numbers" for
// each album with disagreements; empty for one without.
std::string trouble_line(const Album &a);

// The trouble lines, at most 20, then "and N albums more", on standard
// error.
void print_troubles(const std::vector<std::string_view> &troubles);

#endif
