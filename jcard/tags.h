// The cover picture embedded in an audio file, read with TagLib: the one
// file of jcard that speaks to it.
#ifndef JCARD_TAGS_H
#define JCARD_TAGS_H

#include <string>

// The bytes of the picture of path's tags that shows the front cover: of
// the pictures marked so (ID3v2 frames, FLAC and Vorbis comment picture
// blocks) the largest, else the first picture of any kind; an MP4 file's
// first cover.  False when the file has none or cannot be read.
bool embedded_cover(const std::string &path, std::string *bytes);

#endif
