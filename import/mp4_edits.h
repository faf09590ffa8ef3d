// The length an M4A file's edit list gives its audio: the encoder's
// priming samples at the start and its padding at the end left out, as a
// player that follows the list plays it.  The tag library reads only the
// track's whole duration.
#ifndef IMPORT_MP4_EDITS_H
#define IMPORT_MP4_EDITS_H

#include <string>

// The length in milliseconds of the sound track's edits (the stretches of
// the track that are played) in the MP4 file at path; false when it has
// no such edit list or it cannot be read.
bool mp4_edit_length(const std::string &path, long *ms);

#endif
