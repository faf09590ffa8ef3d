// open_in, open_in_fd and stat_regular.
#include "open_in.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

static bool refuse(const struct stat &st) {
  if (S_ISREG(st.st_mode))
    return false;
  errno = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
  return true;
}

int open_in_fd(const char *path) {
  // Non-blocking, so that opening a FIFO with no writer returns at once;
  // the flag is dropped again once the file is known to be regular.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || refuse(st)) {
    int err = errno;
    close(fd);
    errno = err;
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1)
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

FILE *open_in(const char *path) {
  int fd = open_in_fd(path);
  if (fd < 0)
    return nullptr;
  FILE *fp = fdopen(fd, "r");
  if (fp == nullptr) {
    int err = errno;
    close(fd);
    errno = err;
  }
  return fp;
}

bool stat_regular(const char *path, struct stat *st) {
  if (stat(path, st) != 0)
    return false;
  return !refuse(*st);
}
