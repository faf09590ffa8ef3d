// covers::find: the albums of a card in order of first appearance, a
// picture for each, decoded once and scaled to the size its place on the
// front wants.
#include "cover.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <functional>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <map>
#include <set>
#include <strings.h>

#include "open_in.h"
#include "picture.h"
#include "tags.h"

namespace {

// The picture files of an album's folder, in order of preference; their
// names in any case.
const char *const PICTURE_NAMES[] = {"cover", "folder", "front"};
const char *const PICTURE_EXTENSIONS[] = {".jpg", ".jpeg", ".png"};

// No cover picture is larger; a file that is is something else.
const long MOST_PICTURE_BYTES = 64L << 20;

std::string folder_of(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The preferred picture file of folder; empty when it has none.
std::string folder_picture(const std::string &folder) {
  DIR *d = opendir(folder.c_str());
  if (d == nullptr)
    return std::string();
  int best = INT_MAX;
  std::string name;
  while (struct dirent *e = readdir(d)) {
    int rank = 0;
    for (const char *base : PICTURE_NAMES)
      for (const char *ext : PICTURE_EXTENSIONS) {
        if (rank < best &&
            strcasecmp(e->d_name, (std::string(base) + ext).c_str()) == 0) {
          best = rank;
          name = e->d_name;
        }
        rank++;
      }
  }
  closedir(d);
  return name.empty() ? name : folder + "/" + name;
}

bool read_bytes(const std::string &path, std::string *bytes,
                std::string *error) {
  FILE *fp = open_in(path.c_str());
  if (fp == nullptr) {
    *error = strerror(errno);
    return false;
  }
  char buf[65536];
  size_t n;
  bytes->clear();
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0) {
    bytes->append(buf, n);
    if (static_cast<long>(bytes->size()) > MOST_PICTURE_BYTES) {
      fclose(fp);
      *error = "too large for a cover picture";
      return false;
    }
  }
  bool bad = ferror(fp) != 0;
  int err = errno;
  fclose(fp);
  if (bad)
    *error = strerror(err);
  return !bad;
}

// A picture found for an album: what it is called in messages, its bytes
// and their hash, by which a picture two albums share is used once.
struct found_picture {
  std::string name;
  std::string bytes;
  size_t hash;
  picture_size size;  // its own, from its header
};

// The picture of the album whose first traced file is path: the cover in
// its tags, else a picture file in its folder.  False when there is none;
// a picture file that cannot be read is told in notes.
bool album_picture(const std::string &path, found_picture *pic,
                   std::vector<std::string> *notes) {
  if (embedded_cover(path, &pic->bytes)) {
    pic->name = path + " (embedded cover)";
  } else {
    pic->name = folder_picture(folder_of(path));
    if (pic->name.empty())
      return false;
    std::string error;
    if (!read_bytes(pic->name, &pic->bytes, &error)) {
      notes->push_back(pic->name + ": " + error + "; left off the card");
      return false;
    }
  }
  pic->hash = std::hash<std::string>()(pic->bytes);
  return true;
}

// The first traced file of each album of a card, in the order the albums
// first appear.
std::vector<std::string> album_files(const card_sources &sources) {
  std::vector<int> order;
  std::map<int, std::string> file;
  for (const cut_source &c : sources.cuts) {
    if (c.album < 0)
      continue;
    if (file.find(c.album) == file.end()) {
      order.push_back(c.album);
      file[c.album] = std::string();
    }
    if (file[c.album].empty())
      file[c.album] = c.path;
  }
  std::vector<std::string> files;
  for (int a : order)
    if (!file[a].empty())
      files.push_back(file[a]);
  return files;
}

}  // namespace

int cover_columns(size_t n) {
  return n <= 1 ? 1 : n <= 4 ? 2 : 3;
}

double cover_size(size_t n) {
  int k = cover_columns(n);
  return (COVER_SIDE - (k - 1) * COVER_GAP) / k;
}

// The side in dots of each cover of a mosaic of n at its printed size.
static int cover_pixels(size_t n) {
  return static_cast<int>(
      std::ceil(cover_size(n) / POINTS_PER_INCH * COVER_DPI - 1e-6));
}

covers::~covers() {
  for (cairo_surface_t *s : owned_)
    cairo_surface_destroy(s);
}

void covers::find(const std::vector<card_sources> &sources,
                  std::vector<std::string> *notes) {
  // The surfaces made, by picture and size, so that a picture on several
  // cards is decoded and embedded once.
  std::map<std::pair<size_t, int>, cairo_surface_t *> made;
  cards_.assign(sources.size(), card_covers());
  for (size_t i = 0; i < sources.size(); i++) {
    std::vector<found_picture> pictures;
    std::set<size_t> seen;
    for (const std::string &path : album_files(sources[i])) {
      if (pictures.size() == static_cast<size_t>(MOST_COVERS))
        break;
      found_picture pic;
      if (!album_picture(path, &pic, notes) || seen.count(pic.hash) != 0)
        continue;
      // Its size from its header, before the mosaic is sized: what is not
      // a picture, or far too large a one, is left out undecoded.
      std::string error;
      if (!read_picture_size(pic.bytes, &pic.size, &error)) {
        if (pic.size.too_large)
          notes->push_back(pic.name + ": " + std::to_string(pic.size.width) +
                           " x " + std::to_string(pic.size.height) +
                           " pixels, too large for a cover picture; left "
                           "off the card");
        else
          notes->push_back(pic.name + ": cannot be read as a picture (" +
                           error + "); left off the card");
        continue;
      }
      seen.insert(pic.hash);
      pictures.push_back(pic);
    }
    // Each decoded at the size its place wants; one whose header is sound
    // but whose pixels are not is left out, and the mosaic sized again.
    for (bool whole = false; !whole;) {
      whole = true;
      int px = cover_pixels(pictures.size());
      cards_[i].pictures.clear();
      std::vector<std::string> small;  // said once the mosaic stands
      for (size_t k = 0; k < pictures.size(); k++) {
        const found_picture &pic = pictures[k];
        cairo_surface_t *&surface = made[{pic.hash, px}];
        if (surface == nullptr) {
          picture_size own;
          std::string error;
          GdkPixbuf *pixbuf = decode_picture(pic.bytes, px, &own, &error);
          if (pixbuf == nullptr) {
            notes->push_back(pic.name + ": cannot be read as a picture (" +
                             error + "); left off the card");
            made.erase({pic.hash, px});
            pictures.erase(pictures.begin() + static_cast<long>(k));
            whole = false;
            break;
          }
          surface = square_surface(pixbuf, px);
          g_object_unref(pixbuf);
          owned_.push_back(surface);
          int shorter = std::min(own.width, own.height);
          if (shorter < px) {
            char note[128];
            snprintf(note, sizeof note,
                     ": %d x %d pixels print at only %.0f dpi", own.width,
                     own.height,
                     std::floor(shorter / cover_size(pictures.size()) *
                                POINTS_PER_INCH));
            small.push_back(pic.name + note);
          }
        }
        cards_[i].pictures.push_back(surface);
      }
      if (whole)
        notes->insert(notes->end(), small.begin(), small.end());
    }
  }
}

const card_covers &covers::of(size_t i) const {
  static const card_covers none;
  return i < cards_.size() ? cards_[i] : none;
}
