// The import's cue sheet stage: the audio files that a cue sheet cuts
// (a ".cue" file beside them, or the sheet a file carries) become one
// track per sheet track, and are not imported whole besides.  Also the
// record's memory of the sheets read, so that an unchanged one is not
// read again.
#ifndef IMPORT_SHEETS_H
#define IMPORT_SHEETS_H

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "record.h"
#include "track.h"

// Whether a file name is a cue sheet's: ".cue", letter case aside.
bool sheet_name(const char *name);

// Reads the cue sheet file t->path into t->cue, with the format "CUE".
// False with *why when it cannot be read, is not a regular file or is
// larger than any sheet.
bool read_sheet_file(Track *t, std::string *why);

// The sheets the last import kept in its record, by the path they were
// read from, and whether it kept them at all (a record from before sheets
// were read knows nothing of those inside audio files).
struct SheetMemory {
  bool known = false;
  std::map<std::string, std::string> texts;
};

SheetMemory remembered_sheets(const std::vector<RecordOther> &others);

// Whether a record's text says it keeps the sheets: a quick look, for an
// import that may find nothing changed.
bool sheets_known(const std::string &record_text);

// Gives *t, remembered from the record as the file at t->path, its sheet.
// False when the record cannot stand for a reading of the file.
bool remember_sheet(const SheetMemory &m, Track *t);

// The record's lines for the sheets of tracks: a mark that sheets are
// kept, then a "Q" line (sheet text escaped, then path) for each track
// with a sheet.
void sheet_lines(const std::vector<Track> &tracks,
                 std::vector<RecordOther> *others);

// Turns tracks (all that were read, sheets among them, in path order)
// into the tracks that are grouped into albums: each file a good sheet
// cuts gives its cuts in its place; sheets themselves go.  Each bad sheet
// is told through warn ("PATH: line N: why; sheet not used"), its path
// put in *bad (a sheet file, or the audio file that carries it), and the
// files it names are imported as they are.  Returns the count of bad
// sheets.
int apply_sheets(const std::vector<Track> &tracks, std::vector<Track> *out,
                 std::set<std::string> *bad,
                 const std::function<void(const std::string &)> &warn);

#endif
