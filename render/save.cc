// load_save: the loader's messages go to standard error; every fatal end
// of the catalogue's readers is reported as "nothing could be written".
// A catalogue of another size is told to the caller, not refused.
#include "save.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "console.h"
#include "define.h"
#include "dump_con.h"
#include "fields.h"
#include "master_line.h"
#include "numbers.h"
#include "open_in.h"
#include "open_mast.h"

namespace {

[[noreturn]] void refused(const char *save) {
  fatal(1, "%s: %s: not a save file that albums would load\n", Prog, save);
}

// Copies what the first reading said to standard error.
void show(FILE *said) {
  rewind(said);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, said)) > 0)
    fwrite(buf, 1, n, stderr);
}

// The counts albums compares a save file with: the master file's data
// files and the sorted key files' album count.
void catalogue_counts(const std::string &master, int16_t *ndat,
                      int16_t *nalbums) {
  FILE *mfp = open_in(master.c_str());
  if (mfp == nullptr) {
    // The path as tried, whole: a relative one is taken from here.
    int err = errno;
    char cwd[4096];
    std::string tried = master;
    if (master[0] != '/' && getcwd(cwd, sizeof cwd) != nullptr)
      tried = std::string(cwd) + "/" + master;
    errno = err;
    fatal_sys(1, "%s: catalogue %s not found\n", Prog, tried.c_str());
  }
  read_master(mfp, master.c_str());
  *ndat = tot_dat;
  std::string art = key_file(master.c_str(), ".sar");
  std::string tit = key_file(master.c_str(), ".sti");
  FILE *afp = open_in(art.c_str());
  if (afp == nullptr)
    fatal(1, "Artist file (%s) not found.\n", art.c_str());
  int16_t nart = read_key_header(afp, true);
  FILE *tfp = open_in(tit.c_str());
  if (tfp == nullptr)
    fatal(1, "Title file (%s) not found.\n", tit.c_str());
  int16_t ntit = read_key_header(tfp, false);
  if (ntit != nart)
    fatal(1, "Title key file claims %d albums instead of %d\n", ntit, nart);
  *nalbums = nart;
  close_catalogue();
}

// The album count in the header of a sorted key file; false when the
// file cannot be read or its header is not mkindex's.
bool key_albums(const std::string &name, long *albums) {
  FILE *fp = open_in(name.c_str());
  if (fp == nullptr)
    return false;
  char buf[LINELEN];
  char *flds[5];
  bool ok = fgets(buf, sizeof buf, fp) != nullptr &&
            split_flds(buf, flds, '|', 0, 4) == 4 &&
            read_num(flds[2], 0, INT16_MAX, albums);
  fclose(fp);
  return ok;
}

}  // namespace

bool count_catalogue(const std::string &master, catalogue_size *now) {
  std::string art = key_file(master.c_str(), ".sar");
  std::string tit = key_file(master.c_str(), ".sti");
  long nart, ntit;
  if (art.empty() || !key_albums(art, &nart) || !key_albums(tit, &ntit) ||
      nart != ntit)
    return false;
  FILE *mfp = open_in(master.c_str());
  if (mfp == nullptr)
    return false;
  // The data lines, read as albums reads them to number its data files.
  std::string folder = master_folder(master_base(master));
  long ndat = 0;
  char buf[LINELEN];
  while (fgets(buf, sizeof buf, mfp) != nullptr) {
    struct master_line ml;
    if (read_master_line(buf, folder, &ml) == MASTER_DATA)
      ndat++;
  }
  fclose(mfp);
  now->data_files = ndat;
  now->albums = nart;
  return true;
}

std::string catalogue_change(const catalogue_size &then,
                             const catalogue_size &now) {
  std::string how;
  if (then.data_files != now.data_files)
    how = std::to_string(then.data_files) + " data files then, " +
          std::to_string(now.data_files) + " now";
  if (then.albums != now.albums)
    how += (how.empty() ? "" : "; ") + std::to_string(then.albums) +
           " albums then, " + std::to_string(now.albums) + " now";
  if (how.empty())
    return how;
  return "the catalogue changed since the tape was saved (" + how + ")";
}

std::string master_path(const std::string &save, const std::string &mname) {
  if (!mname.empty() && mname[0] == '/')
    return mname;
  size_t slash = save.rfind('/');
  if (slash == std::string::npos)
    return mname;
  return save.substr(0, slash + 1) + mname;
}

bool read_save(FILE *fp, const std::string &save, FILE *said,
               std::string *master, catalogue_size *saved) {
  struct config_check first = {0, 0, nullptr, 0, said, 0};
  if (!read_config(fp, &first))
    return false;
  *master = master_path(save, mast_name != nullptr ? mast_name : "");
  if (saved != nullptr)
    *saved = {tot_dat, tot_albums};
  return true;
}

std::string load_save(const char *save, std::string *changed) {
  FILE *fp = open_in(save);
  if (fp == nullptr)
    fatal_sys(1, "%s: cannot read save file %s\n", Prog, save);
  // The catalogue's readers end with statuses of their own; here every
  // such end means that nothing could be written.
  set_exit_handler([](int status) {
    if (status != 0)
      exit(1);
  });
  // The first reading's messages are shown only when it refuses the file;
  // its warnings come again from the second.
  // A file whose first line is not albums' catalogue line is no save
  // file at all: said so alone, without the loader's words.
  std::string first_line;
  char *flds[5];
  if (next_line(first_line, fp, flds, 4) != 4)
    fatal(1, "%s: %s: not a save file (expected one that albums writes "
          "with S, Save Tape Configuration)\n", Prog, save);
  rewind(fp);
  FILE *said = tmpfile();
  if (said == nullptr)
    fatal_sys(1, "%s: no temporary file\n", Prog);
  std::string master;
  catalogue_size then;
  if (!read_save(fp, save, said, &master, &then)) {
    show(said);
    refused(save);
  }
  fclose(said);
  if (key_file(master.c_str(), ".sar").empty())
    fatal(1, "%s: Master file must end in .mst\n", Prog);
  int16_t ndat, nalbums;
  catalogue_counts(master, &ndat, &nalbums);
  *changed = catalogue_change(then, {ndat, nalbums});
  // A catalogue that grew or shrank is the caller's to judge, cut by cut;
  // the second reading still refuses what albums refuses outright.
  if (!changed->empty()) {
    ndat = static_cast<int16_t>(then.data_files);
    nalbums = static_cast<int16_t>(then.albums);
  }
  rewind(fp);
  struct config_check second = {ndat, nalbums, mast_name, 0, stderr, 0};
  if (!read_config(fp, &second))
    refused(save);
  fclose(fp);
  set_exit_handler(nullptr);
  return master;
}
