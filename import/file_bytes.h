// Reading the bytes of an audio file at an offset, for the checks that
// look inside a file's header and tail by hand.
#pragma once

#include <cstddef>

// The len bytes at off of the open file fd, which holds size bytes;
// false when they are not all there or cannot be read.
bool read_bytes_at(int fd, long long size, long long off, size_t len,
                   unsigned char *buf);
