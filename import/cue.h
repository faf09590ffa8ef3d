// Cue sheets: the text that cuts one audio file of a whole disc (or a set
// of files) into its tracks.  The reader is pure: text in, a plain sheet
// out, or the line that is wrong and why.
#ifndef IMPORT_CUE_H
#define IMPORT_CUE_H

#include <string>
#include <vector>

// The largest sheet read: real ones are a few kilobytes.
enum { CUE_MAX_BYTES = 256 * 1024 };

// CD frames a second: the unit of a sheet's times.
enum { CUE_FRAMES = 75 };

struct CueFile {
  std::string name;  // as the FILE line gives it, UTF-8
  int line = 0;      // of the FILE line
};

struct CueTrack {
  int number = 0;       // TRACK nn
  bool audio = true;    // an AUDIO track (data tracks are no cuts)
  std::string title;    // its TITLE; empty when none
  std::string performer;
  int file = -1;        // index in CueSheet::files of its INDEX 01
  long start = -1;      // INDEX 01 in frames from its file's start
  int line = 0;         // of the TRACK line
  int start_line = 0;   // of the INDEX 01 line
};

struct CueSheet {
  std::string title;      // the sheet's own TITLE: the album's
  std::string performer;  // the sheet's own PERFORMER
  std::string date;       // REM DATE
  int disc = 0;           // REM DISCNUMBER; 0 when none
  std::vector<CueFile> files;
  std::vector<CueTrack> tracks;  // in sheet order, data tracks too
};

// Reads the sheet of the given bytes: UTF-8, with or without a byte order
// mark, else Latin-1.  False with *line (from 1) and *why ("INDEX 01 does
// not come after the one before") when the sheet is not one: not text, a
// line it cannot read, times that do not rise within a file, a track
// without INDEX 01, no audio track at all, or a FILE that names a path
// outside the sheet's folder (absolute, or with a ".." part).  A sheet
// carried inside an audio file (inside true) cuts that file whatever its
// FILE lines say, so they are not checked; it has one FILE.
bool parse_cue(const std::string &bytes, bool inside, CueSheet *sheet,
               int *line, std::string *why);

// The sheet of a disc's table of contents, as text parse_cue reads: each
// track's number and INDEX 01 (frames from the start), one file named
// file.  Used for the table a FLAC file carries in place of a sheet.
std::string cue_text(const std::string &file,
                     const std::vector<std::pair<int, long>> &tracks);

#endif
