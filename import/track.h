// One audio file as the importer sees it: where it is, when it last
// changed, and what its tags and audio properties say.  Filled by the tag
// reader or from the record's cache, grouped into albums afterwards.
#ifndef IMPORT_TRACK_H
#define IMPORT_TRACK_H

#include <string>
#include <vector>

struct Track {
  std::string path;     // absolute
  int root = 0;         // index of the imported folder it was found in
  long long size = 0;   // bytes
  long long mtime = 0;  // modification time in nanoseconds

  std::string format;   // "FLAC", "MP3", "Ogg", "Opus", "M4A", "WAV", ...
  long length_ms = 0;   // exact playing time
  // Tags as read, UTF-8; empty when absent.  Several values of one tag
  // (two album artists) stay apart.
  std::vector<std::string> album_artists;
  std::vector<std::string> artists;
  std::string album;
  std::string title;
  std::string date;
  int disc = 0;   // 0 when absent
  int track = 0;  // 0 when absent
  bool compilation = false;

  // A cut of a cue sheet: its part of the file, in samples at 44.1 kHz
  // from the file's start; end -1 for the file's end.
  long long start = 0;
  long long end = -1;
  // The cue sheet: a ".cue" file's text, or the one an audio file
  // carries; empty for none.
  std::string cue;
};

#endif
