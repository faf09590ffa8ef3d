// The end-of-import summary.
#include "summary.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "catalogue.h"

// Digits are walked from the right, and a comma goes before each third one unless it is the first
// digit or follows the minus sign: -123456 gives "-123,456", and 123 stays "123".
std::string grouped(long n) {
  std::string digits = std::to_string(n);
  std::string out;
  int count = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    if (++count % 3 == 0 && i > 0 && digits[i - 1] != '-')
      out.insert(out.begin(), ',');
  }
  return out;
}

// Only exactly 1 takes the singular; 0 gives "0 files".
std::string plural(long n, const char *one, const char *many) {
  return grouped(n) + " " + (n == 1 ? one : many);
}

namespace {

// The ordering by folder, then artists, then title, is what lets an album's identity key a
// std::map.
struct Identity {
  std::string dir, artists, title;
  bool operator<(const Identity &o) const {
    return std::tie(dir, artists, title) < std::tie(o.dir, o.artists, o.title);
  }
};

// The last import's albums and their fingerprints, from its A and B lines
// (B|data file|album|fingerprint|folder).
std::map<Identity, std::string> albums_before(const Record &old) {
  // Holds pointers into old.albums, so old must outlive this call.
  std::map<std::pair<std::string, int>, const RecordAlbum *> by_place;
  for (const RecordAlbum &a : old.albums)
    by_place[{a.data_file, a.album}] = &a;
  std::map<Identity, std::string> before;
  for (const RecordOther &o : old.others) {
    if (o.kind != "B")
      continue;
    std::string f[3];
    size_t at = 0;
    int n = 0;
    // Takes the first three bar-separated fields. The folder is whatever follows the third bar, so
    // it may itself hold "|". A line with fewer than three bars is skipped.
    for (; n < 3; n++) {
      size_t bar = o.rest.find('|', at);
      if (bar == std::string::npos)
        break;
      f[n] = o.rest.substr(at, bar - at);
      at = bar + 1;
    }
    if (n != 3)
      continue;
    // atoi gives 0 for a non-number, and no A line has album 0, so such a B line is dropped. Of
    // two B lines with one identity, the later wins.
    auto it = by_place.find({f[0], atoi(f[1].c_str())});
    if (it != by_place.end())
      before[{o.rest.substr(at), it->second->artists, it->second->title}] = f[2];
  }
  return before;
}

}  // namespace

Changes album_changes(const std::vector<Album> &albums, const Record &old,
                      Record *rec) {
  std::map<Identity, std::string> before = albums_before(old), now;
  // Albums and the record's A lines are paired by index, and any extra on either side is ignored.
  // Each pair adds a B line for the next import.
  for (size_t i = 0; i < albums.size() && i < rec->albums.size(); i++) {
    const RecordAlbum &ra = rec->albums[i];
    std::string print = album_print(albums[i]);
    now[{albums[i].dir, ra.artists, ra.title}] = print;
    rec->others.push_back({"B", ra.data_file + "|" + std::to_string(ra.album) +
                                    "|" + print + "|" + albums[i].dir});
  }
  Changes c;
  // Counts run over distinct identities, so albums sharing folder, artists and title count once.
  for (const auto &n : now) {
    auto it = before.find(n.first);
    if (it == before.end())
      c.added++;
    else if (it->second != n.second)
      c.changed++;
  }
  for (const auto &b : before)
    if (now.count(b.first) == 0)
      c.gone++;
  return c;
}

std::string summary_line(const std::string &master, long albums,
                         const Changes &c, long files, long folders,
                         long skipped) {
  std::string s = master + ": " + plural(albums, "album", "albums") + " (" +
                  grouped(c.added) + " new, " + grouped(c.changed) +
                  " changed, " + grouped(c.gone) + " gone) from " +
                  plural(files, "file", "files") + " in " +
                  plural(folders, "folder", "folders");
  if (skipped > 0)
    s += "; " + plural(skipped, "file", "files") + " skipped";
  return s;
}

std::string trouble_line(const Album &a) {
  std::string list;
  for (const std::string &t : a.troubles)
    list += (list.empty() ? "" : ", ") + t;
  if (list.empty())
    return list;
  return a.artists + "|" + a.title + " (" + a.folder + "): " + list;
}

// With 23 troubles, 20 are printed, then "and 3 albums more". %.*s is used because a string_view
// need not end in a null.
void print_troubles(const std::vector<std::string_view> &troubles) {
  for (size_t i = 0; i < troubles.size() && i < 20; i++)
    fprintf(stderr, "  %.*s\n", static_cast<int>(troubles[i].size()),
            troubles[i].data());
  if (troubles.size() > 20) {
    long more = static_cast<long>(troubles.size()) - 20;
    fprintf(stderr, "  and %s\n",
            plural(more, "album more", "albums more").c_str());
  }
}
