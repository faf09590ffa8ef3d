// albums-import: builds and keeps up to date the catalogue of a master
// file from folders of music files.  Find files, read tags (on all cores,
// only files new or changed since the record was written), group albums,
// write the data files, master file, record and key files all at once.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "cache.h"
#include "catalogue.h"
#include "commit.h"
#include "glance.h"
#include "define.h"
#include "group.h"
#include "index.h"
#include "record.h"
#include "tags.h"
#include "walk.h"

namespace {

const char *const USAGE = "usage: %s [-t TYPE] [-q] MASTER [FOLDER ...]\n";

// Progress is shown on a terminal only; messages clear its line first.
bool show_progress = false;
bool progress_shown = false;
std::mutex out_mutex;

void clear_progress() {
  if (progress_shown) {
    fputs("\r\033[K", stderr);
    progress_shown = false;
  }
}

void warn(const std::string &text) {
  std::lock_guard<std::mutex> lock(out_mutex);
  clear_progress();
  fprintf(stderr, "%s: %s\n", Prog, text.c_str());
}

[[noreturn]] void die(const std::string &text) {
  warn(text);
  exit(1);
}

// At most ten updates a second: the line is for the eye.
void progress(size_t found, size_t read, double rate) {
  static std::chrono::steady_clock::time_point last;
  if (!show_progress)
    return;
  std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
  if (progress_shown && now - last < std::chrono::milliseconds(100))
    return;
  last = now;
  std::lock_guard<std::mutex> lock(out_mutex);
  fprintf(stderr, "\r\033[K%zu files found, %zu read, %.0f files a second",
          found, read, rate);
  progress_shown = true;
}

// 9874 as "9,874".
std::string grouped(long n) {
  std::string digits = std::to_string(n);
  std::string out;
  int count = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    if (++count % 3 == 0 && i > 0)
      out.insert(out.begin(), ',');
  }
  return out;
}

std::string plural(long n, const char *one, const char *many) {
  return grouped(n) + " " + (n == 1 ? one : many);
}

// A path as shown in a message: control characters as "?".
std::string shown(const std::string &path) {
  std::string s = path;
  for (char &c : s)
    if (static_cast<unsigned char>(c) < 0x20)
      c = '?';
  return s;
}

std::string dir_of(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool read_file(const std::string &path, std::string *text, bool *exists) {
  FILE *fp = fopen(path.c_str(), "rb");
  *exists = fp != nullptr;
  text->clear();
  if (fp == nullptr)
    return errno == ENOENT;
  struct stat st;
  if (fstat(fileno(fp), &st) == 0 && st.st_size > 0)
    text->reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
    text->append(buf, n);
  bool ok = ferror(fp) == 0;
  fclose(fp);
  return ok;
}

// A type word mkindex takes and that fits in a master line.
bool valid_type(const std::string &type) {
  if (type != "cd" && type.compare(0, 3, "cas") != 0 &&
      type.compare(0, 3, "rec") != 0)
    return false;
  for (unsigned char c : type)
    if (c <= ' ' || c == '|' || c == 0x7F)
      return false;
  return true;
}

// The first field of a master line as mkindex reads it, or "" for a line
// that names no data file.
std::string master_name(const std::string &line) {
  std::string s = line.substr(0, line.find_first_of("\n\r\x1a"));
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos)
    return std::string();
  s = s.substr(b);
  size_t bar = s.find('|');
  return bar == std::string::npos ? std::string() : s.substr(0, bar);
}

std::string master_type(const std::string &line) {
  std::string s = line.substr(0, line.find_first_of("\n\r\x1a"));
  size_t bar = s.find('|');
  if (bar == std::string::npos)
    return std::string();
  return s.substr(bar + 1, s.find('|', bar + 1) - bar - 1);
}

