// The folder walk.  Folders are listed and their entries looked at on
// several threads (on a large library the file system's lookups are most
// of an unchanged import); the files are then put in order on one thread,
// from the listings, so the result does not depend on which thread came
// first.  All of it goes on while the caller reads the import record.
#include "walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "sheets.h"

bool audio_name(const char *name) {
  static const char *const exts[] = {
      "flac", "mp3", "mp2", "ogg", "oga", "opus", "spx", "m4a", "m4b",
      "mp4",  "wav", "aif", "aiff", "aifc", "wv", "ape", "mpc", "wma",
      "asf",  "tta"};
  const char *dot = strrchr(name, '.');
  if (dot == nullptr || dot == name)
    return false;
  for (const char *e : exts)
    if (strcasecmp(dot + 1, e) == 0)
      return true;
  return false;
}

namespace {

// The files a walk takes: audio files and the cue sheets that cut them.
bool wanted_name(const char *name) {
  return audio_name(name) || sheet_name(name);
}

typedef std::pair<dev_t, ino_t> FileId;

struct FileIdHash {
  size_t operator()(const FileId &id) const {
    return std::hash<unsigned long long>()(id.second * 0x9E3779B97F4A7C15ULL ^
                                           id.first);
  }
};

struct Entry {
  std::string path;  // the folder's path, "/" and the entry's name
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

Listing list_folder(const std::string &dir) {
  Listing l;
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) {
    l.error = errno;
    return l;
  }
  std::string prefix = dir == "/" ? dir : dir + "/";
  int fd = dirfd(d);
  // The device of the folder itself: a folder mounted inside another
  // file system gives its subfolders numbers of its own.
  struct stat self;
  if (fstat(fd, &self) != 0) {
    l.error = errno;
    closedir(d);
    return l;
  }
  struct dirent *e;
  while ((e = readdir(d)) != nullptr) {
    if (e->d_name[0] == '.')
      continue;
    // A regular file that is not named as music needs no closer look.
    if (e->d_type == DT_REG && !wanted_name(e->d_name))
      continue;
    Entry entry;
    entry.path = prefix + e->d_name;
    // A folder (not a link to one) is known by its entry: it cannot lead
    // back up, only links can.
    if (e->d_type == DT_DIR) {
      entry.folder = true;
      entry.id = FileId(self.st_dev, e->d_ino);
      l.entries.push_back(std::move(entry));
      continue;
    }
    // Relative to the open folder: no lookup from the root each time.
    struct stat st;
    if (fstatat(fd, e->d_name, &st, 0) != 0) {
      if (!wanted_name(e->d_name))
        continue;  // a link to nothing that was not meant to be music
      entry.error = errno;
    } else if (S_ISDIR(st.st_mode)) {
      entry.folder = true;
    } else if (!S_ISREG(st.st_mode) || !wanted_name(e->d_name)) {
      continue;  // FIFOs, devices and sockets are never opened
    } else {
      entry.size = st.st_size;
      entry.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                    st.st_mtim.tv_nsec;
    }
    entry.id = FileId(st.st_dev, st.st_ino);
    l.entries.push_back(std::move(entry));
  }
  closedir(d);
  // One prefix for all: the order of the paths is that of the names.
  std::sort(l.entries.begin(), l.entries.end(),
            [](const Entry &a, const Entry &b) { return a.path < b.path; });
  return l;
}

typedef std::pair<std::string, FileId> Job;
typedef std::pair<FileId, Listing> Listed;

}  // namespace

// Lists every folder reachable from the roots, each once, on threads.
// A thread lists the subfolders it finds itself, depth first, and hands
// them to the shared queue only while another thread waits for work: on a
// library of many small folders, handing over every folder costs more
// than listing it.
class Lister {
 public:
  std::vector<std::vector<Listed>> listed;  // by thread, once joined
  std::vector<std::pair<bool, FileId>> roots;  // found, and which
  std::atomic<size_t> files_seen{0};           // so far, for the eye

  Lister(const std::vector<std::string> &paths, unsigned threads)
      : listed(threads), threads_(threads) {
    for (const std::string &p : paths) {
      struct stat st;
      bool found = stat(p.c_str(), &st) == 0;
      FileId id(found ? st.st_dev : 0, found ? st.st_ino : 0);
      roots.push_back({found, id});
      if (found && queued_.insert(id).second)
        queue_.push_back({p, id});
    }
    std::reverse(queue_.begin(), queue_.end());
    for (unsigned i = 0; i < threads; i++)
      pool_.emplace_back([this, i] { work(&listed[i]); });
  }

  void join() {
    for (std::thread &t : pool_)
      t.join();
    pool_.clear();
  }

  ~Lister() { join(); }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Job> queue_;
  std::unordered_set<FileId, FileIdHash> queued_;
  unsigned threads_;
  unsigned waiting_ = 0;             // threads without work; under mutex_
  std::atomic<unsigned> hungry_{0};  // the same, read without the lock
  bool done_ = false;
  std::vector<std::thread> pool_;

