// From a planned side to files: each cut placed on a side of the loaded
// save file is traced through the importer's record to the audio file it
// came from, or given the reason it cannot be.
#ifndef RENDER_TRACE_H
#define RENDER_TRACE_H

#include <string>
#include <vector>

#include "record.h"

struct side_cut {
  std::string artist;  // for the playlist: the cut's own, else its album's
  std::string title;
  std::string path;    // the audio file; empty when not traced
  long ms;             // length by the record, then by decoding
  long long start = 0; // the cut's part of its file, in frames at 44.1
  long long end = -1;  // kHz; end -1 for the file's end
  long sec;            // the time the tape gives it, in seconds
  std::string why;     // why it cannot be rendered; empty when it can
};

struct side_plan {
  int side;  // from 0
  std::vector<side_cut> cuts;
};

// The sides of the tape tables that hold cuts, each cut traced through
// rec.  Reads the kept albums, their cuts and the sides as loaded.
std::vector<side_plan> trace_sides(const Record &rec);

// Marks every traced cut whose file is no longer a regular file.
void check_files(std::vector<side_plan> &plans);

// True when every cut of the side can be rendered.
bool side_whole(const side_plan &p);

// The first cut of plans, side by side in playing order, that does not
// trace to its file as it was planned: its album, cut number and name not
// found in the record, or its time there not the tape's.  Says which and
// why, as "side 1, cut 3 (Name) no longer traces to its file: why"; empty
// when every cut traces.  Wanted where the catalogue changed since the
// tape was saved, and the tape's cuts may be other cuts now.
std::string first_untraced(const std::vector<side_plan> &plans);

#endif
