// The MP4 edit-list reader, on files no muxer wrote: it never reads
// outside the file, and a length it gives is one the catalogue's record
// holds.
#include <cstdint>

#include "fuzz.h"
#include "mp4_edits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  MemoryFile file(data, size);
  long ms = -1;
  if (mp4_edit_length(file.path, &ms))
    MUST(ms >= 0 && ms <= 2147483647L);
  return 0;
}
