// The lines of a master file, read the one way every program reads them,
// so that a catalogue means the same data files, with the same numbers,
// to the index builder and to every program that uses its index.
#ifndef COMMON_MASTER_LINE_H
#define COMMON_MASTER_LINE_H

#include <string>

// The master path without its extension: cut at the last full stop of its
// last component, the whole path when that has none.
std::string master_base(const std::string &mast);

// The folder data file names are relative to: base up to and including
// its last slash, else its last backslash; empty when it has neither.
std::string master_folder(const std::string &base);

// 1 for "cd", 2 for a word beginning with "cas", 4 for one beginning with
// "rec", 0 for anything else (case and trailing blanks count).
int find_ftype(const char *str);

// The file a data line names: its extension (from the last full stop of
// its last component) replaced by ".dat", or ".dat" added.
std::string dat_path(const std::string &listed);

// What a master line is.
enum master_kind {
  MASTER_EMPTY,   // blank: passed over silently
  MASTER_DATA,    // a data file: it takes the next file number
  MASTER_FIELDS,  // not two fields: reported and passed over
  MASTER_TYPE,    // a type other than cd, cas... or rec...: likewise
};

struct master_line {
  char *text;        // the line from its first non-blank character
  int nflds;         // its field count
  char *name;        // the data file's name as listed (field 1)
  char *type;        // its type word (field 2)
  int ftype;         // find_ftype of the type word
  std::string path;  // the name under the master's folder, unless absolute
};

// Reads the master line in buf (as fgets left it, LINELEN bytes), whose
// master file's folder is folder; the fields point into buf.
master_kind read_master_line(char *buf, const std::string &folder,
                             struct master_line *ml);

// Reports a line of kind MASTER_FIELDS or MASTER_TYPE on standard error;
// base is the master path without its extension.
void report_master_line(master_kind kind, const struct master_line &ml,
                        const std::string &base);

#endif
