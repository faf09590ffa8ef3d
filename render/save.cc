// load_save: the loader's messages go to standard error; every fatal end
// of the catalogue's readers is reported as "nothing could be written".
#include "save.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "console.h"
#include "define.h"
#include "dump_con.h"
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

}  // namespace

std::string master_path(const std::string &save, const std::string &mname) {
  if (!mname.empty() && mname[0] == '/')
    return mname;
  size_t slash = save.rfind('/');
  if (slash == std::string::npos)
    return mname;
  return save.substr(0, slash + 1) + mname;
}

bool read_save(FILE *fp, const std::string &save, FILE *said,
               std::string *master) {
  struct config_check first = {0, 0, nullptr, 0, said, 0};
  if (!read_config(fp, &first))
    return false;
  *master = master_path(save, mast_name != nullptr ? mast_name : "");
  return true;
}

std::string load_save(const char *save) {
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
  if (!read_save(fp, save, said, &master)) {
    show(said);
    refused(save);
  }
  fclose(said);
  if (key_file(master.c_str(), ".sar").empty())
    fatal(1, "%s: Master file must end in .mst\n", Prog);
  int16_t ndat, nalbums;
  catalogue_counts(master, &ndat, &nalbums);
  rewind(fp);
  struct config_check second = {ndat, nalbums, mast_name, 0, stderr, 0};
  if (!read_config(fp, &second))
    refused(save);
  fclose(fp);
  set_exit_handler(nullptr);
  return master;
}
