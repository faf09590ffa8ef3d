// The exact playing time of an MP3 file: from its Xing header, or for
// files without one (whose length a tag library can only estimate from
// the first frame) by walking all its frame headers.  The encoder delay
// and padding its LAME tag gives are not counted.
#ifndef IMPORT_MP3_LENGTH_H
#define IMPORT_MP3_LENGTH_H

#include <string>

// Once, before any thread measures a file.
void mp3_length_init();

// The length of the MP3 at path in milliseconds, every frame header read
// when scan is true; false with *why when the file holds no MPEG audio
// that can be measured.
bool mp3_length(const std::string &path, bool scan, long *ms,
                std::string *why);

#endif