std::vector<std::string> lines_of_master(const std::string &text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// Reads the tracks of files on threads threads; *errors gets the reason
// of each file that could not be read (empty for the others).
void read_files(std::vector<Track> *tracks, std::vector<std::string> *errors,
                unsigned threads, size_t found) {
  std::atomic<size_t> next(0), done(0);
  auto work = [&]() {
    for (;;) {
      size_t i = next++;
      if (i >= tracks->size())
        return;
      std::string why;
      if (!read_tags(&(*tracks)[i], &why))
        (*errors)[i] = why.empty() ? "cannot read" : why;
      done++;
    }
  };
  std::vector<std::thread> pool;
  threads = std::max(1u, std::min<unsigned>(threads, tracks->size()));
  for (unsigned k = 0; k < threads; k++)
    pool.emplace_back(work);
  auto start = std::chrono::steady_clock::now();
  while (show_progress && done < tracks->size()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    double secs = std::chrono::duration<double>(
                      std::chrono::steady_clock::now() - start).count();
    progress(found, done, secs > 0 ? done / secs : 0);
  }
  for (std::thread &t : pool)
    t.join();
}

unsigned thread_count() {
  const char *env = getenv("ALBUMS_IMPORT_THREADS");
  if (env != nullptr && *env != '\0') {
    char *end;
    long n = strtol(env, &end, 10);
    if (*end == '\0' && n >= 1 && n <= 256)
      return static_cast<unsigned>(n);
  }
  unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// A name for the k-th imported data file that no hand-typed line and no
// file of another owner takes.
std::string new_data_name(const std::string &stem, const std::string &dir,
                          const std::set<std::string> &taken, int *k) {
  for (;; (*k)++) {
    char num[16];
    snprintf(num, sizeof num, "%02d", *k);
    std::string name = stem + "-import-" + num + ".dat";
    struct stat st;
    if (taken.count(name) == 0 && lstat((dir + name).c_str(), &st) != 0) {
      (*k)++;
      return name;
    }
  }
}

// The master's name without its extension, made safe for a master line.
std::string data_stem(const std::string &master) {
  std::string stem = name_of(master);
  stem = stem.substr(0, stem.rfind('.'));
  for (char &c : stem) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == '|' || c == '~' || c == '\\' || u == 0x7F)
      c = '_';
  }
  return stem;
}

struct Identity {
  std::string dir, artists, title;
  bool operator<(const Identity &o) const {
    return std::tie(dir, artists, title) < std::tie(o.dir, o.artists, o.title);
  }
};


// path relative to the catalogue's folder dir when it lies there: the
// record stays true when the catalogue is reached by another path.
std::string in_folder(const std::string &path, const std::string &dir) {
  if (!dir.empty() && path.compare(0, dir.size(), dir) == 0)
    return path.substr(dir.size());
  return path;
}

// A cache line's file, with what tells whether it changed since.
struct CacheEntry {
  long long size;
  long long mtime;
  long length_ms;
  const std::string *line;
};

// Notes the F line rest (size|mtime|format|length|...|path) under its
// path; a line that does not read is left out, so its file is read anew.
void add_cache_entry(const std::string &rest,
                     std::unordered_map<std::string, CacheEntry> *cached) {
  size_t bars[12];
  size_t at = 0;
  for (int i = 0; i < 12; i++) {
    at = rest.find('|', at);
    if (at == std::string::npos)
      return;
    bars[i] = at++;
  }
  CacheEntry e;
  char *end;
  e.size = strtoll(rest.c_str(), &end, 10);
  if (end != rest.c_str() + bars[0])
    return;
  e.mtime = strtoll(rest.c_str() + bars[0] + 1, &end, 10);
  if (end != rest.c_str() + bars[1])
    return;
  e.length_ms = strtol(rest.c_str() + bars[2] + 1, &end, 10);
  if (end != rest.c_str() + bars[3])
    return;
  e.line = &rest;
  (*cached)[rest.substr(bars[11] + 1)] = e;
}

// The type of the imported data files' master lines, "" when none.
std::string type_before(const std::vector<std::string> &lines,
                        const std::vector<std::string> &owned) {
  for (const std::string &l : lines)
    if (std::find(owned.begin(), owned.end(), master_name(l)) != owned.end())
      return master_type(l);
  return std::string();
}

