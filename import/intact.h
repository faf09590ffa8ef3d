// Whether a file holds all the audio its header promises, where the
// format tells that without decoding: a FLAC file's last frame against
// the sample count of its STREAMINFO, a WAV or AIFF file's audio chunk
// against the file's size.  A file cut short in a copy or a download
// otherwise passes with its full length.  A header no audio file has is
// told apart, so that its numbers are not shown as times.
#ifndef IMPORT_INTACT_H
#define IMPORT_INTACT_H

#include <string>

enum class Intact {
  WHOLE,      // or another format, or a header that tells nothing
  CUT_SHORT,  // *has_ms is the length held, *of_ms the length promised
  ABSURD,     // a rate under 1000 Hz or a length of 2^31 ms or more
};

// Whether the FLAC, WAV or AIFF file at path holds all its header
// promises; a file that cannot be read is WHOLE (the tag reader then says
// what it can).
Intact check_intact(const std::string &path, long *has_ms, long *of_ms);

#endif
