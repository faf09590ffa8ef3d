// Reading one audio file: its tags, its format and its exact playing time.
// The one place that speaks to the tag library.
#ifndef IMPORT_TAGS_H
#define IMPORT_TAGS_H

#include <string>

#include "track.h"

// Once, before threads read files.
void tags_init();

// Fills the format, length and tag fields of *t from the file at t->path.
// False with *why ("cannot open: Permission denied", "not an audio file")
// when the file cannot be read as audio.  Safe to call from several
// threads on different files.
bool read_tags(Track *t, std::string *why);

#endif
