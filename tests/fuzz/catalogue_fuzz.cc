// Opening a catalogue from a master file and two sorted key files held in
// memory (separated by NUL bytes in the input), then a key search in it.
// The data files the master names are looked for in a scratch folder that
// holds d0.dat to d2.dat.  Checks the pool and the tables afterwards.
#include <cstring>
#include <string>
#include <unistd.h>

#include "define.h"
#include "find_key.h"
#include "fuzz.h"
#include "open_mast.h"

static std::string folder;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char tmpl[] = "/tmp/catalogue_fuzz.XXXXXX";
  if (mkdtemp(tmpl) == nullptr)
    abort();
  folder = tmpl;
  for (int i = 0; i < 3; i++) {
    std::string name = folder + "/d" + std::to_string(i) + ".dat";
    FILE *fp = fopen(name.c_str(), "w");
    if (fp == nullptr)
      abort();
    fprintf(fp, "Artist %d|Title %d|cd|1990|x\n Cut|3:00\nNext|Album|a|b|c\n", i, i);
    fclose(fp);
  }
  if (freopen("/dev/null", "w", stdout) == nullptr)
    abort();
  return 0;
}

static void check_tables() {
  MUST(tot_dat >= 0 && tot_dat <= MAXDATA);
  int open = 0;
  for (int i = 0; i < MAXDATA; i++) {
    MUST((datafile[i].df_fp == nullptr) == (datafile[i].df_time == 0));
    if (datafile[i].df_fp != nullptr) {
      MUST(i < tot_dat);
      open++;
    }
  }
  MUST(open <= max_open);
  if (tot_dat > 0)
    MUST(max_open >= 1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string in(reinterpret_cast<const char *>(data), size);
  size_t a = in.find('\0');
  size_t b = a == std::string::npos ? a : in.find('\0', a + 1);
  if (b == std::string::npos)
    return 0;
  std::string master = in.substr(0, a);
  std::string sar = in.substr(a + 1, b - a - 1);
  std::string sti = in.substr(b + 1);
  std::string mast_name = folder + "/cat.mst";

  init();
  catch_fatal();
  try {
    read_master(memory_stream(reinterpret_cast<const uint8_t *>(master.data()), master.size()),
                mast_name.c_str());
    check_tables();
    int16_t art = read_key_header(
        memory_stream(reinterpret_cast<const uint8_t *>(sar.data()), sar.size()), true);
    int16_t tit = read_key_header(
        memory_stream(reinterpret_cast<const uint8_t *>(sti.data()), sti.size()), false);
    MUST(art >= 0 && tit >= 0);
    if (art == tit) {
      tot_albums = art;
      open_pool();
      check_tables();
      // A search for the key the artist file's second line begins with,
      // and a visit to every hit, as listing the hits does.
      std::string key = sar.substr(sar.find('\n') == std::string::npos ? 0 : sar.find('\n') + 1, 4);
      struct key_match hits[20];
      int n = find_key(art_file, key.c_str(), hits, 20);
      MUST(n >= 0 && n <= 20);
      for (int i = 0; i < n; i++) {
        FILE *fp = album_at(hits[i].km_file, hits[i].km_loc);
        if (fp != nullptr) {
          char buf[LINELEN];
          (void)!fgets(buf, sizeof buf, fp);
        }
        check_tables();
      }
    }
  } catch (const FatalEnd &end) {
    MUST(end.status >= 1 && end.status <= 3);
  }
  close_catalogue();
  init();
  return 0;
}
