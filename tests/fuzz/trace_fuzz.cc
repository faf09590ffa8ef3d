// The tracing of a saved tape to its files, as albums-render and jcard do
// it, on a save file, a label and an import record of any bytes (the
// input's three parts, split at its first two NUL bytes).  A cut traced
// to a file is one of the record's cut lines, of the same title, and its
// file lies below a folder of the record, named plainly; a cut not traced
// has no file and a reason.  jcard's matching gives each cassette of the
// label its cuts' sources, or refuses with a reason and changes nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "define.h"
#include "fuzz.h"
#include "label.h"
#include "record.h"
#include "save.h"
#include "saved.h"
#include "trace.h"

namespace {

// Where the files jcard reads are written for each input, removed with
// them when the run ends.
std::string folder;
std::string record_file;  // the record written there; empty when none
FILE *said;

void remove_folder() {
  if (!record_file.empty())
    unlink(record_file.c_str());
  unlink((folder + "/t.dmp").c_str());
  rmdir(folder.c_str());
}

// Whether path lies below one of folders, by its name: it begins with the
// folder and a slash, and no part of it is "." or "..".
bool below(const std::vector<std::string> &folders, const std::string &path) {
  std::string p = (path.empty() || path[0] != '/' ? "/" : "") + path + "/";
  if (p.find("/./") != std::string::npos ||
      p.find("/../") != std::string::npos || p.find("//") != std::string::npos)
    return false;
  for (const std::string &f : folders) {
    std::string prefix = f.empty() || f.back() != '/' ? f + "/" : f;
    if (path.size() > prefix.size() &&
        path.compare(0, prefix.size(), prefix) == 0)
      return true;
  }
  return false;
}

// Whether a cut line of rec names path, with title unless it is null.
bool recorded(const Record &rec, const std::string &path,
              const std::string *title) {
  for (const RecordCut &c : rec.cuts)
    if (c.path == path && (title == nullptr || c.title == *title))
      return true;
  return false;
}

void check_plans(const std::vector<side_plan> &plans, const Record &rec) {
  size_t next = 0;
  for (int s = 0; s < MAXSIDES; s++) {
    if (tapes[s].ts_num <= 0)
      continue;
    MUST(next < plans.size() && plans[next].side == s);
    const side_plan &p = plans[next++];
    MUST(p.cuts.size() == static_cast<size_t>(std::min<int>(tapes[s].ts_num, MAXTAPECUTS)));
    for (size_t j = 0; j < p.cuts.size(); j++) {
      const side_cut &c = p.cuts[j];
      const char *name = tapes[s].ts_tape[j].t_cname;
      MUST(c.title == (name != nullptr ? name : ""));
      if (c.why.empty()) {
        MUST(below(rec.folders, c.path));
        MUST(recorded(rec, c.path, &c.title));
      } else {
        MUST(c.path.empty());
      }
    }
  }
  MUST(next == plans.size());
}

void write_file(const std::string &path, const std::string &bytes) {
  FILE *fp = fopen(path.c_str(), "wb");
  if (fp == nullptr)
    abort();
  fwrite(bytes.data(), 1, bytes.size(), fp);
  fclose(fp);
}

// The artists the matching may set, to tell whether it changed any.
std::vector<std::string> artists(const std::vector<cassette> &cassettes) {
  std::vector<std::string> a;
  for (const cassette &c : cassettes)
    for (const auto &side : c.side)
      for (const label_cut &cut : side)
        a.push_back(cut.artist);
  return a;
}

// jcard's road: the save file and the record written where it looks for
// them, the label read from its bytes.
void check_jcard(const std::string &save_text, const std::string &label_text,
                 const std::string &record_text, const std::string &master,
                 const Record &rec) {
  if (!record_file.empty())
    unlink(record_file.c_str());
  record_file.clear();
  std::string save = folder + "/t.dmp";
  write_file(save, save_text);
  // Only a record beside the save file: a master name elsewhere has none.
  std::string mname = master.compare(0, folder.size() + 1, folder + "/") == 0
                          ? master.substr(folder.size() + 1)
                          : std::string();
  if (!mname.empty() && mname.find('/') == std::string::npos) {
    record_file = record_path(master);
    write_file(record_file, record_text);
  }
  FILE *fp = memory_stream(reinterpret_cast<const uint8_t *>(label_text.data()),
                           label_text.size());
  std::vector<cassette> cassettes;
  label_error err;
  bool labelled = read_label(fp, &cassettes, &err);
  fclose(fp);
  if (!labelled || cassettes.empty())
    return;
  std::vector<std::string> before = artists(cassettes);
  std::vector<card_sources> sources;
  std::string why, record_error;
  if (!match_save(save, "t.cas", &cassettes, &sources, &why, &record_error)) {
    MUST(!why.empty());
    MUST(sources.empty());
    MUST(artists(cassettes) == before);
    return;
  }
  MUST(sources.size() == cassettes.size());
  // The record jcard read is the input's when it was written and whole.
  const Record none;
  const Record &read = record_file.empty() || !record_error.empty() ? none : rec;
  for (size_t i = 0; i < sources.size(); i++) {
    MUST(sources[i].cuts.size() ==
         cassettes[i].side[0].size() + cassettes[i].side[1].size());
    for (const cut_source &c : sources[i].cuts) {
      MUST(c.album >= -1 && c.album < tkeep);
      if (!c.path.empty()) {
        MUST(below(read.folders, c.path));
        MUST(recorded(read, c.path, nullptr));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (freopen("/dev/null", "r", stdin) == nullptr ||
      freopen("/dev/null", "w", stdout) == nullptr)
    abort();
  said = fopen("/dev/null", "w");
  char templ[] = "/tmp/trace-fuzz-XXXXXX";
  if (said == nullptr || mkdtemp(templ) == nullptr)
    abort();
  folder = templ;
  atexit(remove_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string in(reinterpret_cast<const char *>(data), size);
  size_t nul1 = in.find('\0');
  size_t nul2 = nul1 == std::string::npos ? nul1 : in.find('\0', nul1 + 1);
  std::string save_text = in.substr(0, nul1);
  std::string label_text =
      nul1 == std::string::npos ? "" : in.substr(nul1 + 1, nul2 - nul1 - 1);
  std::string record_text = nul2 == std::string::npos ? "" : in.substr(nul2 + 1);

  catch_fatal();
  try {
    init();
    Record rec;
    std::string why;
    if (!parse_record(record_text, &rec, &why))
      rec = Record();
    FILE *fp = memory_stream(reinterpret_cast<const uint8_t *>(save_text.data()),
                             save_text.size());
    std::string master;
    bool loaded = read_save(fp, folder + "/t.dmp", said, &master);
    fclose(fp);
    if (loaded) {
      check_plans(trace_sides(rec), rec);
      check_jcard(save_text, label_text, record_text, master, rec);
    }
  } catch (const FatalEnd &) {
    MUST(false);  // nothing here ends the program
  }
  init();
  set_text(&mast_name, nullptr);
  return 0;
}
