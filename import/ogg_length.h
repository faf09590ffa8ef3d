// The exact playing time of an Ogg Opus or Ogg Vorbis file, from the
// granule position of its stream's last page: the tag library's search
// for that page misses it when the page ends a few bytes past a multiple
// of its read buffer, and then reports a length seconds short.
#ifndef IMPORT_OGG_LENGTH_H
#define IMPORT_OGG_LENGTH_H

#include <cstddef>
#include <string>

// The length in milliseconds of the Opus or Vorbis stream that begins the
// Ogg file at path, exact to the sample: Opus less its pre-skip, at 48 kHz,
// Vorbis at its own rate.  False when the file is not one of these or its
// last page is not found near its end.
bool ogg_length(const std::string &path, long *ms);

// The same for the size bytes at data, as though they were the file.
bool ogg_length_of_bytes(const unsigned char *data, size_t size, long *ms);

#endif
