// The exact playing time of an MP3 file, measured by walking all its
// frame headers.  For files without a Xing or VBRI header, whose length a
// tag library can only estimate from the first frame.
#ifndef IMPORT_MP3_LENGTH_H
#define IMPORT_MP3_LENGTH_H

#include <string>

// Once, before any thread measures a file.
void mp3_length_init();

// The length of the MP3 at path in milliseconds; false with *why when the
// file holds no MPEG audio that can be measured.
bool mp3_length(const std::string &path, long *ms, std::string *why);

#endif
