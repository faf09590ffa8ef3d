// Opening a catalogue from its master file, and the pool of open data
// files: at most max_open of them are open at once, and the least
// recently used one is closed to make room for another.
#include "open_mast.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "find_key.h"
#include "installed.h"
#include "master_line.h"
#include "numbers.h"
#include "open_in.h"
#include "word_search.h"

FILE *cut_file = nullptr;

// The start of mname's extension: its last full stop, when that stands in
// the last path component (mkindex forms the key-file names the same way);
// null when the last component has no full stop.
static const char *extension(const char *mname) {
  const char *dot = nullptr;
  for (const char *p = mname; *p != '\0'; p++) {
    if (*p == '.')
      dot = p;
    else if (*p == '/' || *p == '\\')
      dot = nullptr;
  }
  return dot;
}

std::string key_file(const char *mname, const char *suffix) {
  const char *dot = extension(mname);
  if (dot == nullptr)
    return std::string();
  return std::string(mname, static_cast<size_t>(dot - mname)) + suffix;
}

// Opens a sorted key file (the artist file when artist is set, else the
// title file); ends the program (status 1) when it cannot be opened.
static FILE *open_keys(const std::string &name, bool artist) {
  FILE *fp = open_in(name.c_str());
  if (fp == nullptr)
    fatal_sys(1, "Unable to open %s key file %s\n", artist ? "Artist" : "Title",
              name.c_str());
  return fp;
}

int16_t read_key_header(FILE *fp, bool artist) {
  const char *which = artist ? "Artist" : "Title";
  // From here the file is the catalogue's, so a fatal end closes it.
  if (artist)
    art_file = fp;
  else
    tit_file = fp;
  hold_key_file(fp);
  char buf[LINELEN];
  char *flds[5];
  int n = 0;
  if (fgets(buf, sizeof buf, fp) != nullptr)
    n = split_flds(buf, flds, '|', 0, 4);
  if (n != 4)
    fatal(3, "%s key file contains %d fields instead of %d\n", which, n, 4);
  long value;
  if (!read_num(flds[2], 0, INT16_MAX, &value))
    fatal(3, "%s key file claims %s albums; a catalogue holds 0 to %d\n",
          which, flds[2], INT16_MAX);
  return static_cast<int16_t>(value);
}

time_t read_master(FILE *mfp, const char *mast_name) {
  // The lines are read as mkindex reads them, so that the numbers in the
  // key files name the same data files here.
  std::string base = master_base(mast_name);
  std::string dirname = master_folder(base);
  tot_dat = 0;
  time_t dat_time = 0;
  char buf[LINELEN];
  while (fgets(buf, sizeof buf, mfp) != nullptr) {
    struct master_line ml;
    master_kind kind = read_master_line(buf, dirname, &ml);
    if (kind == MASTER_EMPTY)
      continue;
    if (kind != MASTER_DATA) {
      report_master_line(kind, ml, base);
      continue;
    }
    if (tot_dat >= MAXDATA) {
      fclose(mfp);
      fatal(1, "%s: More than %d index files in %s\n", Prog, MAXDATA,
            mast_name);
    }
    std::string path = dat_path(ml.path);
    struct data_file &df = datafile[tot_dat];
    // A catalogue opened again without init still holds the old names.
    set_text(&df.df_fname, path.c_str());
    struct stat st;
    if (!stat_regular(path.c_str(), &st)) {
      fclose(mfp);
      fatal(1, "Data file %s not found.\n", path.c_str());
    }
    if (st.st_mtime > dat_time)
      dat_time = st.st_mtime;
    tot_dat++;
  }
  fclose(mfp);
  return dat_time;
}

