// Whether a file holds all the audio its header promises, where the
// format tells that without decoding: a FLAC file's last frame against
// the sample count of its STREAMINFO, a WAV or AIFF file's audio chunk
// against the file's size.  A file cut short in a copy or a download
// otherwise passes with its full length.
#ifndef IMPORT_INTACT_H
#define IMPORT_INTACT_H

#include <string>

// True when the FLAC, WAV or AIFF file at path is cut short: *has_ms is
// then the length of the audio it holds and *of_ms the length its header
// promises.  False for a whole file, for other formats and when the file
// cannot be read or its header tells nothing (the tag reader then says
// what it can).
bool cut_short(const std::string &path, long *has_ms, long *of_ms);

#endif
