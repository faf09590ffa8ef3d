// The Ogg length reader, on files no encoder wrote: every page the input
// holds gets its CRC made right first, so the reader looks past the check.
// A length it finds is never negative and never more than the largest
// granule position of the stream's pages gives at the rate its first page
// names; it finds none for a stream that is neither Opus nor Vorbis; and
// the same bytes read from a file give the same answer.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz.h"
#include "ogg_length.h"

static uint32_t le32(const uint8_t *p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

static uint64_t le64(const uint8_t *p) {
  return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32;
}

// Ogg's page CRC, bit by bit: slow, but a different hand from the reader's.
static uint32_t crc(const uint8_t *p, size_t n) {
  uint32_t c = 0;
  for (size_t i = 0; i < n; i++) {
    c ^= static_cast<uint32_t>(p[i]) << 24;
    for (int b = 0; b < 8; b++)
      c = c & 0x80000000u ? c << 1 ^ 0x04C11DB7u : c << 1;
  }
  return c;
}

// The size of the page at at, or 0 when its header or body runs past the end.
static size_t page_size(const std::vector<uint8_t> &d, size_t at) {
  if (at + 27 > d.size() || at + 27 + d[at + 26] > d.size())
    return 0;
  size_t len = 27 + d[at + 26];
  for (int i = 0; i < d[at + 26]; i++)
    len += d[at + 27 + i];
  return at + len <= d.size() ? len : 0;
}

// Gives every whole page its right CRC, the last first: a page may lie
// within the body of one before it.
static void mend_crcs(std::vector<uint8_t> *d) {
  for (size_t at = d->size(); at-- > 0;) {
    size_t len = page_size(*d, at);
    if (len == 0 || memcmp(d->data() + at, "OggS", 4) != 0)
      continue;
    memset(d->data() + at + 22, 0, 4);
    uint32_t c = crc(d->data() + at, len);
    for (int i = 0; i < 4; i++)
      (*d)[at + 22 + i] = static_cast<uint8_t>(c >> 8 * i);
  }
}

// The input written to a file of its own, the same one every run.
static bool as_file(const std::vector<uint8_t> &d, std::string *path) {
  static std::string name;
  static int fd = -1;
  if (fd < 0) {
    char tmpl[] = "/tmp/ogg_length_fuzz.XXXXXX";
    fd = mkstemp(tmpl);
    if (fd < 0)
      return false;
    name = tmpl;
  }
  if (ftruncate(fd, 0) != 0)
    return false;
  size_t done = 0;
  while (done < d.size()) {
    ssize_t n = pwrite(fd, d.data() + done, d.size() - done,
                       static_cast<off_t>(done));
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  *path = name;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<uint8_t> d(data, data + size);
  mend_crcs(&d);
  long ms = -1;
  bool found = ogg_length_of_bytes(d.data(), d.size(), &ms);

  std::string path;
  if (as_file(d, &path)) {
    long from_file = -1;
    MUST(ogg_length(path, &from_file) == found);
    MUST(!found || from_file == ms);
  }
  if (!found)
    return 0;

  // What the first page says: its stream, and the rate and pre-skip of
  // the identification header that begins its body.
  size_t first = page_size(d, 0);
  MUST(first > 0 && memcmp(d.data(), "OggS", 4) == 0 && d[26] > 0);
  const uint8_t *id = d.data() + 27 + d[26];
  uint32_t serial = le32(d.data() + 14);
  uint64_t rate = 0, skip = 0;
  if (memcmp(id, "OpusHead", 8) == 0) {
    rate = 48000;
    skip = id[10] | id[11] << 8;
  } else {
    MUST(memcmp(id, "\x01vorbis", 7) == 0);
    rate = le32(id + 12);
  }
  MUST(rate > 0);

  // The largest granule position of a page of that stream, or the
  // largest the reader takes when one is larger.
  uint64_t most = 0;
  for (size_t at = 0; at + 27 <= d.size(); at++)
    if (memcmp(d.data() + at, "OggS", 4) == 0 &&
        le32(d.data() + at + 14) == serial && le64(d.data() + at + 6) != ~0ULL)
      most = std::max(most, le64(d.data() + at + 6));
  most = std::min<uint64_t>(most, (1ULL << 48) - 1);
  MUST(most > skip);
  MUST(ms >= 0);
  MUST(static_cast<uint64_t>(ms) <= ((most - skip) * 1000 + rate / 2) / rate);
  return 0;
}
