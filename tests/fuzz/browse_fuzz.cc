// The browser's reader of the title key file: it never stores an album
// number outside its table, and every position it stores comes from a
// line of the file for that data file.
#include "browse.h"
#include "define.h"
#include "fuzz.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (freopen("/dev/null", "w", stdout) == nullptr)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  int16_t num = data[0] % 4;
  FILE *fp = memory_stream(data + 1, size - 1);
  // Guards on both sides of the table catch a store outside it.
  static int32_t table[MAXNDX + 2];
  table[0] = table[MAXNDX + 1] = 77;
  int over = 0;
  int last = load_ndx(table + 1, num, fp, &over);
  MUST(table[0] == 77 && table[MAXNDX + 1] == 77);
  MUST(over >= 0);
  MUST(last >= 0);
  for (int i = 1; i <= MAXNDX; i++)
    MUST(table[i] == NO_LOC || table[i] >= 0);
  fclose(fp);
  return 0;
}
