// The folder walk.  Folders are listed and their entries looked at on
// several threads (on a large library the file system's lookups are most
// of an unchanged import); the files are then put in order on one thread,
// from the listings, so the result does not depend on which thread came
// first.
#include "walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

bool audio_name(const std::string &name) {
  static const char *const exts[] = {
      "flac", "mp3", "mp2", "ogg", "oga", "opus", "spx", "m4a", "m4b",
      "mp4",  "wav", "aif", "aiff", "aifc", "wv", "ape", "mpc", "wma",
      "asf",  "tta"};
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0)
    return false;
  std::string ext = name.substr(dot + 1);
  for (char &c : ext)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  for (const char *e : exts)
    if (ext == e)
      return true;
  return false;
}

namespace {

typedef std::pair<dev_t, ino_t> FileId;

struct Entry {
  std::string name;
  bool folder = false;
  FileId id;
  long long size = 0;
  long long mtime = 0;
  int error = 0;  // errno of a file that could not be looked at
};

// One folder's entries worth a look, in name order; or why it could not
// be read.
struct Listing {
  int error = 0;
  std::vector<Entry> entries;
};

Listing list_folder(const std::string &dir, dev_t dev) {
  Listing l;
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) {
    l.error = errno;
    return l;
  }
  int fd = dirfd(d);
  struct dirent *e;
  while ((e = readdir(d)) != nullptr) {
    if (e->d_name[0] == '.')
      continue;
    // A regular file that is not named as music needs no closer look.
    if (e->d_type == DT_REG && !audio_name(e->d_name))
      continue;
    Entry entry;
    entry.name = e->d_name;
    // A folder (not a link to one) is known by its entry: it cannot lead
    // back up, only links can.
    if (e->d_type == DT_DIR) {
      entry.folder = true;
      entry.id = FileId(dev, e->d_ino);
      l.entries.push_back(entry);
      continue;
    }
    // Relative to the open folder: no lookup from the root each time.
    struct stat st;
    if (fstatat(fd, e->d_name, &st, 0) != 0) {
      if (!audio_name(entry.name))
        continue;  // a link to nothing that was not meant to be music
      entry.error = errno;
    } else if (S_ISDIR(st.st_mode)) {
      entry.folder = true;
    } else if (!S_ISREG(st.st_mode) || !audio_name(entry.name)) {
      continue;  // FIFOs, devices and sockets are never opened
    } else {
      entry.size = st.st_size;
      entry.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                    st.st_mtim.tv_nsec;
    }
    entry.id = FileId(st.st_dev, st.st_ino);
    l.entries.push_back(entry);
  }
  closedir(d);
  std::sort(l.entries.begin(), l.entries.end(),
            [](const Entry &a, const Entry &b) { return a.name < b.name; });
  return l;
}

// Lists every folder reachable from the roots, each once, on threads.
class Lister {
 public:
  std::map<FileId, Listing> listings;

  void add(const std::string &path, FileId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (listings.count(id) != 0 || !queued_.insert(id).second)
      return;
    queue_.push_back({path, id});
    wake_.notify_one();
  }

  void run(unsigned threads) {
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; i++)
      pool.emplace_back([this] { work(); });
    for (std::thread &t : pool)
      t.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::pair<std::string, FileId>> queue_;
  std::set<FileId> queued_;
  int busy_ = 0;

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !queue_.empty() || busy_ == 0; });
      if (queue_.empty())
        return;
      std::pair<std::string, FileId> job = queue_.back();
      queue_.pop_back();
      busy_++;
      lock.unlock();
      Listing l = list_folder(job.first, job.second.first);
      std::string prefix = job.first == "/" ? job.first : job.first + "/";
      for (const Entry &e : l.entries)
        if (e.folder)
          add(prefix + e.name, e.id);
      lock.lock();
      listings[job.second] = std::move(l);
      busy_--;
      if (busy_ == 0 && queue_.empty())
        wake_.notify_all();
    }
  }
};

struct Walk {
  std::vector<FoundFile> *files;
  int *skipped;
  const std::function<void(const std::string &)> &warn;
  const std::function<void(size_t)> &found;
  const std::map<FileId, Listing> &listings;
  std::set<FileId> dirs;  // folders entered
  std::set<FileId> seen;  // files taken
  int root;

  void folder(const std::string &dir, FileId id);
};

void Walk::folder(const std::string &dir, FileId id) {
  auto it = listings.find(id);
  if (it == listings.end())
    return;
  const Listing &l = it->second;
  if (l.error != 0) {
    warn(dir + ": cannot read folder: " + strerror(l.error));
    (*skipped)++;
    return;
  }
  std::string prefix = dir == "/" ? dir : dir + "/";
  for (const Entry &e : l.entries) {
    if (e.folder)
      continue;
    if (e.error != 0) {
      warn(prefix + e.name + ": cannot read: " + strerror(e.error));
      (*skipped)++;
      continue;
    }
    if (!seen.insert(e.id).second)
      continue;
    files->push_back({prefix + e.name, root, e.size, e.mtime});
    if (files->size() % 512 == 0)
      found(files->size());
  }
  // The subfolders after the folder's own files, each in name order.
  for (const Entry &e : l.entries)
    if (e.folder && dirs.insert(e.id).second)
      folder(prefix + e.name, e.id);
}

}  // namespace

void walk_folders(const std::vector<std::string> &roots, unsigned threads,
                  std::vector<FoundFile> *files, int *skipped,
                  const std::function<void(const std::string &)> &warn,
                  const std::function<void(size_t)> &found) {
  Lister lister;
  std::vector<FileId> ids(roots.size());
  std::vector<bool> ok(roots.size(), false);
  for (size_t i = 0; i < roots.size(); i++) {
    struct stat st;
    if (stat(roots[i].c_str(), &st) != 0)
      continue;
    ids[i] = FileId(st.st_dev, st.st_ino);
    ok[i] = true;
    lister.add(roots[i], ids[i]);
  }
  lister.run(std::max(1u, threads));
  Walk w{files, skipped, warn, found, lister.listings, {}, {}, 0};
  for (size_t i = 0; i < roots.size(); i++) {
    if (!ok[i] || !w.dirs.insert(ids[i]).second)
      continue;
    w.root = static_cast<int>(i);
    w.folder(roots[i], ids[i]);
  }
  found(files->size());
}
