// Opening a catalogue from its master file, and the pool of open data
// files: at most max_open of them are open at once, and the least
// recently used one is closed to make room for another.
#include "open_mast.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "console.h"
#include "define.h"
#include "fields.h"

// The catalogue's folder: the master path up to and including its last
// slash or backslash.  A separator that is the path's first character (a
// master file in the root folder) gives an empty folder.
static std::string master_dir(const char *mname) {
  size_t len = strlen(mname);
  size_t i = len;
  while (i > 1) {
    i--;
    if (mname[i] == '/' || mname[i] == '\\')
      return std::string(mname, i + 1);
  }
  return std::string();
}

// A copy of mname with everything from its last full stop replaced by
// suffix.  The caller has made sure there is a full stop.
static std::string key_name(const char *mname, const char *suffix) {
  const char *dot = strrchr(mname, '.');
  return std::string(mname, static_cast<size_t>(dot - mname)) + suffix;
}

// Opens a sorted key file (the artist file when artist is set, else the
// title file) and reads the album count from its header line.  Ends the
// program when the file cannot be opened (1), when the header does not
// have four fields (3), or when its count does not fit the 16-bit album
// total (3).
static FILE *open_keys(const std::string &name, bool artist, int16_t *count) {
  FILE *fp = fopen(name.c_str(), "r");
  if (fp == nullptr) {
    if (artist)
      eprintf("Unable to open Artist key file %s\n", name.c_str());
    else
      eprintf("Unable to open Title key file %s\n", name.c_str());
    sys_error(Prog);
    fatal_exit(1);
  }
  char buf[LINELEN];
  char *flds[5];
  int n = 0;
  if (fgets(buf, sizeof buf, fp) != nullptr)
    n = split_flds(buf, flds, '|', 0, 4);
  if (n != 4) {
    if (artist)
      eprintf("Artist key file contains %d fields instead of %d\n", n, 4);
    else
      eprintf("Title key file contains %d fields instead of %d\n", n, 4);
    fclose(fp);
    fatal_exit(3);
  }
  errno = 0;
  long value = strtol(flds[2], nullptr, 10);
  if (errno == ERANGE || value < 0 || value > INT16_MAX) {
    eprintf("%s key file claims %ld albums; a catalogue holds 0 to %d\n",
            artist ? "Artist" : "Title", value, INT16_MAX);
    fclose(fp);
    fatal_exit(3);
  }
  *count = static_cast<int16_t>(value);
  return fp;
}

