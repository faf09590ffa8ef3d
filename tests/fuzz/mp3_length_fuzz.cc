// The MP3 length reader, on files no encoder wrote (the first byte, odd,
// asks for every frame header to be read).  A length is positive; when
// every frame is counted it is no longer than the frames the file's bytes
// can hold (the shortest frames last about a millisecond a byte); a
// failure says why.
#include <cstdint>
#include <string>

#include "fuzz.h"
#include "mp3_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool started = (mp3_length_init(), true);
  (void)started;
  if (size < 1)
    return 0;
  bool scan = data[0] & 1;
  MemoryFile file(data + 1, size - 1);
  long ms = -1;
  std::string why;
  if (mp3_length(file.path, scan, &ms, &why)) {
    MUST(ms > 0);
    if (scan)
      MUST(ms <= 4 * static_cast<long>(size) + 1000);
  } else {
    MUST(!why.empty());
  }
  return 0;
}
