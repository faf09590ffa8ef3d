/*
 * Fills buf with exactly len bytes at off using pread, looping over short and interrupted reads,
 * and refuses any range reaching past size.
 */
#include "file_bytes.h"

#include <unistd.h>

#include <cerrno>

bool read_bytes_at(int fd, long long size, long long off, size_t len,
                   unsigned char *buf) {
  if (off < 0 || off + static_cast<long long>(len) > size)
    return false;
  size_t done = 0;
  while (done < len) {
    ssize_t n = pread(fd, buf + done, len - done,
                      static_cast<off_t>(off + static_cast<long long>(done)));
    if (n < 0 && errno == EINTR)
      continue;
    // Zero means the file ended early; any other error fails too.
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
