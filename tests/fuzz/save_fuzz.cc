// The save-file loader: whatever it reads, the tables stay within their
// limits, and what it leaves behind saves to a file that loads back to the
// same save, byte for byte.
#include <cstdint>
#include <cstring>
#include <string>

#include "console.h"
#include "define.h"
#include "dump_con.h"
#include "fields.h"
#include "fuzz.h"
#include "side_length.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // The question after a catalogue mismatch reads an empty keyboard.
  if (freopen("/dev/null", "r", stdin) == nullptr ||
      freopen("/dev/null", "w", stdout) == nullptr)
    abort();
  return 0;
}

// The catalogue the save files are checked against.
static void open_catalogue() {
  init();
  set_text(&mast_name, "cat.mst");
  tot_dat = 3;
  tot_albums = 30;
}

static void check_tables() {
  MUST(tkeep >= 0 && tkeep <= MAXKEEP);
  MUST(tcuts >= 0 && tcuts <= MAXCUTS);
  MUST(tapeside >= 0 && tapeside < MAXSIDES);
  for (int i = 0; i < tkeep; i++)
    MUST(keep[i].ka_beg >= 0 && keep[i].ka_beg <= keep[i].ka_end &&
         keep[i].ka_end <= tcuts);
  for (const struct tapestat &ts : tapes) {
    MUST(ts.ts_num >= 0 && ts.ts_num <= MAXTAPECUTS);
    // Only numbers a session makes: a place of the keep list, and a cut
    // number "A" takes (1 to 32767, held from 0).
    for (int i = 0; i < ts.ts_num; i++)
      MUST(ts.ts_tape[i].tape_rec >= 0 && ts.ts_tape[i].tape_rec < MAXKEEP &&
           ts.ts_tape[i].tape_cut >= 0 && ts.ts_tape[i].tape_cut < INT16_MAX);
  }
  MUST(tapegap >= 0 && tapegap <= MAXGAP);
  MUST(tapeleader >= 0 && tapeleader <= MAXLEADER);
}

// A text the format cannot hold (the save warns about it).
static bool unsavable(const char *text) {
  return text != nullptr &&
         (strchr(text, '|') != nullptr || text[strspn(text, " \t\v\f")] == '*');
}

static bool all_savable() {
  for (int i = 0; i < tkeep; i++) {
    if (unsavable(keep[i].ka_name) || unsavable(keep[i].ka_art))
      return false;
    for (int c = keep[i].ka_beg; c < keep[i].ka_end; c++)
      if (unsavable(cuts[c].cut_name) || unsavable(cuts[c].cut_art))
        return false;
  }
  for (const struct tapestat &ts : tapes) {
    if (unsavable(ts.ts_name) || unsavable(ts.ts_art))
      return false;
    for (int i = 0; i < ts.ts_num; i++)
      if (unsavable(ts.ts_tape[i].t_cname) || unsavable(ts.ts_tape[i].t_cart))
        return false;
  }
  return true;
}

static std::string saved() {
  char *buf = nullptr;
  size_t len = 0;
  FILE *fp = open_memstream(&buf, &len);
  write_config(fp);
  fclose(fp);
  std::string s(buf, len);
  free(buf);
  return s;
}

static void load(const std::string &text) {
  FILE *fp = memory_stream(reinterpret_cast<const uint8_t *>(text.data()), text.size());
  load_from(fp);
  fclose(fp);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  open_catalogue();
  catch_fatal();
  try {
    load(std::string(reinterpret_cast<const char *>(data), size));
    check_tables();
    bool savable = all_savable();
    std::string first = saved();
    open_catalogue();
    load(first);
    check_tables();
    if (savable)
      MUST(saved() == first);
  } catch (const FatalEnd &) {
    MUST(false);  // nothing in a load ends the program
  }
  init();
  set_text(&mast_name, nullptr);
  return 0;
}
