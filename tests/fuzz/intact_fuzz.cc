// The truncation checks of FLAC, WAV and AIFF files, and the reading of
// bytes at an offset under them, on files no encoder wrote.  A file cut
// short holds less than it promises and promises a length that fits;
// the first byte, odd, instead tries reads at offsets from the input and
// each succeeds exactly when its bytes are inside the file.
#include <cstdint>
#include <string>

#include "file_bytes.h"
#include "fuzz.h"
#include "intact.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  MemoryFile file(data + 1, size - 1);
  if (data[0] & 1) {
    long long bytes = static_cast<long long>(size - 1);
    unsigned char buf[64];
    for (size_t i = 1; i + 2 < size && i < 32; i += 3) {
      long long off = static_cast<long long>(data[i]) * 256 + data[i + 1] - 512;
      size_t len = data[i + 2] % sizeof buf;
      bool read = read_bytes_at(file.fd, bytes, off, len, buf);
      MUST(read == (off >= 0 && off + static_cast<long long>(len) <= bytes));
    }
    return 0;
  }
  long has_ms = -1, of_ms = -1;
  if (check_intact(file.path, &has_ms, &of_ms) == Intact::CUT_SHORT) {
    MUST(of_ms > 0 && of_ms <= 2147483647L);
    MUST(has_ms >= 0 && has_ms <= of_ms);
  }
  return 0;
}
