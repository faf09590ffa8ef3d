// Times and number lists: results in their documented ranges, and a time
// shown by str_time reads back as the same time.
#include <cstring>

#include "define.h"
#include "fuzz.h"
#include "times.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  int maxnum = 1 + data[0] % 30;
  std::string text = text_of(data + 1, size - 1);
  if (text.size() >= LINELEN)
    text.resize(LINELEN - 1);

  std::string t = text;
  int16_t sec = parse_time(&t[0]);
  MUST(sec >= -3);
  if (sec >= 0) {
    char shown[32];
    snprintf(shown, sizeof shown, "%s", str_time(sec));
    MUST(parse_time(shown) == sec);
  }

  int16_t num1[30], num2[30];
  int n = parse_nums(text.c_str(), num1, num2, maxnum);
  MUST(n >= -1 && n <= maxnum);
  for (int i = 0; i < n; i++)
    MUST(num1[i] >= 0 && num2[i] >= 0);
  return 0;
}
