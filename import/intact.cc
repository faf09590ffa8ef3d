// The checks read the headers and, for FLAC, the file's last frames from
// its end backwards: a few kilobytes a file.
#include "intact.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "file_bytes.h"

namespace {

// An open file, read at offsets; closed when it goes.
struct Reader {
  int fd = -1;
  long long size = 0;
  ~Reader() {
    if (fd >= 0)
      close(fd);
  }
  // The len bytes at off; false when they are not all there.
  bool at(long long off, size_t len, unsigned char *buf) const {
    return read_bytes_at(fd, size, off, len, buf);
  }
};

uint32_t be(const unsigned char *p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; i++)
    v = v << 8 | p[i];
  return v;
}

uint32_t le32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

long ms_of(double frames, double rate) {
  return rate > 0 ? static_cast<long>(std::llround(frames * 1000.0 / rate))
                  : 0;
}

// A header's rate and length as an audio file can have them: a rate of
// at least 1000 Hz, a length of less than 2^31 milliseconds.
bool sane(double frames, double rate) {
  return rate >= 1000 && rate < 1e7 && frames * 1000.0 / rate < 2147483647.0;
}

// An audio chunk of bytes from start, promising of_ms: cut short when the
// file ends before the chunk does.
Intact chunk_short(const Reader &r, long long start, long long bytes,
                   long of, long *has_ms, long *of_ms) {
  if (bytes <= 0 || of <= 0 || start + bytes <= r.size)
    return Intact::WHOLE;  // whole, or no length promised to hold
  long long held = std::max(0LL, r.size - start);
  *has_ms = static_cast<long>(static_cast<double>(of) * held / bytes);
  *of_ms = of;
  return Intact::CUT_SHORT;
}

// RIFF chunks: a four-letter name, a little-endian size, the body padded
// to an even size.
Intact wav_short(const Reader &r, long *has_ms, long *of_ms) {
  unsigned char h[16];
  long long off = 12;
  uint32_t rate = 0, align = 0;
  for (int n = 0; n < 64 && r.at(off, 8, h); n++) {
    uint32_t len = le32(h + 4);
    if (memcmp(h, "fmt ", 4) == 0 && r.at(off + 8, 16, h)) {
      rate = le32(h + 4);
      align = be(h + 12, 1) | be(h + 13, 1) << 8;
    } else if (memcmp(h, "data", 4) == 0) {
      // No size, or all ones: what a program writing to a pipe leaves.
      if (rate == 0 || align == 0 || len == 0 || len == 0xFFFFFFFFu)
        return Intact::WHOLE;
      if (!sane(len / align, rate))
        return Intact::ABSURD;
      return chunk_short(r, off + 8, len, ms_of(len / align, rate), has_ms,
                         of_ms);
    }
    off += 8 + static_cast<long long>(len) + (len & 1);
  }
  return Intact::WHOLE;
}

// An 80-bit big-endian extended-precision number, as AIFF keeps its rate.
double extended(const unsigned char *p) {
  int exp = static_cast<int>(be(p, 2) & 0x7FFF) - 16383 - 63;
  uint64_t mant = 0;
  for (int i = 2; i < 10; i++)
    mant = mant << 8 | p[i];
  return std::ldexp(static_cast<double>(mant), exp);
}

// AIFF chunks: as RIFF's, sizes big-endian.  COMM gives the frames and
// the rate, SSND (after eight bytes of its own) the audio.
Intact aiff_short(const Reader &r, long *has_ms, long *of_ms) {
  unsigned char h[18];
  long long off = 12;
  double frames = 0, rate = 0;
  for (int n = 0; n < 64 && r.at(off, 8, h); n++) {
    uint32_t len = be(h + 4, 4);
    if (memcmp(h, "COMM", 4) == 0 && r.at(off + 8, 18, h)) {
      frames = be(h + 2, 4);
      rate = extended(h + 8);
    } else if (memcmp(h, "SSND", 4) == 0) {
      if (rate == 0 || len <= 8)
        return Intact::WHOLE;
      if (!sane(frames, rate))
        return Intact::ABSURD;
      return chunk_short(r, off + 16, len - 8, ms_of(frames, rate), has_ms,
                         of_ms);
    }
    off += 8 + static_cast<long long>(len) + (len & 1);
  }
  return Intact::WHOLE;
}

uint8_t crc8(const unsigned char *p, size_t n) {
  uint8_t c = 0;
  for (size_t i = 0; i < n; i++) {
    c ^= p[i];
    for (int b = 0; b < 8; b++)
      c = static_cast<uint8_t>(c & 0x80 ? (c << 1) ^ 0x07 : c << 1);
  }
  return c;
}

