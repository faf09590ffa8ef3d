// The importer's own readers of a Vorbis comment block and of an M4A's
// iTunSMPB value, on bytes no tagger wrote.  The first byte chooses: a
// comment block gives names without "=" or small letters and values of
// valid UTF-8; an iTunSMPB value (after three bytes of rate) gives a
// length of no more samples than it may count, at that rate.
#include <cstdint>
#include <string>

#include "decode.h"
#include "fuzz.h"
#include "raw_tags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
  if (data[0] & 1) {
    RawComments raw;
    latin1_entries(bytes, &raw);
    for (const auto &entry : raw) {
      MUST(entry.first.find('=') == std::string::npos);
      for (char c : entry.first)
        MUST(!(c >= 'a' && c <= 'z'));
      for (const std::string &v : entry.second)
        MUST(valid_utf8(v.data(), v.size()));
    }
    return 0;
  }
  if (bytes.size() < 3)
    return 0;
  int rate = (static_cast<unsigned char>(bytes[0]) << 16 |
              static_cast<unsigned char>(bytes[1]) << 8 |
              static_cast<unsigned char>(bytes[2])) -
             1000;
  long ms = smpb_length(bytes.substr(3), rate);
  MUST(ms >= 0);
  MUST(ms == 0 || rate > 0);
  MUST(ms == 0 || static_cast<double>(ms) <= 1099511627776.0 * 1000 / rate + 1);
  return 0;
}
