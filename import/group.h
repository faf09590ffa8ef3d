// Grouping tracks into albums: which files make one album, by whom, under
// which title, and in which order its cuts play.  Pure: plain tracks in,
// plain albums out, in an order that depends on nothing but the tracks.
#ifndef IMPORT_GROUP_H
#define IMPORT_GROUP_H

#include <string>
#include <vector>

#include "track.h"

struct Cut {
  std::string title;   // mended
  std::string artist;  // the cut's own artist, empty when the album's
  long length_ms = 0;
  std::string path;
  long long start = 0;  // the part of the file, as Track's
  long long end = -1;
};

struct Album {
  std::string artists;  // mended, several joined by "~"
  std::string title;    // mended
  std::string year;     // four digits or empty
  std::string format;   // the files' format, or "mixed"
  std::string folder;   // relative to the imported folder ("." for itself)
  std::string dir;      // the album's folder, absolute
  std::vector<Cut> cuts;
  // What the tags disagreed on and the grouping settled: "mixed album
  // artists", "missing track numbers", "two tracks with one number", and
  // each track whose album artist was taken for the album's:
  // 'album artist "Domna Samiou" of 03.flac taken for "Δόμνα Σαμίου"',
  // '03.flac without album artist taken for "Kestrel"'.
  std::vector<std::string> troubles;
};

// The albums of tracks found under the imported folders roots (absolute
// paths, tracks' root indexes into it), ordered by artist, title and
// folder.
std::vector<Album> group_albums(const std::vector<Track> &tracks,
                                const std::vector<std::string> &roots);

#endif