// A FLAC frame header at p (n bytes there): the number of its first
// sample and its block size.  False when the bytes are not one, by its
// fixed bits and its CRC.
bool frame_header(const unsigned char *p, size_t n, unsigned max_block,
                  long long *first, long *block) {
  if (n < 6 || p[0] != 0xFF || (p[1] & 0xFE) != 0xF8)
    return false;
  int bs = p[2] >> 4, sr = p[2] & 15, ch = p[3] >> 4, bps = (p[3] >> 1) & 7;
  if (bs == 0 || sr == 15 || ch > 10 || bps == 3 || bps == 7 || (p[3] & 1))
    return false;
  // The frame or sample number, coded as UTF-8 codes characters.
  size_t i = 4;
  unsigned char b = p[i++];
  int extra = 0;
  uint64_t num = 0;
  if (b < 0x80) {
    num = b;
  } else {
    for (extra = 1; extra <= 6 && (b & (0x80 >> (extra + 1))) != 0; extra++)
      ;
    if ((b & 0xC0) != 0xC0 || extra > 6)
      return false;
    num = extra == 6 ? 0 : (b & (0x3F >> extra));
  }
  for (int k = 0; k < extra; k++) {
    if (i >= n || (p[i] & 0xC0) != 0x80)
      return false;
    num = num << 6 | (p[i++] & 0x3F);
  }
  long size;
  if (bs == 1) {
    size = 192;
  } else if (bs <= 5) {
    size = 576L << (bs - 2);
  } else if (bs == 6) {
    if (i >= n)
      return false;
    size = p[i++] + 1L;
  } else if (bs == 7) {
    if (i + 1 >= n)
      return false;
    size = static_cast<long>(be(p + i, 2)) + 1;
    i += 2;
  } else {
    size = 256L << (bs - 8);
  }
  i += sr == 12 ? 1 : sr == 13 || sr == 14 ? 2 : 0;
  if (i >= n || crc8(p, i) != p[i])
    return false;
  *block = size;
  *first = static_cast<long long>((p[1] & 1) ? num : num * max_block);
  return true;
}

// The frames are read from the end backwards.  The file is whole when a
// frame ends at the sample count; cut short when two frames that follow
// each other are found first (a single header may be a chance match
// inside the audio).  Too far from the end to tell: whole.
Intact flac_short(const Reader &r, long long off, long *has_ms,
                  long *of_ms) {
  unsigned char h[38];
  if (!r.at(off + 4, 38, h) || (h[0] & 0x7F) != 0)
    return Intact::WHOLE;
  const unsigned char *si = h + 4;  // STREAMINFO, the first block
  unsigned max_block = be(si + 2, 2);
  uint32_t rate = be(si + 10, 3) >> 4;
  long long total =
      static_cast<long long>(si[13] & 0x0F) << 32 | be(si + 14, 4);
  if (rate == 0 || total == 0 || max_block < 16)
    return Intact::WHOLE;
  if (!sane(static_cast<double>(total), rate))
    return Intact::ABSURD;
  long of = ms_of(static_cast<double>(total), rate);
  if (of <= 0)
    return Intact::WHOLE;
  long long audio = off + 4;
  bool last = false;
  for (int n = 0; n < 4096 && !last; n++) {
    if (!r.at(audio, 4, h))
      break;
    last = (h[0] & 0x80) != 0;
    audio += 4 + static_cast<long long>(be(h + 1, 3));
  }
  if (!last)
    return Intact::WHOLE;
  if (audio >= r.size) {
    *has_ms = 0;
    *of_ms = of;
    return Intact::CUT_SHORT;
  }
  const long long CHUNK = 16384, HEAD = 16, LIMIT = 1 << 20;
  std::vector<unsigned char> buf;
  long long later_first = -1;  // the frame found after this one
  for (long long end = r.size; end > audio && r.size - end < LIMIT;) {
    long long from = std::max(audio, end - CHUNK);
    long long stop = std::min(r.size, end + HEAD);
    buf.resize(static_cast<size_t>(stop - from));
    if (!r.at(from, buf.size(), buf.data()))
      return Intact::WHOLE;
    for (long long at = end - 1; at >= from; at--) {
      size_t i = static_cast<size_t>(at - from);
      long long first;
      long block;
      if (buf[i] != 0xFF ||
          !frame_header(&buf[i], buf.size() - i, max_block, &first, &block))
        continue;
      if (first < total && first + block >= total)
        return Intact::WHOLE;
      if (later_first >= 0 && later_first == first + block) {
        if (later_first >= total)
          return Intact::WHOLE;  // it holds all it promises, and more
        *has_ms = ms_of(static_cast<double>(later_first), rate);
        *of_ms = of;
        return Intact::CUT_SHORT;
      }
      later_first = first;
    }
    end = from;
  }
  return Intact::WHOLE;
}

}  // namespace

Intact check_intact(const std::string &path, long *has_ms, long *of_ms) {
  Reader r;
  r.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (r.fd < 0 || fstat(r.fd, &st) != 0 || !S_ISREG(st.st_mode))
    return Intact::WHOLE;
  r.size = st.st_size;
  unsigned char h[12];
  if (!r.at(0, 12, h))
    return Intact::WHOLE;
  if (memcmp(h, "RIFF", 4) == 0 && memcmp(h + 8, "WAVE", 4) == 0)
    return wav_short(r, has_ms, of_ms);
  if (memcmp(h, "FORM", 4) == 0 &&
      (memcmp(h + 8, "AIFF", 4) == 0 || memcmp(h + 8, "AIFC", 4) == 0))
    return aiff_short(r, has_ms, of_ms);
  long long off = 0;
  if (memcmp(h, "ID3", 3) == 0) {  // a tag some taggers put before a FLAC
    off = 10 + ((h[6] & 0x7F) << 21 | (h[7] & 0x7F) << 14 |
                (h[8] & 0x7F) << 7 | (h[9] & 0x7F));
    if ((h[5] & 0x10) != 0)
      off += 10;
    if (!r.at(off, 4, h))
      return Intact::WHOLE;
  }
  if (memcmp(h, "fLaC", 4) == 0)
    return flac_short(r, off, has_ms, of_ms);
  return Intact::WHOLE;
}
