// Album grouping.  An album is one folder (or one set of disc folders),
// one album title and one album artist; untagged files take their album
// and artist from the folders they lie in.  Album artists that differ
// within one folder and title make albums of their own only where the
// tracks show two albums; else the few are a tag's fault.
#include "group.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <tuple>

#include "text.h"

namespace {

const char *const VARIOUS = "Various Artists";
const char *const UNKNOWN = "Unknown Artist";

std::string parent_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string name_of(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// dir lies strictly inside root.
bool inside(const std::string &dir, const std::string &root) {
  if (root == "/")
    return dir.size() > 1 && dir[0] == '/';
  return dir.size() > root.size() && dir.compare(0, root.size(), root) == 0 &&
         dir[root.size()] == '/';
}

// A track with what grouping needs worked out.
struct Item {
  const Track *t;
  std::string dir;          // the album's folder: disc folders lifted
  std::string album;        // title
  std::string album_artist; // from the tag, may be empty
  std::string artist;       // the track's artist, or the folder's
  std::string title;
  std::string name;         // file name, for order among equals
  int disc;
  int number;               // 0 when there is none
};

Item make_item(const Track &t, const std::string &root) {
  Item it;
  it.t = &t;
  std::string dir = parent_of(t.path);
  int folder_disc = 0;
  if (inside(dir, root) && disc_folder(name_of(dir), &folder_disc))
    dir = parent_of(dir);
  it.dir = dir;
  it.name = name_of(t.path);
  it.album = mend(t.album);
  if (it.album.empty())
    it.album = mend(name_of(dir));
  if (it.album.empty())
    it.album = "Unknown Album";
  it.album_artist = join_artists(t.album_artists);
  it.artist = join_artists(t.artists);
  if (it.album_artist.empty() && it.artist.empty()) {
    std::string above = parent_of(dir);
    it.artist = inside(above, root) ? mend_artist(name_of(above)) : "";
    if (it.artist.empty())
      it.artist = UNKNOWN;
  }
  int file_number = 0;
  std::string file_title = mend(title_of_file(it.name, &file_number));
  it.title = mend(t.title);
  if (it.title.empty())
    it.title = file_title.empty() ? mend(it.name) : file_title;
  it.number = t.track > 0 ? t.track : file_number;
  it.disc = folder_disc > 0 ? folder_disc : t.disc > 0 ? t.disc : 1;
  return it;
}

std::string lower(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Play order: disc, track number (tracks without one last), file name,
// and within one file (the tracks of a CD image) their start.
bool plays_before(const Item *a, const Item *b) {
  int an = a->number > 0 ? a->number : INT_MAX;
  int bn = b->number > 0 ? b->number : INT_MAX;
  return std::tie(a->disc, an, a->name, a->t->path, a->t->start) <
         std::tie(b->disc, bn, b->name, b->t->path, b->t->start);
}

Album make_album(std::vector<const Item *> &items, const std::string &artist,
                 const std::string &root) {
  std::sort(items.begin(), items.end(), plays_before);
  Album al;
  al.artists = artist;
  al.title = items[0]->album;
  al.dir = items[0]->dir;
  if (al.dir == root)
    al.folder = ".";
  else
    al.folder = mend(al.dir.substr(root == "/" ? 1 : root.size() + 1));
  al.format = items[0]->t->format;
  bool missing = false, twice = false;
  for (size_t i = 0; i < items.size(); i++) {
    const Item &it = *items[i];
    if (al.year.empty())
      al.year = year_of(it.t->date);
    if (it.t->format != al.format)
      al.format = "mixed";
    if (it.number == 0)
      missing = true;
    if (i > 0 && it.number > 0 && it.number == items[i - 1]->number &&
        it.disc == items[i - 1]->disc)
      twice = true;
    Cut c;
    c.title = it.title;
    if (!it.artist.empty() && it.artist != artist)
      c.artist = it.artist;
    c.length_ms = it.t->length_ms;
    c.path = it.t->path;
    c.start = it.t->start;
    c.end = it.t->end;
    al.cuts.push_back(c);
  }
  if (missing)
    al.troubles.push_back("missing track numbers");
  if (twice)
    al.troubles.push_back("two tracks with one number");
  return al;
}

// Whether the album artists of one folder's tracks of one title, by
// artist, are those of albums of their own: two of them share a disc and
// track number, or each has discs of its own.  Otherwise they are one
// album, and the artists but one are faults of the tags.
bool albums_apart(
    const std::map<std::string, std::vector<const Item *>> &by_artist) {
  std::map<std::pair<int, int>, const std::string *> numbers;
  std::map<int, const std::string *> discs;
  bool disc_shared = false;
  for (const auto &a : by_artist)
    for (const Item *it : a.second) {
      if (it->number > 0) {
        auto n = numbers.emplace(std::make_pair(it->disc, it->number), &a.first);
        if (*n.first->second != a.first)
          return true;
      }
      auto d = discs.emplace(it->disc, &a.first);
      disc_shared = disc_shared || *d.first->second != a.first;
    }
  return !disc_shared;
}

// The album artist of one album whose tracks disagree on it: the one most
// tracks have, of those the one of the track that plays first.
std::string majority_artist(
    const std::map<std::string, std::vector<const Item *>> &by_artist) {
  const std::string *best = nullptr;
  const Item *best_first = nullptr;
  for (const auto &a : by_artist) {
    const Item *first =
        *std::min_element(a.second.begin(), a.second.end(), plays_before);
    if (best == nullptr || a.second.size() > by_artist.at(*best).size() ||
        (a.second.size() == by_artist.at(*best).size() &&
         plays_before(first, best_first))) {
      best = &a.first;
      best_first = first;
    }
  }
  return *best;
}

// The tracks of by_artist as one album under the majority's artist, each
// track of another named in its troubles.
Album merged_album(
    const std::map<std::string, std::vector<const Item *>> &by_artist,
    const std::string &root) {
  std::string artist = majority_artist(by_artist);
  std::vector<const Item *> all;
  for (const auto &a : by_artist)
    all.insert(all.end(), a.second.begin(), a.second.end());
  Album al = make_album(all, artist, root);
  std::map<const Item *, bool> stray;
  for (const auto &a : by_artist)
    for (const Item *it : a.second)
      stray[it] = a.first != artist;
  std::vector<std::string> strays;
  for (const Item *it : all) {
    if (!stray[it])
      continue;
    std::string file = mend(it->t->path.substr(
        std::min(it->t->path.size(), it->dir.size() + 1)));
    strays.push_back(
        it->album_artist.empty()
            ? file + " without album artist taken for \"" + artist + "\""
            : "album artist \"" + it->album_artist + "\" of " + file +
                  " taken for \"" + artist + "\"");
  }
  al.troubles.insert(al.troubles.begin(), strays.begin(), strays.end());
  return al;
}

}  // namespace

std::vector<Album> group_albums(const std::vector<Track> &tracks,
                                const std::vector<std::string> &roots) {
  std::vector<Item> items;
  items.reserve(tracks.size());
  for (const Track &t : tracks)
    items.push_back(make_item(t, roots[t.root]));

  // Files of one folder and one album title...
  std::map<std::pair<std::string, std::string>, std::vector<const Item *>>
      by_title;
  for (const Item &it : items)
    by_title[{it.dir, it.album}].push_back(&it);

  std::vector<Album> albums;
  for (auto &entry : by_title) {
    std::vector<const Item *> &group = entry.second;
    // ...split by album artist.  Files without one are one artist's when
    // their artists agree, else a compilation.
    std::set<std::string> track_artists;
    bool compilation = false;
    for (const Item *it : group) {
      if (it->album_artist.empty()) {
        track_artists.insert(it->artist);
        compilation = compilation || it->t->compilation;
      }
    }
    std::string untagged = track_artists.size() == 1 && !compilation
                               ? *track_artists.begin()
                               : std::string(VARIOUS);
    std::map<std::string, std::vector<const Item *>> by_artist;
    for (const Item *it : group)
      by_artist[it->album_artist.empty() ? untagged : it->album_artist]
          .push_back(it);
    const std::string &root = roots[group[0]->t->root];
    if (by_artist.size() > 1 && !albums_apart(by_artist)) {
      albums.push_back(merged_album(by_artist, root));
      continue;
    }
    for (auto &a : by_artist) {
      albums.push_back(make_album(a.second, a.first, root));
      if (by_artist.size() > 1)
        albums.back().troubles.insert(albums.back().troubles.begin(),
                                      "mixed album artists");
    }
  }
  std::sort(albums.begin(), albums.end(), [](const Album &a, const Album &b) {
    return std::make_tuple(lower(a.artists), lower(a.title), a.dir, a.artists,
                           a.title) < std::make_tuple(lower(b.artists),
                                                      lower(b.title), b.dir,
                                                      b.artists, b.title);
  });
  return albums;
}
