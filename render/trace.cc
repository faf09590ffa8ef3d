// trace_sides: the kept album of a tape entry is found among the record's
// albums by its artists and title as written (when several match, by its
// cut titles in order); the entry's cut number then names the cut line,
// whose title must still be the kept cut's.
#include "trace.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <utility>

#include "define.h"
#include "open_in.h"
#include "side_length.h"
#include "times.h"

namespace {

const char *text_of(const char *t) { return t != nullptr ? t : ""; }

// The record's cuts of one album, by cut number.
typedef std::map<long, const RecordCut *> album_cuts;
typedef std::map<std::pair<std::string, long>, album_cuts> cut_index;

cut_index index_cuts(const Record &rec) {
  cut_index idx;
  for (const RecordCut &c : rec.cuts)
    idx[{c.data_file, c.album}][c.cut] = &c;
  return idx;
}

const album_cuts *cuts_of(const cut_index &idx, const RecordAlbum &a) {
  auto it = idx.find({a.data_file, a.album});
  return it == idx.end() ? nullptr : &it->second;
}

// True when the record's cuts of an album are the kept album's, in order.
bool same_cuts(const album_cuts *ac, const struct keep &k) {
  long n = k.ka_end - k.ka_beg;
  if (ac == nullptr || static_cast<long>(ac->size()) != n)
    return false;
  for (long j = 0; j < n; j++) {
    auto it = ac->find(j + 1);
    if (it == ac->end() ||
        it->second->title != text_of(cuts[k.ka_beg + j].cut_name))
      return false;
  }
  return true;
}

// The record's album for kept album k: the only one with its artists and
// title, or among several the one with its cuts; null when none.
const RecordAlbum *find_album(const Record &rec, const cut_index &idx,
                            const struct keep &k) {
  const RecordAlbum *first = nullptr;
  for (const RecordAlbum &a : rec.albums) {
    if (a.artists != text_of(k.ka_art) || a.title != text_of(k.ka_name))
      continue;
    if (first == nullptr)
      first = &a;
    if (same_cuts(cuts_of(idx, a), k))
      return &a;
  }
  return first;
}

// The display form of an artists field: several artists joined by ", ".
std::string artists_shown(const char *art) {
  std::string s;
  for (const char *p = text_of(art); *p != '\0'; p++) {
    if (*p == '~')
      s += ", ";
    else
      s += *p;
  }
  return s;
}

side_cut trace_entry(const Record &rec, const cut_index &idx,
                     const struct tape &t) {
  side_cut sc;
  sc.title = text_of(t.t_cname);
  sc.ms = static_cast<long>(t.tape_sec) * 1000;
  sc.sec = t.tape_sec;
  if (t.tape_rec < 0 || t.tape_rec >= tkeep) {
    sc.artist = artists_shown(t.t_cart);
    sc.why = "its album is not among the kept albums";
    return sc;
  }
  const struct keep &k = keep[t.tape_rec];
  sc.artist = artists_shown(t.t_cart != nullptr ? t.t_cart : k.ka_art);
  if (k.ka_beg >= k.ka_end) {
    sc.why = "it was typed in by hand and has no file";
    return sc;
  }
  if (t.tape_cut < 0 || t.tape_cut >= k.ka_end - k.ka_beg) {
    sc.why = "its album has no such cut; it was typed in by hand";
    return sc;
  }
  if (strcmp(text_of(cuts[k.ka_beg + t.tape_cut].cut_name),
             text_of(t.t_cname)) != 0) {
    sc.why =
        "its name is not its kept cut's (edited with E, or the kept albums "
        "moved)";
    return sc;
  }
  const RecordAlbum *a = find_album(rec, idx, k);
  if (a == nullptr) {
    sc.why = "its album was not imported";
    return sc;
  }
  const album_cuts *ac = cuts_of(idx, *a);
  const RecordCut *c = nullptr;
  if (ac != nullptr) {
    auto it = ac->find(t.tape_cut + 1);
    if (it != ac->end())
      c = it->second;
  }
  if (c == nullptr || c->title != sc.title) {
    sc.why = "its album has changed since the import";
    return sc;
  }
  sc.path = c->path;
  sc.ms = c->length_ms;
  sc.start = c->start;
  sc.end = c->end;
  return sc;
}

}  // namespace

std::vector<side_plan> trace_sides(const Record &rec) {
  cut_index idx = index_cuts(rec);
  std::vector<side_plan> plans;
  for (int s = 0; s < MAXSIDES; s++) {
    const struct tapestat &ts = tapes[s];
    if (ts.ts_num <= 0)
      continue;
    side_plan p;
    p.side = s;
    for (int i = 0; i < ts.ts_num && i < MAXTAPECUTS; i++)
      p.cuts.push_back(trace_entry(rec, idx, ts.ts_tape[i]));
    plans.push_back(p);
  }
  return plans;
}

void check_files(std::vector<side_plan> &plans) {
  for (side_plan &p : plans)
    for (side_cut &c : p.cuts) {
      if (!c.why.empty())
        continue;
      struct stat st;
      if (!stat_regular(c.path.c_str(), &st))
        c.why = "its file is gone: " + c.path + ": " + strerror(errno);
    }
}

bool side_whole(const side_plan &p) {
  for (const side_cut &c : p.cuts)
    if (!c.why.empty())
      return false;
  return true;
}

std::string first_untraced(const std::vector<side_plan> &plans) {
  for (const side_plan &p : plans)
    for (size_t i = 0; i < p.cuts.size(); i++) {
      const side_cut &c = p.cuts[i];
      std::string why = c.why;
      long now = whole_seconds(c.ms);
      if (why.empty() && now != c.sec) {
        std::string was = str_time(c.sec);
        why = "it lasts " + std::string(str_time(now)) + " now, not " + was;
      }
      if (!why.empty())
        return "side " + std::to_string(p.side + 1) + ", cut " +
               std::to_string(i + 1) + " (" + c.title +
               ") no longer traces to its file: " + why;
    }
  return std::string();
}