// Nothing changed since the last import: the same files with the same
// sizes and times, every one of them imported, and every file the last
// import wrote or indexed as it left it.  Sorts *found by path.
bool unchanged(std::vector<FoundFile> *found, const Glance &g,
               const std::string &dir) {
  if (found->size() != g.files.size() || g.written.empty())
    return false;
  std::sort(found->begin(), found->end(),
            [](const FoundFile &a, const FoundFile &b) { return a.path < b.path; });
  for (size_t i = 0; i < found->size(); i++) {
    const FoundFile &f = (*found)[i];
    const GlanceFile &c = g.files[i];
    if (c.path != f.path || c.size != f.size || c.mtime != f.mtime ||
        cut_seconds(c.length_ms) > MAX_CUT_SECONDS)
      return false;
  }
  for (const GlanceStamp &w : g.written) {
    std::string name(w.name);
    Stamp s = stamp_of(name[0] == '/' ? name : dir + name);
    if (s.size != w.size || s.mtime != w.mtime)
      return false;
  }
  return true;
}

// The albums whose tags disagreed: at most 20, then a count.
template <typename List>
void print_troubles(const List &troubles) {
  int n = 0;
  for (const auto &t : troubles)
    if (++n <= 20)
      fprintf(stderr, "  %.*s\n", static_cast<int>(t.size()), t.data());
  if (n > 20)
    fprintf(stderr, "  and %s\n",
            plural(n - 20, "album more", "albums more").c_str());
}

// The summary of an import that found nothing changed and wrote nothing.
int report_unchanged(const std::string &master, const Glance &g,
                     size_t files, size_t folders) {
  fprintf(stderr, "%s: %s (0 new, 0 changed, 0 gone) from %s in %s\n",
          shown(master).c_str(),
          plural(static_cast<long>(g.albums), "album", "albums").c_str(),
          plural(static_cast<long>(files), "file", "files").c_str(),
          plural(static_cast<long>(folders), "folder", "folders").c_str());
  print_troubles(g.troubles);
  return 0;
}

// The file mkindex reads for a data line's path: its extension replaced
// by ".dat".
std::string data_path(const std::string &path) {
  size_t dot = path.rfind('.');
  size_t sep = path.find_last_of("/\\");
  std::string p = path;
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
    p.erase(dot);
  return p + ".dat";
}

}  // namespace

