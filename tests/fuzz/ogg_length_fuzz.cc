// The Ogg Opus and Vorbis length reader, on files no encoder wrote: it
// never reads outside the file, and a length it gives is not negative
// (the tag reader refuses one the record cannot hold).
#include <cstdint>

#include "fuzz.h"
#include "ogg_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  MemoryFile file(data, size);
  long ms = -1;
  if (ogg_length(file.path, &ms))
    MUST(ms >= 0);
  return 0;
}
