// read_master_line and the names of a catalogue's files.
#include "master_line.h"

#include <cstring>

#include "console.h"
#include "define.h"
#include "fields.h"

// A full stop before the last slash or backslash belongs to a folder, not to the file, so
// "dir.v2/list" is returned whole while "dir/list.txt" gives "dir/list".
std::string master_base(const std::string &mast) {
  size_t dot = mast.rfind('.');
  size_t sep = mast.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
    return mast;
  return mast.substr(0, dot);
}

std::string master_folder(const std::string &base) {
  // A backslash is looked for only when there is no slash at all, so "a\b/c" is cut after the
  // slash and gives "a\b/".
  size_t sep = base.rfind('/');
  if (sep == std::string::npos)
    sep = base.rfind('\\');
  return sep == std::string::npos ? std::string() : base.substr(0, sep + 1);
}

int find_ftype(const char *str) {
  if (strcmp(str, "cd") == 0)
    return 1;
  // "cd" must match the whole word, but cas and rec are prefixes, so "cassette" gives 2 and
  // "records" gives 4.
  if (strncmp(str, "cas", 3) == 0)
    return 2;
  if (strncmp(str, "rec", 3) == 0)
    return 4;
  return 0;
}

std::string dat_path(const std::string &listed) {
  return master_base(listed) + ".dat";
}

master_kind read_master_line(char *buf, const std::string &folder,
                             struct master_line *ml) {
  ml->text = clean_up(buf);
  ml->nflds = 0;
  ml->name = ml->type = nullptr;
  ml->ftype = 0;
  ml->path.clear();
  if (*ml->text == '\0')
    return MASTER_EMPTY;
  char *flds[3];
  // Any field count other than two makes MASTER_FIELDS; nflds is kept for the report.
  ml->nflds = split_flds(ml->text, flds, '|', 0, 2);
  if (ml->nflds != 2)
    return MASTER_FIELDS;
  ml->name = flds[0];
  ml->type = flds[1];
  ml->ftype = find_ftype(flds[1]);
  ml->path = flds[0];
  // A name beginning with a slash or backslash is taken as it stands; any other name is placed
  // under the master's folder.
  if (flds[0][0] != '/' && flds[0][0] != '\\')
    ml->path = folder + ml->path;
  // An unknown type still leaves name, type and path filled in, so report_master_line can print
  // them.
  return ml->ftype == 0 ? MASTER_TYPE : MASTER_DATA;
}

void report_master_line(master_kind kind, const struct master_line &ml,
                        const std::string &base) {
  if (kind == MASTER_FIELDS) {
    eprintf("%s: %d fields read from master file %s\n", Prog, ml.nflds,
            base.c_str());
    eprintf("\t(instead of %d) >>%s<<\n", 2, ml.text);
  } else if (kind == MASTER_TYPE) {
    eprintf("Invalid type of file (%s) for %s in master file %s\n", ml.type,
            ml.name, base.c_str());
  }
}
