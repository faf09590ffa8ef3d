// The importer's record beside a master file (NAME.imp): which folder,
// data file, album and cut it wrote, and the audio file each cut came
// from.  The renderer reads the album and cut lines; other kinds are
// skipped.
#ifndef RENDER_RECORD_H
#define RENDER_RECORD_H

#include <cstdio>
#include <string>
#include <vector>

struct rec_album {
  std::string data_file;  // as named in the master file
  long number;            // album number in that data file, from 1
  std::string artists;    // the album line's fields as written
  std::string title;
};

struct rec_cut {
  std::string data_file;
  long album;   // from 1
  long number;  // cut number on the album, from 1
  long ms;      // length in milliseconds
  std::string title;
  std::string path;  // absolute
};

struct import_record {
  std::vector<rec_album> albums;
  std::vector<rec_cut> cuts;
};

// The record's name for the master file mname: its last extension
// replaced by ".imp".
std::string record_name(const std::string &mname);

// Reads a record from fp.  False when it is not one, with the line number
// and the fault in *line and *why.
bool read_record(FILE *fp, import_record *rec, int *line, std::string *why);

#endif
