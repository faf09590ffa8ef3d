// The audio of the sides: every cut is decoded twice, first to measure
// its length and loudness, then to write it with its gain at its place in
// its side's WAV file, behind the leader and the gaps.  Both passes
// decode on all cores; memory does not grow with a side's length.
#ifndef RENDER_AUDIO_H
#define RENDER_AUDIO_H

#include <string>
#include <vector>

#include "outfile.h"
#include "trace.h"

// The common loudness every cut is brought to, and the true peak no cut
// may pass.
const double TARGET_LUFS = -18.0;
const double PEAK_LIMIT_DBTP = -1.0;

// What the first pass learns of a cut.
struct cut_level {
  long long frames = 0;  // at 44.1 kHz
  float gain = 1.0f;     // linear
};

// The gain in dB that brings a cut of loudness lufs and true peak peak
// (linear) to TARGET_LUFS, lowered so that its true peak stays at or
// below PEAK_LIMIT_DBTP.  Silence gets none.
double cut_gain_db(double lufs, double peak);

// The first pass over every cut of the sides: each cut's length (its ms
// set from it) and gain.  A cut that cannot be decoded gets its reason in
// why.  The result holds one entry per cut, side by side.
std::vector<std::vector<cut_level>> measure_sides(
    std::vector<side_plan> &plans);

// The frames of a side's WAV file: the leader, the cuts and the gaps
// between them, all in seconds but the cuts.
long long side_frames(const std::vector<cut_level> &levels, long leader,
                      long gap);

// One side to write: its plan, levels and the open temporary file.
struct side_job {
  const side_plan *plan;
  const std::vector<cut_level> *levels;
  out_file *file;
  std::string write_error;              // "path: error" when writing failed
  std::vector<std::string> cut_errors;  // per cut: why it was not written
};

// The second pass: writes the header, leader, gaps and every cut of every
// job at its place, decoding on all cores.  A file that cannot be written
// sets write_error; a cut that decodes otherwise than measured sets its
// cut_errors entry.  After a fault the job's other cuts may be left out.
void write_sides(std::vector<side_job> &jobs, long leader, long gap);

#endif
