// Finding the audio files under the imported folders: a walk of each
// folder in name order, that follows symbolic links but never twice into
// one folder, and takes each file once.
#ifndef IMPORT_WALK_H
#define IMPORT_WALK_H

#include <functional>
#include <future>
#include <memory>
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
bool audio_name(const char *name);

class Lister;

// What a walk found: the files in order, and what could not be read.
struct WalkResult {
  std::vector<FoundFile> files;
  std::vector<std::string> troubles;
};

// A walk of roots.  It goes on in the background from the moment it is
// made (the folders are listed on threads threads, then their files put
// in order), so that the caller can do other work meanwhile.
class FolderWalk {
 public:
  FolderWalk(const std::vector<std::string> &roots, unsigned threads);
  ~FolderWalk();
  FolderWalk(const FolderWalk &) = delete;
  FolderWalk &operator=(const FolderWalk &) = delete;

  const std::vector<std::string> &roots() const { return roots_; }

  // Waits for the walk, calling found now and then with the number of
  // files found so far, and appends the audio files and cue sheets to
  // *files, in the order of the roots and, in each folder, of names (its
  // files, then its subfolders).  Hidden entries (names starting with a
  // full stop) are left out; FIFOs, devices and sockets are passed over
  // without being opened.  A folder that cannot be read, and an audio
  // file that cannot be reached, is reported on standard error through
  // warn and counted in *skipped.  Once only.
  void files(std::vector<FoundFile> *files, int *skipped,
             const std::function<void(const std::string &)> &warn,
             const std::function<void(size_t)> &found);

 private:
  std::vector<std::string> roots_;
  std::unique_ptr<Lister> lister_;
  std::future<WalkResult> result_;
};

#endif
