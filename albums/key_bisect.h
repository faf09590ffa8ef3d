// Finding where a search key's lines begin in a sorted key file by
// bisection over its byte positions, so that a search reads a few
// buffers of the file whatever its size.  The artist, title and cut key
// searches all start their pass over the lines here.
#ifndef ALBUMS_KEY_BISECT_H
#define ALBUMS_KEY_BISECT_H

#include <cstddef>
#include <cstdio>

// Moves infile to a line start at or after lo (itself a line start) that
// no line sorting at or after key starts before, when the lines from lo
// on are in byte order; only their first lkey bytes take part.  The lines
// between it and the first line at or after the key fill at most about
// one buffer.  Returns the position, or -1 when no line starts there (the
// end of the file) or the file cannot be positioned.  An unsorted file
// gives some line start, never a hang or an overrun.
long seek_key(FILE *infile, long lo, const char *key, size_t lkey);

#endif
