// An MP4 file is a tree of boxes: a 32-bit big-endian size (1: a 64-bit
// one follows the name; 0: to the end), a four-letter name, the body.
// The path read: moov/mvhd for the movie's time scale, in which edits
// are timed, and moov/trak/edts/elst of the first track whose
// moov/trak/mdia/hdlr names it a sound track.
#include "mp4_edits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "file_bytes.h"

namespace {

struct Box {
  char name[5] = "";
  long long body = 0;  // where its body starts
  long long end = 0;   // where it ends
};

class Mp4 {
 public:
  explicit Mp4(const std::string &path) {
    fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
      size_ = st.st_size;
  }
  ~Mp4() {
    if (fd_ >= 0)
      close(fd_);
  }
  Mp4(const Mp4 &) = delete;
  Mp4 &operator=(const Mp4 &) = delete;

  long long size() const { return size_; }

  bool read(long long at, size_t len, unsigned char *buf) const {
    return read_bytes_at(fd_, size_, at, len, buf);
  }

  // The box named name among those from `from` to end; false when none.
  bool find(long long from, long long end, const char *name, Box *b) const {
    for (int n = 0; n < 4096 && from + 8 <= end; n++) {
      unsigned char h[16];
      if (!read(from, 8, h))
        return false;
      uint64_t size = get(h, 4);
      long long body = from + 8;
      if (size == 1) {
        if (!read(from + 8, 8, h + 8))
          return false;
        size = get(h + 8, 8);
        body += 8;
      } else if (size == 0) {
        size = static_cast<uint64_t>(end - from);
      }
      if (size < static_cast<uint64_t>(body - from) ||
          size > static_cast<uint64_t>(end - from))
        return false;
      if (memcmp(h + 4, name, 4) == 0) {
        memcpy(b->name, name, 4);
        b->body = body;
        b->end = from + static_cast<long long>(size);
        return true;
      }
      from += static_cast<long long>(size);
    }
    return false;
  }

  static uint64_t get(const unsigned char *p, int n) {
    uint64_t v = 0;
    for (int i = 0; i < n; i++)
      v = v << 8 | p[i];
    return v;
  }

 private:
  int fd_ = -1;
  long long size_ = 0;
};

// The body of a box, at most max bytes of it.
bool body_of(const Mp4 &f, const Box &b, size_t max,
             std::vector<unsigned char> *out) {
  long long len = b.end - b.body;
  if (len < 0 || static_cast<unsigned long long>(len) > max)
    return false;
  out->resize(static_cast<size_t>(len));
  return f.read(b.body, out->size(), out->data());
}

// The movie's time scale from mvhd (version, flags, two times, scale).
uint64_t movie_scale(const Mp4 &f, const Box &moov) {
  Box b;
  std::vector<unsigned char> d;
  if (!f.find(moov.body, moov.end, "mvhd", &b) || !body_of(f, b, 4096, &d) ||
      d.size() < 28)
    return 0;
  return Mp4::get(&d[d[0] == 1 ? 20 : 12], 4);
}

bool is_sound(const Mp4 &f, const Box &trak) {
  Box mdia, hdlr;
  unsigned char h[12];
  return f.find(trak.body, trak.end, "mdia", &mdia) &&
         f.find(mdia.body, mdia.end, "hdlr", &hdlr) &&
         f.read(hdlr.body, 12, h) && memcmp(h + 8, "soun", 4) == 0;
}

// The played time of an elst body, in the movie's time scale: the edits
// that show the media (an empty edit, media time -1, shows none).
uint64_t edits_duration(const std::vector<unsigned char> &d) {
  if (d.size() < 8)
    return 0;
  bool wide = d[0] == 1;
  size_t entry = wide ? 20 : 12;
  uint64_t count = Mp4::get(&d[4], 4);
  if (count > (d.size() - 8) / entry)
    return 0;
  uint64_t sum = 0;
  for (uint64_t i = 0; i < count; i++) {
    const unsigned char *e = &d[8 + i * entry];
    uint64_t duration = Mp4::get(e, wide ? 8 : 4);
    uint64_t media = Mp4::get(e + (wide ? 8 : 4), wide ? 8 : 4);
    bool empty = wide ? media == UINT64_MAX : media == 0xFFFFFFFFu;
    if (!empty)
      sum += duration;
  }
  return sum;
}

}  // namespace

bool mp4_edit_length(const std::string &path, long *ms) {
  Mp4 f(path);
  Box moov, trak, edts, elst;
  if (!f.find(0, f.size(), "moov", &moov))
    return false;
  uint64_t scale = movie_scale(f, moov);
  if (scale == 0)
    return false;
  for (long long at = moov.body; f.find(at, moov.end, "trak", &trak);
       at = trak.end) {
    if (!is_sound(f, trak))
      continue;
    std::vector<unsigned char> d;
    if (!f.find(trak.body, trak.end, "edts", &edts) ||
        !f.find(edts.body, edts.end, "elst", &elst) ||
        !body_of(f, elst, 1 << 20, &d))
      return false;
    // In whole seconds first: a length the record cannot hold (2^31 ms)
    // is none, and the sum in milliseconds cannot pass 64 bits.
    uint64_t played = edits_duration(d);
    uint64_t seconds = played / scale, rest = played % scale;
    if (played == 0 || seconds > 2147483)
      return false;
    uint64_t total = seconds * 1000 + (rest * 1000 + scale / 2) / scale;
    if (total > 2147483647u)
      return false;
    *ms = static_cast<long>(total);
    return true;
  }
  return false;
}
