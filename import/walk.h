// Finding the audio files under the imported folders: a walk of each
// folder in name order, that follows symbolic links but never twice into
// one folder, and takes each file once.
#ifndef IMPORT_WALK_H
#define IMPORT_WALK_H

#include <functional>
#include <string>
#include <vector>

struct FoundFile {
  std::string path;  // absolute
  int root;          // index of the imported folder
  long long size;
  long long mtime;   // nanoseconds
};

// True for a file name whose extension names an audio format the tag
// reader knows (letter case aside).
bool audio_name(const std::string &name);

// Appends the audio files under roots to *files, in the order of roots
// and, in each folder, of names (its files, then its subfolders); folders
// are read on threads threads.  Hidden entries (names starting with a full
// stop) are left out; FIFOs, devices and sockets are passed over without
// being opened.  A folder that cannot be read, and an audio file
// that cannot be reached, is reported on standard error through warn and
// counted in *skipped.  found is called now and then with the count so
// far.
void walk_folders(const std::vector<std::string> &roots, unsigned threads,
                  std::vector<FoundFile> *files, int *skipped,
                  const std::function<void(const std::string &)> &warn,
                  const std::function<void(size_t)> &found);

#endif
