// The temporary files are kept in a small fixed table of names, so that
// the signal handler can remove them without allocating.
#include "outfile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "console.h"

namespace {

enum { MAXTEMP = 16, MAXPATH = 4096 };
char temp_names[MAXTEMP][MAXPATH];

void remove_all() {
  for (int i = 0; i < MAXTEMP; i++)
    if (temp_names[i][0] != '\0') {
      unlink(temp_names[i]);
      temp_names[i][0] = '\0';
    }
}

void on_signal(int sig) {
  for (int i = 0; i < MAXTEMP; i++)
    if (temp_names[i][0] != '\0')
      unlink(temp_names[i]);
  signal(sig, SIG_DFL);
  raise(sig);
}

// A signal ignored when the program started (by nohup, or a shell for a
// background job) stays ignored.
void catch_signal(int sig) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
    return;
  signal(sig, on_signal);
}

void install_handlers() {
  static bool done = false;
  if (done)
    return;
  done = true;
  set_exit_handler([](int) { remove_all(); });
  catch_signal(SIGINT);
  catch_signal(SIGTERM);
  catch_signal(SIGHUP);
  // A file past the size limit is a failed write to report, as a full
  // disk is, not a signal that ends the program with the file half made.
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

bool out_open(out_file *f, const std::string &path) {
  install_handlers();
  int slot = 0;
  while (slot < MAXTEMP && temp_names[slot][0] != '\0')
    slot++;
  size_t cut = path.rfind('/');
  std::string dir = cut == std::string::npos ? "." : path.substr(0, cut + 1);
  std::string base = cut == std::string::npos ? path : path.substr(cut + 1);
  std::string templ = dir + (cut == std::string::npos ? "/." : ".") + base +
                      ".XXXXXX";
  if (slot == MAXTEMP || templ.size() >= MAXPATH) {
    errno = slot == MAXTEMP ? EMFILE : ENAMETOOLONG;
    return false;
  }
  char name[MAXPATH];
  memcpy(name, templ.c_str(), templ.size() + 1);
  // Blocked while the name is made, so that a signal finds it listed.
  sigset_t all, old;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &old);
  int fd = mkstemp(name);
  if (fd >= 0)
    memcpy(temp_names[slot], name, sizeof name);
  int saved = errno;
  sigprocmask(SIG_SETMASK, &old, nullptr);
  if (fd < 0) {
    errno = saved;
    return false;
  }
  // mkstemp makes the file private; the output gets a new file's modes.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  f->path = path;
  f->fd = fd;
  f->slot = slot;
  return true;
}

bool out_write(const out_file &f, long long at, const void *data, size_t len) {
  const char *p = static_cast<const char *>(data);
  while (len > 0) {
    ssize_t n = pwrite(f.fd, p, len, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      if (n == 0)
        errno = ENOSPC;
      return false;
    }
    p += n;
    len -= static_cast<size_t>(n);
    at += n;
  }
  return true;
}

bool out_commit(out_file *f) {
  int rc = close(f->fd);
  f->fd = -1;
  if (rc != 0 || rename(temp_names[f->slot], f->path.c_str()) != 0) {
    int saved = errno;
    out_discard(f);
    errno = saved;
    return false;
  }
  temp_names[f->slot][0] = '\0';
  f->slot = -1;
  return true;
}

void out_discard(out_file *f) {
  if (f->fd >= 0)
    close(f->fd);
  f->fd = -1;
  if (f->slot >= 0) {
    unlink(temp_names[f->slot]);
    temp_names[f->slot][0] = '\0';
  }
  f->slot = -1;
}
