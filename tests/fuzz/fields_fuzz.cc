// The field splitter with the line clean-up: fields stay inside the line,
// their number within what was asked, and no separator survives inside a
// field that another field follows.
#include <cstring>

#include "define.h"
#include "fields.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  int maxflds = 1 + data[0] % 6;
  int skip = data[1] & 1;
  char delim = (data[1] & 2) ? '~' : '|';
  std::string text = text_of(data + 2, size - 2);
  char buf[LINELEN];
  snprintf(buf, sizeof buf, "%s", text.c_str());
  char *line = clean_up(buf);
  MUST(line >= buf && line <= buf + strlen(buf));
  MUST(strpbrk(buf, "\n\r\x1a") == nullptr);
  char *flds[7];
  size_t len = strlen(line);
  int n = split_flds(line, flds, delim, skip, maxflds);
  MUST(n >= 0 && n <= maxflds + 1);
  MUST(len == 0 ? n == 0 : n >= 1);
  for (int i = 0; i < n; i++) {
    MUST(flds[i] >= line && flds[i] <= line + len);
    if (i + 1 < n)
      MUST(strchr(flds[i], delim) == nullptr);
  }
  return 0;
}
