// All-or-nothing writing and the import lock.
#include "commit.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "record.h"

namespace {

// The temporary files not yet renamed, for the signal handler.  Filled
// before any of them is created; the count says how many may exist.
std::vector<std::unique_ptr<char[]>> temp_names;
volatile sig_atomic_t temp_count = 0;

const char *const TEMP_SUFFIX = ".import-tmp";

void on_signal(int sig) {
  for (sig_atomic_t i = 0; i < temp_count; i++)
    unlink(temp_names[i].get());
  signal(sig, SIG_DFL);
  raise(sig);
}

const int held_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void hold_signals(int how) {
  sigset_t set;
  sigemptyset(&set);
  for (int s : held_signals)
    sigaddset(&set, s);
  sigprocmask(how, &set, nullptr);
}

// Writes text to the temporary file path, made anew: one left behind, or
// a link planted there, is removed first, never written through.
bool write_all(const std::string &path, const std::string &text,
               std::string *why) {
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    *why = path + ": " + strerror(errno);
    return false;
  }
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW |
                                  O_CLOEXEC, 0666);
  if (fd < 0) {
    *why = path + ": " + strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      *why = path + ": " + strerror(n < 0 ? errno : ENOSPC);
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (close(fd) != 0) {
    *why = path + ": " + strerror(errno);
    return false;
  }
  return true;
}

void remove_temps() {
  hold_signals(SIG_BLOCK);
  for (sig_atomic_t i = 0; i < temp_count; i++)
    unlink(temp_names[i].get());
  temp_count = 0;
  hold_signals(SIG_UNBLOCK);
}

}  // namespace

void commit_init() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  for (int s : held_signals)
    sigaddset(&sa.sa_mask, s);
  for (int s : held_signals) {
    // One ignored when the program started (nohup) stays ignored.
    struct sigaction old;
    if (sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    sigaction(s, &sa, nullptr);
  }
  // A file size limit makes writes fail, reported like a full disk,
  // rather than ending the program half-way.
  signal(SIGXFSZ, SIG_IGN);
}

bool check_target(const std::string &path, std::string *why) {
  for (const std::string &p : {path, path + TEMP_SUFFIX}) {
    struct stat st;
    if (lstat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      *why = p + ": exists and is not a regular file";
      return false;
    }
  }
  return true;
}

Stamp stamp_of(const std::string &path) {
  Stamp s;
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    s.size = st.st_size;
    s.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
              st.st_mtim.tv_nsec;
  }
  return s;
}

static void lock_new_files(const std::vector<Output> &outputs);

bool commit_files(std::vector<Output> outputs, size_t last,
                  const std::function<std::string(const Stamps &)> &last_text,
                  const std::vector<std::string> &gone, std::string *why) {
  hold_signals(SIG_BLOCK);
  temp_names.clear();
  for (const Output &o : outputs) {
    std::string t = o.path + TEMP_SUFFIX;
    temp_names.emplace_back(new char[t.size() + 1]);
    memcpy(temp_names.back().get(), t.c_str(), t.size() + 1);
  }
  temp_count = 0;
  hold_signals(SIG_UNBLOCK);

  // The last one is written last, but named in the handler from the start.
  std::vector<size_t> order;
  for (size_t i = 0; i < outputs.size(); i++)
    if (i != last)
      order.push_back(i);
  order.push_back(last);
  temp_count = static_cast<sig_atomic_t>(outputs.size());
  Stamps stamps;
  for (size_t i : order) {
    if (i == last)
      outputs[i].text = last_text(stamps);
    bool ok = write_all(temp_names[i].get(), outputs[i].text, why);
    if (ok)
      stamps[outputs[i].path] = stamp_of(temp_names[i].get());
    if (!ok) {
      // Name the target, not the temporary file.
      std::string t = temp_names[i].get();
      if (why->compare(0, t.size(), t) == 0)
        *why = outputs[i].path + why->substr(t.size());
      remove_temps();
      return false;
    }
  }
  lock_new_files(outputs);
  hold_signals(SIG_BLOCK);
  for (size_t i = 0; i < outputs.size(); i++) {
    if (rename(temp_names[i].get(), outputs[i].path.c_str()) != 0) {
      *why = outputs[i].path + ": " + strerror(errno);
      // Those renamed stay; the rest are dropped.
      for (size_t k = i; k < outputs.size(); k++)
        unlink(temp_names[k].get());
      temp_count = 0;
      hold_signals(SIG_UNBLOCK);
      return false;
    }
  }
  temp_count = 0;
  for (const std::string &g : gone)
    unlink(g.c_str());
  hold_signals(SIG_UNBLOCK);
  return true;
}

namespace {

// The files the lock is taken on: the master file and the record, which
// a master file of another extension shares.
std::vector<std::string> locked_names;
// The folder, locked while it stands for one of them.
int folder_fd = -1;

bool same_file(int fd, const std::string &path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Locks the file open as fd, held until the program ends; false with *why
// when another import holds it.
bool lock_fd(int fd, const std::string &path, std::string *why) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0)
    return true;
  *why = errno == EWOULDBLOCK ? "another import into this catalogue is running"
                              : path + ": " + strerror(errno);
  close(fd);
  return false;
}

}  // namespace

// Locks the file at name, or the folder while there is no such file.
static bool lock_name(const std::string &name, const std::string &dir,
                      std::string *why) {
  // The file taken must still be the one the name gives once locked: an
  // import that just ended may have put a new file in its place.
  for (;;) {
    int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      if (!lock_fd(fd, name, why))
        return false;
      if (same_file(fd, name))
        return true;
      close(fd);
      continue;
    }
    if (errno != ENOENT) {
      *why = name + ": " + strerror(errno);
      return false;
    }
    // No such file yet: the folder stands for it until there is one.
    if (folder_fd < 0) {
      std::string folder = dir.empty() ? "." : dir;
      fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) {
        *why = folder + ": " + strerror(errno);
        return false;
      }
      if (!lock_fd(fd, folder, why))
        return false;
      folder_fd = fd;
    }
    if (access(name.c_str(), F_OK) != 0 && errno == ENOENT)
      return true;
  }
}

bool take_lock(const std::string &master, const std::string &dir,
               std::string *why) {
  locked_names = {master, record_path(master)};
  for (const std::string &name : locked_names)
    if (!lock_name(name, dir, why))
      return false;
  return true;
}

// Locks the new master file and record before they take the old ones'
// places, so that no other import starts on them while this one still
// renames its files.
static void lock_new_files(const std::vector<Output> &outputs) {
  for (size_t i = 0; i < outputs.size(); i++)
    if (std::find(locked_names.begin(), locked_names.end(), outputs[i].path) !=
        locked_names.end()) {
      int fd = open(temp_names[i].get(), O_RDONLY | O_CLOEXEC);
      if (fd >= 0)
        flock(fd, LOCK_EX | LOCK_NB);  // a file of our own: never held
    }
}
