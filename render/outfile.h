// Output files written whole or not at all: each is written under a
// temporary name in its target's folder and renamed into place only when
// complete, and an interruption or a fatal end removes every temporary
// file still open.
#ifndef RENDER_OUTFILE_H
#define RENDER_OUTFILE_H

#include <cstddef>
#include <string>

struct out_file {
  std::string path;  // the target
  int fd = -1;       // the temporary file, open for writing
  int slot = -1;     // its entry in the list of temporary names
};

// Opens a temporary file beside path.  False, with errno set, when it
// cannot be made.
bool out_open(out_file *f, const std::string &path);

// Writes len bytes at byte offset at.  False, with errno set, when they
// cannot all be written (a full disk).  Safe from several threads on
// different ranges.
bool out_write(const out_file &f, long long at, const void *data, size_t len);

// Closes the temporary file and renames it to its target.  False, with
// errno set and the temporary file removed, when that fails.
bool out_commit(out_file *f);

// Closes and removes the temporary file.
void out_discard(out_file *f);

#endif
