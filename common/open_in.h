// Opening a file for reading only when it is a regular file, so that a
// FIFO, a device or a folder given as a catalogue file neither blocks the
// program, nor feeds it without end, nor passes for an empty file.
#ifndef COMMON_OPEN_IN_H
#define COMMON_OPEN_IN_H

#include <cstdio>
#include <sys/stat.h>

// Opens path for reading.  Returns null, with errno set, when it cannot
// be opened or is not a regular file (EISDIR for a folder, ENODEV for
// anything else that is not a regular file).
FILE *open_in(const char *path);

// open_in for a reader that wants the descriptor: a read-only descriptor
// of the regular file path, or -1 with errno set as open_in sets it.
int open_in_fd(const char *path);

// stat that fails, with errno set as open_in sets it, for anything but a
// regular file.
bool stat_regular(const char *path, struct stat *st);

#endif
