// The import record: the text file NAME.imp beside a master file NAME.EXT
// that says which folders were imported, which data files the importer
// owns, and which audio file each album and cut line it wrote came from.
// Plain structs and the standard library only (and common/'s reader of
// regular files), so that any program can read it.
//
// Format: UTF-8 lines ended by LF, fields separated by "|".  The first
// line is "albums-import record 1".  Each further line starts with its
// kind, one or more capital letters:
//   R|folder                                  an imported folder (absolute)
//   D|data file                               a data file the importer owns
//   A|data file|album|artists|title           an album line it wrote
//   C|data file|album|cut|ms|title|path       a cut line and its audio file
//   P|first|end                               the part of that file the cut
//                                             before it is
// The path of a C line is everything after its sixth "|".  A P line
// follows the C line of a cut that is part of its file (a track of a CD
// image cut by a cue sheet): its first sample and the sample after its
// last, at 44,100 a second from the file's start; end empty for the
// file's end.  A cut without one is its whole file.  Lines of other
// kinds are the importer's own; readers keep them aside or skip them.
#ifndef IMPORT_RECORD_H
#define IMPORT_RECORD_H

#include <cstdio>
#include <string>
#include <vector>

extern const char *const RECORD_HEADER;  // "albums-import record 1"

struct RecordAlbum {
  std::string data_file;
  int album = 0;  // from 1, in that data file
  std::string artists;
  std::string title;
};

struct RecordCut {
  std::string data_file;
  int album = 0;      // from 1
  int cut = 0;        // from 1, on that album
  long length_ms = 0;
  std::string title;
  std::string path;  // absolute
  long long start = 0;  // samples at 44.1 kHz: the part of the file
  long long end = -1;   // -1: to the file's end
};

// A line of a kind the reader does not know: its kind and the text after
// the kind's "|" (empty when the line is the kind alone).
struct RecordOther {
  std::string kind;
  std::string rest;
  long line = 0;  // its number in the text it was read from; 0 when made
};

struct Record {
  std::vector<std::string> folders;
  std::vector<std::string> data_files;
  std::vector<RecordAlbum> albums;
  std::vector<RecordCut> cuts;
  std::vector<RecordOther> others;
};

// The record's path for a master path: the master's name with its last
// extension replaced by ".imp" (".imp" added when the name has none).
std::string record_path(const std::string &master);

// Whether name is one the importer gives its data files,
// "STEM-import-NN.dat", with no folder in it: the only names it follows
// in D lines, since it writes and removes the files they name.
bool importer_data_name(const std::string &name);

// Reads a record from text.  False, with *why saying which line is wrong
// and how ("line 3: album number is not a number"), when the header is
// missing or a line of a known kind is malformed; *rec is then partly
// filled.  Carriage returns before a line feed are dropped and empty
// lines skipped, as an editor may leave them.  With own_names, as the
// importer reads its record before it writes and removes the files of its
// D lines, a D line must name a file it would name.
bool parse_record(const std::string &text, Record *rec, std::string *why,
                  bool own_names = false);

// Reads the record at path.  False with *why when it cannot be read (the
// system's error text; a FIFO, device or folder is not read) or is
// malformed.
bool read_record(const std::string &path, Record *rec, std::string *why);

// The record beside a master file.  True with *rec empty when there is
// none (a catalogue typed by hand); false with *why ("PATH: reason") when
// it is there but cannot be read.  Folders and paths that are not
// absolute are taken from the record's own folder.
bool read_master_record(const std::string &master, Record *rec,
                        std::string *why);

// The record as text: header, R and D lines, each A line followed by its
// C lines, then the other lines,
// each group in its stored order.  Fields are written as they are; the
// caller keeps "|" and line ends out of every field but a path, and line
// ends out of paths.
std::string format_record(const Record &rec);

#endif
