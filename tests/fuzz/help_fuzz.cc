// The help viewer over any help file: it shows a subject or reports it
// missing, and never reads past the file or blocks (the keyboard is at
// its end).
#include <cstring>

#include "console.h"
#include "fuzz.h"
#include "help.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Pauses read an empty keyboard; output goes nowhere.
  if (freopen("/dev/null", "r", stdin) == nullptr ||
      freopen("/dev/null", "w", stdout) == nullptr)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  size_t slen = data[0] % 12;
  if (size < 1 + slen)
    return 0;
  std::string subject = text_of(data + 1, slen);
  help_use(memory_stream(data + 1 + slen, size - 1 - slen));
  help(subject.c_str());
  help(subject.c_str());  // the file is read again from its start
  help_close();
  return 0;
}