  // Takes a job from the queue, waiting for one; false when every thread
  // waits and the queue is empty: the listing is over.
  bool take(std::vector<Job> *mine) {
    std::unique_lock<std::mutex> lock(mutex_);
    hungry_ = ++waiting_;
    while (queue_.empty() && !done_) {
      if (waiting_ == threads_) {
        done_ = true;
        wake_.notify_all();
        break;
      }
      wake_.wait(lock);
    }
    if (queue_.empty())
      return false;
    hungry_ = --waiting_;
    mine->push_back(std::move(queue_.back()));
    queue_.pop_back();
    return true;
  }

  // Gives all but the next of *mine to the queue.
  void share(std::vector<Job> *mine) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = 0; i + 1 < mine->size(); i++)
      queue_.push_back(std::move((*mine)[i]));
    mine->erase(mine->begin(), mine->end() - 1);
    wake_.notify_all();
  }

  void work(std::vector<Listed> *out) {
    std::vector<Job> mine;
    for (;;) {
      if (mine.empty() && !take(&mine))
        return;
      Job job = std::move(mine.back());
      mine.pop_back();
      Listing l = list_folder(job.first);
      size_t subfolders = 0;
      for (const Entry &e : l.entries)
        subfolders += e.folder;
      files_seen += l.entries.size() - subfolders;
      if (subfolders > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reversed, so the first in name order is listed next.
        for (auto e = l.entries.rbegin(); e != l.entries.rend(); ++e)
          if (e->folder && queued_.insert(e->id).second)
            mine.push_back({e->path, e->id});
      }
      out->push_back({job.second, std::move(l)});
      if (mine.size() > 1 && hungry_ > 0)
        share(&mine);
    }
  }
};

namespace {

// Puts the listed files in order, each file and folder once.
struct Walk {
  WalkResult *out;
  std::unordered_map<FileId, Listing, FileIdHash> listings;
  std::unordered_set<FileId, FileIdHash> dirs;  // folders entered
  std::unordered_set<FileId, FileIdHash> seen;  // files taken
  int root = 0;

  void folder(const std::string &dir, FileId id);
};

void Walk::folder(const std::string &dir, FileId id) {
  auto it = listings.find(id);
  if (it == listings.end())
    return;
  Listing &l = it->second;
  if (l.error != 0) {
    out->troubles.push_back(dir + ": cannot read folder: " + strerror(l.error));
    return;
  }
  for (Entry &e : l.entries) {
    if (e.folder)
      continue;
    if (e.error != 0) {
      out->troubles.push_back(e.path + ": cannot read: " + strerror(e.error));
      continue;
    }
    if (!seen.insert(e.id).second)
      continue;
    // Each folder is entered once, so its paths can be given away.
    out->files.push_back({std::move(e.path), root, e.size, e.mtime});
  }
  // The subfolders after the folder's own files, each in name order.
  for (const Entry &e : l.entries)
    if (e.folder && dirs.insert(e.id).second)
      folder(e.path, e.id);
}

// Waits for the listing of roots and puts its files in order.
WalkResult walk(const std::vector<std::string> &roots, Lister *lister) {
  lister->join();
  WalkResult result;
  Walk w{&result, {}, {}, {}, 0};
  size_t count = 0;
  for (std::vector<Listed> &listed : lister->listed)
    for (Listed &l : listed) {
      count += l.second.entries.size();
      w.listings.emplace(l.first, std::move(l.second));
    }
  w.seen.reserve(count);
  result.files.reserve(count);
  for (size_t i = 0; i < roots.size(); i++) {
    const std::pair<bool, FileId> &id = lister->roots[i];
    if (!id.first || !w.dirs.insert(id.second).second)
      continue;
    w.root = static_cast<int>(i);
    w.folder(roots[i], id.second);
  }
  return result;
}

}  // namespace

FolderWalk::FolderWalk(const std::vector<std::string> &roots,
                       unsigned threads)
    : roots_(roots), lister_(new Lister(roots, std::max(1u, threads))) {
  result_ = std::async(std::launch::async, walk, std::cref(roots_),
                       lister_.get());
}

FolderWalk::~FolderWalk() {
  if (result_.valid())
    result_.wait();
}

void FolderWalk::files(std::vector<FoundFile> *files, int *skipped,
                       const std::function<void(const std::string &)> &warn,
                       const std::function<void(size_t)> &found) {
  while (result_.wait_for(std::chrono::milliseconds(100)) !=
         std::future_status::ready)
    found(lister_->files_seen);
  WalkResult r = result_.get();
  for (const std::string &t : r.troubles)
    warn(t);
  *skipped += static_cast<int>(r.troubles.size());
  files->insert(files->end(), std::make_move_iterator(r.files.begin()),
                std::make_move_iterator(r.files.end()));
  found(files->size());
}