int main(int argc, char **argv) {
  Prog = "albums-import";
  std::string type;
  bool quiet = false;
  int opt;
  while ((opt = getopt(argc, argv, "t:q")) != -1) {
    if (opt == 't') {
      type = optarg;
      if (!valid_type(type))
        die("invalid type " + shown(type) +
            " (cd, or a word beginning with cas or rec)");
    } else if (opt == 'q') {
      quiet = true;
    } else {
      fprintf(stderr, USAGE, Prog);
      return 1;
    }
  }
  if (optind >= argc) {
    fprintf(stderr, USAGE, Prog);
    return 1;
  }
  show_progress = !quiet && isatty(STDERR_FILENO);
  commit_init();
  tags_init();

  std::string master = argv[optind++];
  std::string mname = name_of(master);
  size_t dot = mname.rfind('.');
  if (dot == std::string::npos || dot == 0)
    die(shown(master) + ": the master file's name needs an extension, such as music.mst");
  std::string dir = dir_of(master);
  std::string base = master.substr(0, master.size() - (mname.size() - dot));
  std::string rec_path = record_path(master);
  {
    struct stat st;
    if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
      die(shown(master) + ": " + "the folder of the master file does not exist");
  }
  std::string why;
  if (!take_lock(base + ".lock", &why))
    die(shown(master) + ": " + why);

  // What the last import left.
  // A quick look first: the whole record is read only when something
  // changed.
  Record old;
  std::string rec_text;
  bool rec_exists;
  if (!read_file(rec_path, &rec_text, &rec_exists))
    die(shown(rec_path) + ": " + strerror(errno));
  Glance glance;
  bool glanced = rec_exists && glance_record(rec_text, &glance);
  bool parsed = false;
  auto parse_old = [&]() {
    if (!parse_record(rec_text, &old, &why))
      die(shown(rec_path) + ": " + why +
          "; move it away to import anew (its data files stay as typed by hand)");
    parsed = true;
  };
  if (rec_exists && !glanced)
    parse_old();
  std::string master_text;
  bool master_exists;
  if (!read_file(master, &master_text, &master_exists))
    die(shown(master) + ": " + strerror(errno));

  // The folders: those remembered, then those new on the command line.
  std::vector<std::string> roots;
  for (const std::string &f : parsed ? old.folders : glance.folders) {
    struct stat st;
    if (stat(f.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      die(shown(f) + ": imported before but gone; nothing written "
          "(remove its R line from " + shown(rec_path) + " to drop it)");
    roots.push_back(f);
  }
  for (; optind < argc; optind++) {
    char real[PATH_MAX];
    struct stat st;
    if (realpath(argv[optind], real) == nullptr)
      die(shown(argv[optind]) + ": " + strerror(errno));
    if (stat(real, &st) != 0 || !S_ISDIR(st.st_mode))
      die(shown(argv[optind]) + ": not a folder");
    if (strchr(real, '\n') != nullptr || strchr(real, '\r') != nullptr)
      die(shown(argv[optind]) + ": a line end in its name");
    if (std::find(roots.begin(), roots.end(), real) == roots.end())
      roots.push_back(real);
  }
  if (roots.empty())
    die(shown(master) + ": no folder to import; name one after the master file");

  // Find the files.
  std::vector<FoundFile> found;
  int skipped = 0;
  walk_folders(roots, thread_count(), &found, &skipped, warn, [](size_t n) {
    progress(n, 0, 0);
  });

  if (glanced && (type.empty() || type_before(lines_of_master(master_text),
                                              glance.data_files) == type) &&
      glance.folders == roots && skipped == 0 &&
      unchanged(&found, glance, dir))
    return report_unchanged(master, glance, found.size(), roots.size());
  if (!parsed && rec_exists)
    parse_old();

  // What the record knows of the files: size and time are read now, the
  // rest of a line only when its file is used.
  std::unordered_map<std::string, CacheEntry> cached;
  for (const RecordOther &o : old.others)
    if (o.kind == "F")
      add_cache_entry(o.rest, &cached);

  std::vector<Track> tracks, to_read;
  std::vector<std::string> errors_of_walk;
  for (const FoundFile &f : found) {
    if (f.path.find_first_of("\n\r") != std::string::npos) {
      warn(shown(f.path) + ": a line end in its name; not imported");
      skipped++;
      continue;
    }
    auto it = cached.find(f.path);
    Track t;
    if (it != cached.end() && it->second.size == f.size &&
        it->second.mtime == f.mtime && parse_cache_line(*it->second.line, &t)) {
      t.root = f.root;
      tracks.push_back(t);
      continue;
    }
    t.path = f.path;
    t.root = f.root;
    t.size = f.size;
    t.mtime = f.mtime;
    to_read.push_back(t);
  }
  std::vector<std::string> errors(to_read.size());
  read_files(&to_read, &errors, thread_count(), found.size());
  {
    std::lock_guard<std::mutex> lock(out_mutex);
    clear_progress();
    show_progress = false;
  }
  for (size_t i = 0; i < to_read.size(); i++) {
    if (!errors[i].empty()) {
      warn(shown(to_read[i].path) + ": " + errors[i] + "; skipped");
      skipped++;
    } else {
      tracks.push_back(to_read[i]);
    }
  }
  std::sort(tracks.begin(), tracks.end(),
            [](const Track &a, const Track &b) { return a.path < b.path; });
  Record rec;
  rec.folders = roots;
  std::vector<Track> usable;
  for (const Track &t : tracks) {
    rec.others.push_back({"F", cache_line(t)});
    if (cut_seconds(t.length_ms) > MAX_CUT_SECONDS) {
      warn(shown(t.path) + ": longer than 32767 seconds (546:07); skipped");
      skipped++;
      continue;
    }
    usable.push_back(t);
  }
  size_t files = tracks.size();

  std::vector<Album> albums = group_albums(usable, roots);

  // Where the imported data files go: the master's lines of the last
  // import's data files are replaced where the first of them stood.
  std::set<std::string> owned_before(old.data_files.begin(),
                                     old.data_files.end());
  std::vector<std::string> lines = lines_of_master(master_text);
  std::set<std::string> hand_names;
  std::string hand_text;
  for (const std::string &l : lines) {
    std::string n = master_name(l);
    if (owned_before.count(n) != 0) {
      if (type.empty())
        type = master_type(l);
    } else {
      hand_text += l;
      if (!n.empty())
        hand_names.insert(n);
    }
  }
  if (type.empty() || !valid_type(type))
    type = "cd";
  int hand_files = data_lines(hand_text);
  size_t room_files = hand_files >= MAX_DATA_FILES ? 0 : MAX_DATA_FILES - hand_files;
  size_t need_files = (albums.size() + ALBUMS_PER_FILE - 1) / ALBUMS_PER_FILE;
  KeyTexts hand_keys = index_catalogue(hand_text, dir, {});
  long room_albums = std::min<long>(
      static_cast<long>(room_files) * ALBUMS_PER_FILE,
      std::max(0, MAX_ALBUMS - hand_keys.albums));
  if (static_cast<long>(albums.size()) > room_albums)
    die(shown(master) + ": the library has " + grouped(albums.size()) +
        " albums, but only " + grouped(room_albums) +
        " fit (at most 500 albums a data file, 50 data files and 32,767 "
        "albums in a catalogue, " + plural(hand_files, "data file", "data files") +
        " and " + plural(hand_keys.albums, "album", "albums") +
        " typed by hand); nothing written");

  std::vector<std::string> names;
  for (const std::string &d : old.data_files)
    if (names.size() < need_files && hand_names.count(d) == 0)
      names.push_back(d);
  std::set<std::string> taken = hand_names;
  taken.insert(old.data_files.begin(), old.data_files.end());
  int k = 1;
  while (names.size() < need_files)
    names.push_back(new_data_name(data_stem(master), dir, taken, &k));
  rec.data_files = names;
  std::vector<std::string> texts = data_texts(albums, names, &rec);

  std::string new_master;
  std::string owned_lines;
  for (const std::string &n : names)
    owned_lines += n + "|" + type + "\n";
  bool placed = false;
  for (const std::string &l : lines) {
    if (owned_before.count(master_name(l)) != 0) {
      if (!placed)
        new_master += owned_lines;
      placed = true;
    } else {
      new_master += l;
    }
  }
  if (!placed) {
    if (!new_master.empty() && new_master.back() != '\n')
      new_master += '\n';
    new_master += owned_lines;
  }

  // Which albums are new, changed or gone since the last import.
  std::map<Identity, std::string> before, now;
  {
    std::map<std::pair<std::string, int>, const RecordAlbum *> by_place;
    for (const RecordAlbum &a : old.albums)
      by_place[{a.data_file, a.album}] = &a;
    for (const RecordOther &o : old.others) {
      if (o.kind != "B")
        continue;
      // B|data file|album|print|folder
      std::vector<std::string> f;
      size_t at = 0;
      for (int i = 0; i < 3; i++) {
        size_t bar = o.rest.find('|', at);
        if (bar == std::string::npos)
          break;
        f.push_back(o.rest.substr(at, bar - at));
        at = bar + 1;
      }
      if (f.size() != 3)
        continue;
      auto it = by_place.find({f[0], atoi(f[1].c_str())});
      if (it != by_place.end())
        before[{o.rest.substr(at), it->second->artists, it->second->title}] =
            f[2];
    }
  }
  for (size_t i = 0; i < albums.size(); i++) {
    const RecordAlbum &ra = rec.albums[i];
    std::string print = album_print(albums[i]);
    now[{albums[i].dir, ra.artists, ra.title}] = print;
    rec.others.push_back({"B", ra.data_file + "|" + std::to_string(ra.album) +
                                   "|" + print + "|" + albums[i].dir});
  }
  long added = 0, changed = 0, gone = 0;
  for (const auto &n : now) {
    auto it = before.find(n.first);
    if (it == before.end())
      added++;
    else if (it->second != n.second)
      changed++;
  }
  for (const auto &b : before)
    if (now.count(b.first) == 0)
      gone++;

  // Index and write everything at once.
  std::map<std::string, std::string> owned;
  for (size_t i = 0; i < names.size(); i++)
    owned[names[i]] = texts[i];
  KeyTexts keys = index_catalogue(new_master, dir, owned);
  std::vector<Output> outputs;
  Stamps kept;  // outputs that are already as they should be
  auto add = [&](const std::string &path, const std::string &text,
                 bool always) {
    std::string current;
    bool exists;
    if (!always && read_file(path, &current, &exists) && exists &&
        current == text) {
      kept[path] = stamp_of(path);
      return;
    }
    if (!check_target(path, &why))
      die(shown(why) + "; nothing written");
    outputs.push_back({path, text});
  };
  for (size_t i = 0; i < names.size(); i++)
    add(dir + names[i], texts[i], false);
  size_t record_at = outputs.size();
  add(rec_path, "", true);
  add(master, new_master, !master_exists);
  add(base + ".kar", keys.kar, true);
  add(base + ".kti", keys.kti, true);
  add(base + ".kcu", keys.kcu, true);
  add(base + ".sar", keys.sar, true);
  add(base + ".sti", keys.sti, true);
  add(base + ".scu", keys.scu, true);
  // The hand-typed data files the keys were made from.
  for (const std::string &l : lines_of_master(new_master)) {
    std::string n = master_name(l);
    if (!n.empty() && owned.count(n) == 0) {
      std::string path = n[0] == '/' || n[0] == '\\' ? n : dir + n;
      kept[data_path(path)] = stamp_of(data_path(path));
    }
  }
  for (const Album &a : albums) {
    if (a.troubles.empty())
      continue;
    std::string list;
    for (const std::string &t : a.troubles)
      list += (list.empty() ? "" : ", ") + t;
    rec.others.push_back({"T", a.artists + "|" + a.title + " (" + a.folder +
                                   "): " + list});
  }
  std::vector<std::string> dropped;
  for (const std::string &d : old.data_files)
    if (std::find(names.begin(), names.end(), d) == names.end() &&
        hand_names.count(d) == 0)
      dropped.push_back(dir + d);
  auto record_text = [&](const Stamps &written) {
    Record r = rec;
    const Stamps *both[] = {&kept, &written};
    for (const Stamps *s : both)
      for (const auto &w : *s)
        if (w.first != rec_path)
          r.others.push_back({"W", std::to_string(w.second.size) + "|" +
                                       std::to_string(w.second.mtime) + "|" +
                                       in_folder(w.first, dir)});
    return format_record(r);
  };
  if (!commit_files(outputs, record_at, record_text, dropped, &why))
    die(shown(why) + "; nothing written");

  // The summary, and the albums whose grouping had to settle a dispute.
  std::string summary = shown(master) + ": " +
      plural(static_cast<long>(albums.size()), "album", "albums") + " (" +
      grouped(added) + " new, " + grouped(changed) + " changed, " +
      grouped(gone) + " gone) from " +
      plural(static_cast<long>(files), "file", "files") + " in " +
      plural(static_cast<long>(roots.size()), "folder", "folders");
  if (skipped > 0)
    summary += "; " + plural(skipped, "file", "files") + " skipped";
  fprintf(stderr, "%s\n", summary.c_str());
  std::vector<std::string> troubles;
  for (const RecordOther &o : rec.others)
    if (o.kind == "T")
      troubles.push_back(o.rest);
  print_troubles(troubles);
  return skipped > 0 ? 2 : 0;
}
