// The importer's memory of the files it read, kept in the record as lines
// of kind "F": size, modification time, format, length and tags, so that
// an unchanged file is not read again.
#ifndef IMPORT_CACHE_H
#define IMPORT_CACHE_H

#include <string>

#include "record.h"
#include "track.h"

// The text after "F|" for a track (path last).  The caller keeps line
// ends out of the path.
std::string cache_line(const Track &t);

// Reads the text after "F|" back; false when it is not such a line.
bool parse_cache_line(const std::string &rest, Track *t);

// A text with "%", "|", ";" and control characters written as %XX, so it
// stands as one field of a record line, and read back; false when a %XX
// is broken.
std::string escape_field(const std::string &s);
bool unescape_field(const std::string &s, std::string *out);

#endif
