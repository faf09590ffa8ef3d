// The importer's own reader of ID3v2 text frames, on tags no tagger
// wrote: it never reads outside the tag, and what it gives is a text
// frame's ID with values of valid UTF-8 and no NUL, as catalogue lines
// need them.
#include <cstdint>
#include <string>

#include "decode.h"
#include "fuzz.h"
#include "raw_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string tag(reinterpret_cast<const char *>(data), size);
  for (const auto &frame : latin1_frames(tag)) {
    MUST(frame.first.size() == 4 && frame.first[0] == 'T' &&
         frame.first != "TXXX");
    MUST(!frame.second.empty());
    for (const std::string &v : frame.second)
      MUST(!v.empty() && valid_utf8(v.data(), v.size()) &&
           v.find('\0') == std::string::npos);
  }
  return 0;
}
