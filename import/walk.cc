// The folder walk.
#include "walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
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

struct Walk {
  std::vector<FoundFile> *files;
  int *skipped;
  const std::function<void(const std::string &)> &warn;
  const std::function<void(size_t)> &found;
  std::set<FileId> dirs;   // folders entered
  std::set<FileId> seen;   // files taken
  int root;

  void folder(const std::string &dir);
};

void Walk::folder(const std::string &dir) {
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) {
    warn(dir + ": cannot read folder: " + strerror(errno));
    (*skipped)++;
    return;
  }
  std::vector<std::string> names;
  errno = 0;
  struct dirent *e;
  while ((e = readdir(d)) != nullptr)
    if (e->d_name[0] != '.')
      names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  std::string prefix = dir == "/" ? dir : dir + "/";
  for (const std::string &name : names) {
    std::string path = prefix + name;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      // A link to nothing is not worth a word unless it was meant to be
      // music.
      if (audio_name(name)) {
        warn(path + ": cannot read: " + strerror(errno));
        (*skipped)++;
      }
      continue;
    }
    if (S_ISDIR(st.st_mode)) {
      if (dirs.insert(FileId(st.st_dev, st.st_ino)).second)
        folder(path);
    } else if (S_ISREG(st.st_mode) && audio_name(name)) {
      if (!seen.insert(FileId(st.st_dev, st.st_ino)).second)
        continue;
      FoundFile f;
      f.path = path;
      f.root = root;
      f.size = st.st_size;
      f.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
                st.st_mtim.tv_nsec;
      files->push_back(f);
      if (files->size() % 512 == 0)
        found(files->size());
    }
  }
}

}  // namespace

void walk_folders(const std::vector<std::string> &roots,
                  std::vector<FoundFile> *files, int *skipped,
                  const std::function<void(const std::string &)> &warn,
                  const std::function<void(size_t)> &found) {
  Walk w{files, skipped, warn, found, {}, {}, 0};
  for (size_t i = 0; i < roots.size(); i++) {
    struct stat st;
    if (stat(roots[i].c_str(), &st) != 0 ||
        !w.dirs.insert(FileId(st.st_dev, st.st_ino)).second)
      continue;
    w.root = static_cast<int>(i);
    w.folder(roots[i]);
  }
  found(files->size());
}