void open_mast(const char *mast_name) {
  if (strchr(mast_name, '.') == nullptr) {
    eprintf("%s: Master file must end in .mst\n", Prog);
    return;
  }
  FILE *mfp = fopen(mast_name, "r");
  if (mfp == nullptr) {
    eprintf("Can't open master file %s\n", mast_name);
    sys_error(Prog);
    return;
  }
  std::string dirname = master_dir(mast_name);

  tot_dat = 0;
  time_t dat_time = 0;
  char buf[LINELEN];
  while (fgets(buf, sizeof buf, mfp) != nullptr) {
    clean_up(buf);  // the buffer keeps its leading blanks
    if (buf[0] == '\0')
      continue;
    if (tot_dat >= MAXDATA) {
      eprintf("%s: More than %d index files in %s\n", Prog, MAXDATA,
              mast_name);
      fclose(mfp);
      fatal_exit(1);
    }
    char *flds[3];
    int n = split_flds(buf, flds, '|', 0, 2);
    if (n != 2) {
      eprintf("%s: %d fields in master record %d instead of %d\n", Prog, n,
              tot_dat, 2);
      continue;
    }
    std::string path = dirname + flds[0];
    struct data_file &df = datafile[tot_dat];
    // A catalogue opened again without init still holds the old names.
    free_up(df.df_fname);
    df.df_fname = getcore(path.c_str());
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      eprintf("Data file %s not found.\n", path.c_str());
      fclose(mfp);
      fatal_exit(1);
    }
    if (st.st_mtime > dat_time)
      dat_time = st.st_mtime;
    tot_dat++;
  }
  fclose(mfp);

  std::string art_name = key_name(mast_name, ".sar");
  std::string tit_name = key_name(mast_name, ".sti");
  struct stat st;
  if (stat(art_name.c_str(), &st) != 0) {
    eprintf("Artist file (%s) not found.\n", art_name.c_str());
    fatal_exit(1);
  }
  time_t key_time = st.st_mtime;
  if (stat(tit_name.c_str(), &st) != 0) {
    eprintf("Title file (%s) not found.\n", tit_name.c_str());
    fatal_exit(1);
  }
  if (st.st_mtime > key_time)
    key_time = st.st_mtime;
  if (dat_time > key_time)
    rebuild_keys(mast_name);

  int16_t tot_art = 0;
  int16_t tot_tit = 0;
  art_file = open_keys(art_name, true, &tot_art);
  printf("%d Albums in database\n", tot_art);
  tit_file = open_keys(tit_name, false, &tot_tit);
  if (tot_tit != tot_art) {
    eprintf("Title key file claims %d albums instead of %d\n", tot_tit,
            tot_art);
    fatal_exit(3);
  }
  tot_albums = tot_art;

  for (int16_t i = 0; i < max_open && i < tot_dat; i++) {
    datafile[i].df_fp = fopen(datafile[i].df_fname, "r");
    if (datafile[i].df_fp == nullptr) {
      eprintf("Unable to open data file %s.\n", datafile[i].df_fname);
      fatal_exit(2);
    }
    datafile[i].df_time = static_cast<int32_t>(time(nullptr));
  }
  printf("%d Data Files in database\n", tot_dat);
  if (max_open > tot_dat)
    max_open = tot_dat;
  else
    printf("%d data files open at one time.\n", max_open);
}

void rebuild_keys(const char *mname) {
  eprintf("Index files out of date for mast file %s!\n", mname);
  eprintf("Run mkindex to rebuild keys.\n");
  fatal_exit(1);
}

void open_dat(int16_t fnum) {
  // Key files made from another master file can name a file that this
  // catalogue does not have.
  if (fnum < 0 || fnum >= tot_dat) {
    eprintf("Can't open data file number %d: the catalogue has %d data "
            "files.\n", fnum, tot_dat);
    fatal_exit(2);
  }
  struct data_file &df = datafile[fnum];
  if (df.df_fp == nullptr) {
    age_dat();
    df.df_fp = fopen(df.df_fname, "r");
    if (df.df_fp == nullptr) {
      sys_error("open_dat");
      eprintf("Can't open data file %s.\n", df.df_fname);
      fatal_exit(2);
    }
  }
  df.df_time = static_cast<int32_t>(time(nullptr));
}

void close_dat(int16_t fnum) {
  if (fnum < 0 || fnum >= MAXDATA)
    return;
  struct data_file &df = datafile[fnum];
  if (df.df_fp != nullptr)
    fclose(df.df_fp);
  df.df_fp = nullptr;
  df.df_time = 0;
}

void age_dat() {
  int oldest = -1;
  for (int i = 0; i < tot_dat; i++) {
    if (datafile[i].df_fp == nullptr)
      continue;
    if (oldest < 0 || datafile[i].df_time < datafile[oldest].df_time)
      oldest = i;
  }
  if (oldest < 0) {
    eprintf("age_dat: No data files to close!\n");
    fatal_exit(2);
  }
  close_dat(static_cast<int16_t>(oldest));
}

void close_catalogue() {
  for (int i = 0; i < MAXDATA; i++)
    close_dat(static_cast<int16_t>(i));
  if (art_file != nullptr)
    fclose(art_file);
  if (tit_file != nullptr)
    fclose(tit_file);
  art_file = nullptr;
  tit_file = nullptr;
}