void open_pool() {
  for (int16_t i = 0; i < max_open && i < tot_dat; i++) {
    datafile[i].df_fp = open_in(datafile[i].df_fname);
    if (datafile[i].df_fp == nullptr)
      fatal(2, "Unable to open data file %s.\n", datafile[i].df_fname);
    datafile[i].df_time = static_cast<int32_t>(time(nullptr));
  }
  printf("%d Data Files in database\n", tot_dat);
  // A catalogue without data files leaves the pool as it is: a pool of
  // none would end the program at the next catalogue's first search.
  if (max_open > tot_dat) {
    if (tot_dat > 0)
      max_open = tot_dat;
  } else {
    printf("%d data files open at one time.\n", max_open);
  }
}

void open_mast(const char *mast_name) {
  if (extension(mast_name) == nullptr) {
    eprintf("%s: Master file must end in .mst\n", Prog);
    return;
  }
  FILE *mfp = open_in(mast_name);
  if (mfp == nullptr) {
    eprintf("Can't open master file %s\n", mast_name);
    sys_error(Prog);
    return;
  }
  time_t dat_time = read_master(mfp, mast_name);

  std::string art_name = key_file(mast_name, ".sar");
  std::string tit_name = key_file(mast_name, ".sti");
  struct stat st;
  if (!stat_regular(art_name.c_str(), &st))
    fatal(1, "Artist file (%s) not found.\n", art_name.c_str());
  time_t key_time = st.st_mtime;
  if (!stat_regular(tit_name.c_str(), &st))
    fatal(1, "Title file (%s) not found.\n", tit_name.c_str());
  if (st.st_mtime > key_time)
    key_time = st.st_mtime;
  if (dat_time > key_time)
    rebuild_keys(mast_name);

  int16_t tot_art = read_key_header(open_keys(art_name, true), true);
  printf("%d Albums in database\n", tot_art);
  int16_t tot_tit = read_key_header(open_keys(tit_name, false), false);
  if (tot_tit != tot_art)
    fatal(3, "Title key file claims %d albums instead of %d\n", tot_tit,
          tot_art);
  tot_albums = tot_art;
  open_pool();
}

// mkindex alone leaves the sorted key files as old as they were, so the
// command that also sorts them is named too.
void rebuild_keys(const char *mname) {
  fatal(1, "Index files out of date for mast file %s!\n"
        "Run mkindex to rebuild keys.\n"
        "mkindex alone is not enough: run %s %s, which runs mkindex and "
        "sorts the keys.\n", mname, reindex_command(), mname);
}

void open_dat(int16_t fnum) {
  // Key files made from another master file can name a file that this
  // catalogue does not have.
  if (fnum < 0 || fnum >= tot_dat)
    fatal(2, "Can't open data file number %d: the catalogue has %d data "
          "files.\n", fnum, tot_dat);
  struct data_file &df = datafile[fnum];
  if (df.df_fp == nullptr) {
    age_dat();
    df.df_fp = open_in(df.df_fname);
    if (df.df_fp == nullptr) {
      sys_error("open_dat");
      fatal(2, "Can't open data file %s.\n", df.df_fname);
    }
  }
  df.df_time = static_cast<int32_t>(time(nullptr));
}

FILE *album_at(int16_t fnum, int32_t loc) {
  open_dat(fnum);
  FILE *fp = datafile[fnum].df_fp;
  if (fseek(fp, loc, SEEK_SET) != 0)
    return nullptr;
  return fp;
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
  if (oldest < 0)
    fatal(2, "age_dat: No data files to close!\n");
  close_dat(static_cast<int16_t>(oldest));
}

void close_catalogue() {
  for (int i = 0; i < MAXDATA; i++)
    close_dat(static_cast<int16_t>(i));
  if (art_file != nullptr) {
    drop_key_file(art_file);
    fclose(art_file);
  }
  if (tit_file != nullptr) {
    drop_key_file(tit_file);
    fclose(tit_file);
  }
  if (cut_file != nullptr)
    fclose(cut_file);
  close_word_files();
  art_file = nullptr;
  tit_file = nullptr;
  cut_file = nullptr;
}
