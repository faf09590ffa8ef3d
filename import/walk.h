// Finding the audio files under the imported folders: a walk of each
// folder in name order, that follows symbolic links but never twice into
// one folder, and takes each file once.
#ifndef IMPORT_WALK_H
#define IMPORT_WALK_H

#include <functional>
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

// A walk of roots.  The folders are listed on threads threads from the
// moment it is made, so that the caller can do other work meanwhile;
// files waits for the listing and puts its files in order.
class FolderWalk {
 public:
  FolderWalk(const std::vector<std::string> &roots, unsigned threads);
  ~FolderWalk();
  FolderWalk(const FolderWalk &) = delete;
  FolderWalk &operator=(const FolderWalk &) = delete;

  const std::vector<std::string> &roots() const { return roots_; }

  // Appends the audio files to *files, in the order of the roots and, in
  // each folder, of names (its files, then its subfolders).  Hidden
  // entries (names starting with a full stop) are left out; FIFOs,
  // devices and sockets are passed over without being opened.  A folder
  // that cannot be read, and an audio file that cannot be reached, is
  // reported on standard error through warn and counted in *skipped.
  // found is called now and then with the count so far.  Once only.
  void files(std::vector<FoundFile> *files, int *skipped,
             const std::function<void(const std::string &)> &warn,
             const std::function<void(size_t)> &found);

 private:
  std::vector<std::string> roots_;
  std::unique_ptr<Lister> lister_;
};

#endif
