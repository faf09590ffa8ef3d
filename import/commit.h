// Writing a catalogue whole or not at all: every file goes to a temporary
// file beside its target first, and only when all were written and closed
// without error are they renamed into place, with SIGINT, SIGTERM and
// SIGHUP held back meanwhile.  Interrupted earlier, the temporary files
// are removed and the catalogue is as it was.  Also the lock that keeps
// two imports apart.
#ifndef IMPORT_COMMIT_H
#define IMPORT_COMMIT_H

#include <string>
#include <vector>

struct Output {
  std::string path;
  std::string text;
};

// Sets up the signal handling.  Once, at start.
void commit_init();

// A target that exists and is not a regular file (a folder, a FIFO) would
// be replaced or block: false with *why naming it.
bool check_target(const std::string &path, std::string *why);

// Writes outputs in their order and renames them into place in the same
// order, then removes the files of gone (errors there are ignored: the
// catalogue no longer names them).  False with *why ("music.kar: No space
// left on device") when a file could not be written; nothing is then
// changed.
bool commit_files(const std::vector<Output> &outputs,
                  const std::vector<std::string> &gone, std::string *why);

// Takes the lock file at path for the life of the program; false with
// *why when another import holds it or it cannot be made.
bool take_lock(const std::string &path, std::string *why);

#endif
