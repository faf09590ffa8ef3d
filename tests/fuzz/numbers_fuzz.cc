// The bounded number reader: a number it accepts lies within its bounds
// and is the number the text spells; a refusal says one of three reasons.
// The leading-number reader takes what strtol takes, held at the ends of
// long when it is out of range.
#include <cerrno>
#include <cstring>

#include "fuzz.h"
#include "numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 4)
    return 0;
  long lo = static_cast<int16_t>(data[0] << 8 | data[1]);
  long hi = static_cast<int16_t>(data[2] << 8 | data[3]);
  std::string text = text_of(data + 4, size - 4);
  long v = 12345678;
  const char *why = "unset";
  if (read_num(text.c_str(), lo, hi, &v, &why)) {
    MUST(why == nullptr);
    MUST(v >= lo && v <= hi);
    errno = 0;
    MUST(strtol(text.c_str(), nullptr, 10) == v && errno == 0);
  } else {
    MUST(v == 12345678);
    MUST(strcmp(why, "invalid") == 0 || strcmp(why, "too small") == 0 ||
         strcmp(why, "too large") == 0);
  }
  int16_t v16 = 7;
  if (read_num16(text.c_str(), INT16_MIN, INT16_MAX, &v16))
    MUST(strtol(text.c_str(), nullptr, 10) == v16);
  MUST(read_lead_num(text.c_str()) == strtol(text.c_str(), nullptr, 10));
  return 0;
}
