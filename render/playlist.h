// The playlist of a side: extended M3U in UTF-8, one entry per cut with
// its length, artist, title and the audio file's absolute path.
#ifndef RENDER_PLAYLIST_H
#define RENDER_PLAYLIST_H

#include <string>

#include "trace.h"

// The text of the playlist of a side whose every cut is traced.
std::string playlist_text(const side_plan &p);

#endif
