// Decoding the part of a file that one cut is: a track of a CD image cut
// by a cue sheet, or, for most cuts, the whole file.
#ifndef RENDER_PART_H
#define RENDER_PART_H

#include <string>

#include "decoder.h"

// Decodes the frames from start up to end (output frames at 44.1 kHz
// from the file's start; end -1 for the file's end) of the file at path
// into sink.  False with *why as decode_file's, or when the file ends
// before the part does: a cut short image.
bool decode_part(const char *path, long long start, long long end,
                 const audio_sink &sink, std::string *why);

#endif
