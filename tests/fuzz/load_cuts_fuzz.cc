// Loading an album's cuts: the pool never passes its size, every cut
// loaded has a name and a time of whole minutes and seconds below 60, and
// the result is the new end of the pool.
#include "define.h"
#include "fuzz.h"
#include "load_cuts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 2)
    return 0;
  init();
  tcuts = static_cast<int16_t>((data[0] << 8 | data[1]) % (MAXCUTS + 1));
  int16_t before = tcuts;
  FILE *fp = memory_stream(data + 2, size - 2);
  catch_fatal();
  try {
    int16_t end = load_cuts(fp);
    MUST(end == tcuts);
    MUST(tcuts >= before && tcuts <= MAXCUTS);
    for (int i = before; i < tcuts; i++) {
      MUST(cuts[i].cut_name != nullptr);
      MUST(cuts[i].cut_min >= 0 && cuts[i].cut_sec >= 0 && cuts[i].cut_sec < 60);
    }
  } catch (const FatalEnd &) {
    MUST(false);  // only running out of memory ends the load
  }
  fclose(fp);
  init();
  return 0;
}
