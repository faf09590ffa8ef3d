// An Ogg page: "OggS", version 0, flags, a 64-bit granule position, the
// stream's serial number, a page number, a CRC of the page, the count of
// lacing values and the values, whose sum is the body's size.  The first
// page holds the stream's identification header; the last page of the
// stream that completes a packet holds its sample count.
#include "ogg_length.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "file_bytes.h"

namespace {

enum {
  HEADER = 27,                          // a page's bytes before its lacing
  MAX_PAGE = HEADER + 255 + 255 * 255,  // the longest page there can be
};

// How far from the end the last page is looked for: past a few pages of
// another stream chained after the first, or a tag appended to the file.
const long long SEARCH = 1 << 20;

uint32_t le32(const unsigned char *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t le64(const unsigned char *p) {
  return static_cast<uint64_t>(le32(p)) |
         static_cast<uint64_t>(le32(p + 4)) << 32;
}

// Ogg's CRC: polynomial 0x04C11DB7, not reflected, starting from 0.
uint32_t ogg_crc(const unsigned char *p, size_t n) {
  static uint32_t table[256];
  static const bool made = [] {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i << 24;
      for (int b = 0; b < 8; b++)
        c = c & 0x80000000u ? c << 1 ^ 0x04C11DB7u : c << 1;
      table[i] = c;
    }
    return true;
  }();
  (void)made;
  uint32_t c = 0;
  for (size_t i = 0; i < n; i++)
    c = c << 8 ^ table[(c >> 24 ^ p[i]) & 0xFF];
  return c;
}

// An open regular file, or bytes in memory, read at offsets; the file is
// closed when it goes.
struct Reader {
  int fd = -1;
  const unsigned char *mem = nullptr;
  long long size = 0;
  ~Reader() {
    if (fd >= 0)
      close(fd);
  }
  bool at(long long off, size_t len, unsigned char *buf) const {
    if (!mem)
      return read_bytes_at(fd, size, off, len, buf);
    if (off < 0 || off + static_cast<long long>(len) > size)
      return false;
    if (len > 0)
      memcpy(buf, mem + off, len);
    return true;
  }
};

// The page at off, whole and checked by its CRC, into *page; false when
// the bytes there are not one.
bool read_page(const Reader &r, long long off,
               std::vector<unsigned char> *page) {
  unsigned char h[HEADER + 255];
  if (!r.at(off, HEADER, h) || memcmp(h, "OggS", 4) != 0 || h[4] != 0 ||
      (h[5] & ~7) != 0 || !r.at(off + HEADER, h[26], h + HEADER))
    return false;
  size_t len = HEADER + h[26];
  for (int i = 0; i < h[26]; i++)
    len += h[HEADER + i];
  page->resize(len);
  if (!r.at(off, len, page->data()))
    return false;
  uint32_t crc = le32(page->data() + 22);
  memset(page->data() + 22, 0, 4);
  return ogg_crc(page->data(), len) == crc;
}

// The granule position of the last page of stream serial that completes
// a packet, looked for from the end back; false when none is found.
bool last_granule(const Reader &r, uint32_t serial, uint64_t *granule) {
  const long long CHUNK = 16384;
  std::vector<unsigned char> buf, page;
  long long floor = std::max(0LL, r.size - SEARCH - MAX_PAGE);
  for (long long end = r.size; end > floor;) {
    long long from = std::max(floor, end - CHUNK);
    // Three bytes past the chunk, so that a capture pattern across its
    // end is seen whole.
    long long stop = std::min(r.size, end + 3);
    buf.resize(static_cast<size_t>(stop - from));
    if (!r.at(from, buf.size(), buf.data()))
      return false;
    for (long long at = end - 1; at >= from; at--) {
      const unsigned char *p = &buf[static_cast<size_t>(at - from)];
      if (at + 4 > stop || memcmp(p, "OggS", 4) != 0 ||
          !read_page(r, at, &page) || le32(page.data() + 14) != serial)
        continue;
      uint64_t g = le64(page.data() + 6);
      if (g == ~0ULL)
        continue;  // no packet ends on it
      *granule = g;
      return true;
    }
    end = from;
  }
  return false;
}

// The length of the stream that begins the bytes r reads; see ogg_length.
bool length_of(const Reader &r, long *ms) {
  // The first page: the start of a stream, its first packet the
  // identification header.
  std::vector<unsigned char> page;
  if (!read_page(r, 0, &page) || (page[5] & 2) == 0 || page[26] == 0)
    return false;
  const unsigned char *id = page.data() + HEADER + page[26];
  size_t id_len = page[HEADER];
  uint32_t serial = le32(page.data() + 14);
  uint64_t skip = 0, rate = 0;
  if (id_len >= 19 && memcmp(id, "OpusHead", 8) == 0 && id[8] < 16) {
    skip = id[10] | id[11] << 8;
    rate = 48000;  // whatever rate the input had
  } else if (id_len >= 30 && memcmp(id, "\x01vorbis", 7) == 0 &&
             le32(id + 7) == 0) {
    rate = le32(id + 12);
  }
  uint64_t granule = 0;
  if (rate == 0 || !last_granule(r, serial, &granule) || granule <= skip ||
      granule >= 1ULL << 48)
    return false;
  uint64_t samples = granule - skip;
  *ms = static_cast<long>((samples * 1000 + rate / 2) / rate);
  return true;
}

}  // namespace

bool ogg_length(const std::string &path, long *ms) {
  Reader r;
  r.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (r.fd < 0 || fstat(r.fd, &st) != 0 || !S_ISREG(st.st_mode))
    return false;
  r.size = st.st_size;
  return length_of(r, ms);
}

bool ogg_length_of_bytes(const unsigned char *data, size_t size, long *ms) {
  Reader r;
  r.mem = data;
  r.size = static_cast<long long>(size);
  return length_of(r, ms);
}
