// Indexing a catalogue in memory as the reindex script does on disk:
// mkindex's scan of every data file of the master text, then the sorted
// copies with the trailer first.  Nothing is written; the caller writes
// the twelve texts with the rest of the catalogue.
#ifndef IMPORT_INDEX_H
#define IMPORT_INDEX_H

#include <map>
#include <string>

struct KeyTexts {
  std::string kar, kti, kcu;  // as mkindex writes them
  std::string sar, sti, scu;  // sorted
  std::string kaw, ktw, kcw;  // the word keys, as mkindex writes them
  std::string saw, stw, scw;  // sorted
  int albums = 0;             // the trailer's album count
};

// Indexes the catalogue whose master file text is master, in folder dir
// ("" or ending in "/").  A data file named in owned is read from there,
// any other from the disk, as mkindex would read it.
KeyTexts index_catalogue(const std::string &master, const std::string &dir,
                         const std::map<std::string, std::string> &owned);

// The number of data lines albums takes from a master text.
int data_lines(const std::string &master);

#endif
