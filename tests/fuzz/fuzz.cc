// The shared part of the fuzz targets.
#include "fuzz.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "console.h"

// The readers report every bad line on standard error.  Buffered, those
// messages cost no system call each; the libFuzzer and sanitizer reports
// do not go through this stream.
static char error_buffer[1 << 16];
static const int buffered_errors =
    setvbuf(stderr, error_buffer, _IOFBF, sizeof error_buffer);

static void throw_fatal(int status) {
  throw FatalEnd{status};
}

void catch_fatal() {
  set_exit_handler(throw_fatal);
}

// fmemopen of an own copy; the copy is released with the stream through
// a cookie stream, so nothing leaks whatever the target does.
struct Memory {
  char *bytes;
  size_t size;
  size_t pos;
};

static ssize_t memory_read(void *cookie, char *buf, size_t size) {
  Memory *m = static_cast<Memory *>(cookie);
  size_t n = m->size - m->pos < size ? m->size - m->pos : size;
  memcpy(buf, m->bytes + m->pos, n);
  m->pos += n;
  return static_cast<ssize_t>(n);
}

static int memory_seek(void *cookie, off64_t *offset, int whence) {
  Memory *m = static_cast<Memory *>(cookie);
  off64_t base = whence == SEEK_SET ? 0
                 : whence == SEEK_CUR ? static_cast<off64_t>(m->pos)
                                      : static_cast<off64_t>(m->size);
  off64_t to = base + *offset;
  if (to < 0)
    return -1;
  m->pos = static_cast<size_t>(to) > m->size ? m->size : static_cast<size_t>(to);
  *offset = to;
  return 0;
}

static int memory_close(void *cookie) {
  Memory *m = static_cast<Memory *>(cookie);
  free(m->bytes);
  delete m;
  return 0;
}

FILE *memory_stream(const uint8_t *data, size_t size) {
  Memory *m = new Memory{static_cast<char *>(malloc(size + 1)), size, 0};
  if (size > 0)
    memcpy(m->bytes, data, size);
  cookie_io_functions_t io = {memory_read, nullptr, memory_seek, memory_close};
  FILE *fp = fopencookie(m, "r", io);
  if (fp == nullptr)
    abort();
  return fp;
}

std::string text_of(const uint8_t *data, size_t size) {
  std::string s(reinterpret_cast<const char *>(data), size);
  size_t nul = s.find('\0');
  return nul == std::string::npos ? s : s.substr(0, nul);
}

bool key_search_input(const uint8_t *data, size_t size, KeySearch *search) {
  if (size < 2)
    return false;
  size_t klen = data[0] % 16;
  if (size < 2 + klen)
    return false;
  search->maxmatch = 1 + data[1] % 20;
  search->key = text_of(data + 2, klen);
  search->fp = memory_stream(data + 2 + klen, size - 2 - klen);
  return true;
}

MemoryFile::MemoryFile(const uint8_t *data, size_t size) {
  fd = memfd_create("fuzz", MFD_CLOEXEC);
  MUST(fd >= 0);
  for (size_t done = 0; done < size;) {
    ssize_t n = write(fd, data + done, size - done);
    MUST(n > 0);
    done += static_cast<size_t>(n);
  }
  path = "/proc/self/fd/" + std::to_string(fd);
}

MemoryFile::~MemoryFile() {
  close(fd);
}
