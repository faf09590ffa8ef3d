// Writing a catalogue whole or not at all: every file goes to a temporary
// file beside its target first, and only when all were written and closed
// without error are they renamed into place, with SIGINT, SIGTERM and
// SIGHUP held back meanwhile.  Interrupted earlier, the temporary files
// are removed and the catalogue is as it was.  Also the lock that keeps
// two imports apart, taken on the master file and the record.
#ifndef IMPORT_COMMIT_H
#define IMPORT_COMMIT_H

#include <string>
#include <vector>

#include <functional>
#include <map>

struct Output {
  std::string path;
  std::string text;
};

// What a file's size and modification time (in nanoseconds) were when
// it was written: how the next import knows it was left alone.
struct Stamp {
  long long size = -1;
  long long mtime = -1;
};
typedef std::map<std::string, Stamp> Stamps;

// The stamp of the file at path; size -1 when it cannot be reached.
Stamp stamp_of(const std::string &path);

// Sets up the signal handling.  Once, at start.
void commit_init();

// A target that exists and is not a regular file (a folder, a FIFO) would
// be replaced or block: false with *why naming it.
bool check_target(const std::string &path, std::string *why);

// Writes outputs, then renames them into place in their order, then
// removes the files of gone (errors there are ignored: the catalogue no
// longer names them).  The text of outputs[last] is made last, by
// last_text from the stamps of the others as written.  False with *why
// ("music.kar: No space left on device") when a file could not be
// written; nothing is then changed.
bool commit_files(std::vector<Output> outputs, size_t last,
                  const std::function<std::string(const Stamps &)> &last_text,
                  const std::vector<std::string> &gone, std::string *why);

// Takes the lock of the catalogue whose master file is master, in the
// folder dir ("" or ending in "/"), for the life of the program: on the
// master file and on its record, which a master file of another extension
// shares, or on the folder while either is missing.  No file is made for
// it.  False with *why when another import holds it or it cannot be taken.
bool take_lock(const std::string &master, const std::string &dir,
               std::string *why);

#endif
