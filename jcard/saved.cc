// match_save: the label is compared with the sides as albums' label writer
// would have written them from the save file, so a label edited by hand or
// made from another tape is told apart from its own.
#include "saved.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "define.h"
#include "listings.h"
#include "open_in.h"
#include "record.h"
#include "save.h"
#include "times.h"
#include "trace.h"

namespace {

const char *const SIDE_NAME[2] = {"A", "B"};

// A cut's line of the label after its tab, as the label writer makes it
// from a side entry and jcard reads it back.
std::string written_line(const struct tape &t) {
  std::string name = shown(t.t_cname);
  for (char &c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      c = ' ';
  if (t.tape_sec > 0)
    name += std::string(" (") + str_time(t.tape_sec) + ")";
  return text_from_bytes(name);
}

std::string read_line(const label_cut &cut) {
  std::string line = cut.name.text;
  if (cut.has_time)
    line += std::string(" (") + str_time(cut.sec) + ")";
  return line;
}

// The display form of an artists field, several joined by ", ".
std::string artists_shown(const char *art) {
  std::string s;
  for (const char *p = art != nullptr ? art : ""; *p != '\0'; p++) {
    if (*p == '~')
      s += ", ";
    else
      s += *p;
  }
  return text_from_bytes(s);
}

// The first sides of the cassettes albums writes a label of.
std::vector<int> labelled_sides() {
  std::vector<int> firsts;
  for (int a = 0; a + 1 < MAXSIDES; a += 2)
    if (tapes[a].ts_num > 0)
      firsts.push_back(a);
  return firsts;
}

// Whether the label's cassettes are those of the loaded sides; *why
// says where they part.
bool same_tape(const std::string &save, const std::string &label,
               const std::vector<cassette> &cassettes, std::string *why) {
  std::vector<int> firsts = labelled_sides();
  if (firsts.size() != cassettes.size()) {
    *why = label + ": " + std::to_string(cassettes.size()) + " cassette" +
           (cassettes.size() == 1 ? "" : "s") + ", but the save file " +
           save + " has " + std::to_string(firsts.size());
    return false;
  }
  for (size_t i = 0; i < cassettes.size(); i++)
    for (int s = 0; s < 2; s++) {
      const struct tapestat &ts = tapes[firsts[i] + s];
      const std::vector<label_cut> &side = cassettes[i].side[s];
      int n = std::min<int>(ts.ts_num, MAXTAPECUTS);
      int line = side.empty() ? cassettes[i].type.line : side[0].name.line;
      if (static_cast<int>(side.size()) != n) {
        *why = label + ":" + std::to_string(line) + ": side " +
               SIDE_NAME[s] + " has " + std::to_string(side.size()) +
               " cuts, but " + std::to_string(n) + " in the save file " + save;
        return false;
      }
      for (int j = 0; j < n; j++) {
        std::string saved = written_line(ts.ts_tape[j]);
        if (read_line(side[j]) != saved) {
          *why = label + ":" + std::to_string(side[j].name.line) + ": cut " +
                 std::to_string(j + 1) + " of side " + SIDE_NAME[s] +
                 " is \"" + saved + "\" in the save file " + save;
          return false;
        }
      }
    }
  return true;
}

// The importer's record of the save file's catalogue; empty when there is
// none, and when it cannot be read, with the reason in *error.
Record record_of(const std::string &master, std::string *error) {
  Record rec;
  if (!read_master_record(master, &rec, error))
    return Record();
  return rec;
}

}  // namespace

std::string save_beside(const std::string &label) {
  size_t slash = label.rfind('/');
  size_t dot = label.rfind('.');
  if (dot != std::string::npos &&
      (slash == std::string::npos || dot > slash) &&
      strcasecmp(label.c_str() + dot, ".cas") == 0)
    return label.substr(0, dot) + ".dmp";
  return label + ".dmp";
}

bool match_save(const std::string &save, const std::string &label,
                std::vector<cassette> *cassettes,
                std::vector<card_sources> *sources, std::string *why,
                std::string *record_error, std::string *changed) {
  FILE *fp = open_in(save.c_str());
  if (fp == nullptr) {
    *why = save + ": " + strerror(errno);
    return false;
  }
  // The loader's own messages would only repeat, at length, what the one
  // line of jcard says.
  FILE *said = tmpfile();
  std::string master;
  catalogue_size then;
  bool read = said != nullptr && read_save(fp, save, said, &master, &then);
  if (said != nullptr)
    fclose(said);
  fclose(fp);
  if (!read) {
    *why = save + ": not a save file that albums would load";
    return false;
  }
  if (!same_tape(save, label, *cassettes, why))
    return false;

  // A save file copied away from its catalogue still gives the artists;
  // the covers need the catalogue's record, and the user is told.
  struct stat st;
  Record rec;
  if (stat(master.c_str(), &st) != 0 &&
      stat(record_path(master).c_str(), &st) != 0)
    *record_error = "catalogue " + master + " not found";
  else
    rec = record_of(master, record_error);
  std::vector<side_plan> plans = trace_sides(rec);
  std::vector<int> firsts = labelled_sides();
  // A catalogue that cannot be counted is one jcard does without; one of
  // another size may hold other cuts under the tape's numbers now.
  catalogue_size now;
  std::string change;
  if (count_catalogue(master, &now))
    change = catalogue_change(then, now);
  if (!change.empty()) {
    std::vector<side_plan> carded;
    for (const side_plan &p : plans)
      if (std::find(firsts.begin(), firsts.end(), p.side - p.side % 2) !=
          firsts.end())
        carded.push_back(p);
    std::string cut = record_error->empty()
                          ? first_untraced(carded)
                          : "its cuts cannot be traced: " + *record_error;
    if (!cut.empty()) {
      *why = save + ": " + change + ": " + cut;
      record_error->clear();
      return false;
    }
    if (changed != nullptr)
      *changed = save + ": " + change + "; every cut still traces to its file";
  }
  sources->assign(cassettes->size(), card_sources());
  for (size_t i = 0; i < cassettes->size(); i++)
    for (int s = 0; s < 2; s++) {
      int side = firsts[i] + s;
      const struct tapestat &ts = tapes[side];
      const side_plan *plan = nullptr;
      for (const side_plan &p : plans)
        if (p.side == side)
          plan = &p;
      std::string side_artist = artists_shown(ts.ts_art);
      std::vector<label_cut> &cuts = (*cassettes)[i].side[s];
      for (size_t j = 0; j < cuts.size(); j++) {
        cut_source src;
        src.album = ts.ts_tape[j].tape_rec;
        if (src.album < 0 || src.album >= tkeep)
          src.album = -1;
        if (plan != nullptr && j < plan->cuts.size()) {
          const side_cut &sc = plan->cuts[j];
          src.path = sc.why.empty() ? sc.path : std::string();
          std::string artist = text_from_bytes(sc.artist);
          if (artist != side_artist)
            cuts[j].artist = artist;
        }
        (*sources)[i].cuts.push_back(src);
      }
    }
  return true;
}
