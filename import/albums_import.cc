// albums-import: builds and keeps up to date the catalogue of a master
// file from folders of music files.  The stages: find the files, read
// their tags (on all cores, only files new or changed since the record
// was written), group them into albums, and write the data files, the
// master file, the record and the key files all at once.
#include <getopt.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "cache.h"
#include "catalogue.h"
#include "commit.h"
#include "define.h"
#include "flac_sheet.h"
#include "glance.h"
#include "group.h"
#include "index.h"
#include "master.h"
#include "open_in.h"
#include "record.h"
#include "sheets.h"
#include "summary.h"
#include "tags.h"
#include "walk.h"

namespace {

const char *const USAGE =
    "Usage: %s [-h] [-q] [-f folder] [-t type] master [folder ...]\n";
const char *const OPTIONS =
    "  -h, --help  print this help and exit\n"
    "  -f folder   forget a remembered folder: its albums go at this import\n"
    "  -q          no progress line\n"
    "  -t type     the type of the imported data files: cd, cassette or "
    "records\n";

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

// The walk of the folders.  It starts before the record is read and
// checked, which may still end the import.
std::unique_ptr<FolderWalk> walk;

// The one fatal end: nothing has been written when it is called.  A
// walk under way is let finish, so that no thread runs on at the exit.
[[noreturn]] void die(const std::string &text) {
  walk.reset();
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

void end_progress() {
  std::lock_guard<std::mutex> lock(out_mutex);
  clear_progress();
  show_progress = false;
}

// A path as shown in a message: control characters as "?".
std::string shown(const std::string &path) {
  std::string s = path;
  for (char &c : s)
    if (static_cast<unsigned char>(c) < 0x20)
      c = '?';
  return s;
}

// False only when the file exists and cannot be read, or is not a
// regular file (a FIFO would hold the import up): errno says why.
bool read_file(const std::string &path, std::string *text, bool *exists) {
  FILE *fp = open_in(path.c_str());
  *exists = fp != nullptr || errno != ENOENT;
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
  int err = errno;
  fclose(fp);
  errno = err;
  return ok;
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

// path relative to the catalogue's folder dir when it lies there: the
// record stays true when the catalogue is reached by another path.
std::string in_folder(const std::string &path, const std::string &dir) {
  if (!dir.empty() && path.compare(0, dir.size(), dir) == 0)
    return path.substr(dir.size());
  return path;
}

// Everything one import knows, stage by stage.
struct Import {
  std::string master;    // as given
  std::string dir;       // its folder, "" or ending in "/"
  std::string base;      // master without its extension
  std::string rec_path;  // the record
  std::string type;      // of the imported data files; "" until known
  std::vector<std::string> new_folders;
  std::vector<std::string> forget;  // remembered folders to drop (-f)

  std::string rec_text;  // the last import's record, when there is one
  bool rec_exists = false;
  Glance glance;
  bool glanced = false;
  Record old;
  bool parsed = false;
  std::string master_text;
  bool master_exists = false;

  std::vector<std::string> roots;
  std::vector<FoundFile> found;
  int skipped = 0;
  std::vector<Track> tracks;  // read or remembered, in path order
  std::vector<Track> usable;  // those that go into the catalogue
  long files = 0;             // the files they come from
};

void parse_args(int argc, char **argv, Import *im) {
  bool quiet = false;
  int opt;
  static const option long_options[] = {{"help", no_argument, nullptr, 'h'},
                                        {nullptr, 0, nullptr, 0}};
  // Option errors name the program as every other message does, not by
  // the path it was started with.
  opterr = 0;
  while ((opt = getopt_long(argc, argv, "ht:qf:", long_options, nullptr)) !=
         -1) {
    if (opt == 'h') {
      printf(USAGE, Prog);
      fputs(OPTIONS, stdout);
      exit(0);
    } else if (opt == 't') {
      im->type = optarg;
      if (!valid_type(im->type))
        die("invalid type " + shown(im->type) +
            " (cd, or a word beginning with cas or rec)");
    } else if (opt == 'q') {
      quiet = true;
    } else if (opt == 'f') {
      im->forget.push_back(optarg);
    } else {
      if (optopt == 't' || optopt == 'f')
        fprintf(stderr, "%s: option -%c needs a value\n", Prog, optopt);
      else if (optopt != 0)
        fprintf(stderr, "%s: invalid option -- '%c'\n", Prog, optopt);
      else
        fprintf(stderr, "%s: invalid option %s\n", Prog, argv[optind - 1]);
      fprintf(stderr, USAGE, Prog);
      exit(1);
    }
  }
  if (optind >= argc) {
    fprintf(stderr, USAGE, Prog);
    exit(1);
  }
  show_progress = !quiet && isatty(STDERR_FILENO);
  im->master = argv[optind++];
  for (; optind < argc; optind++)
    im->new_folders.push_back(argv[optind]);
}

void full_record(Import *im) {
  std::string why;
  bool read = parse_record(im->rec_text, &im->old, &why, true);
  // The importer's own lines too: a number out of the range it writes
  // would be used in sums and lengths.
  Track t;
  for (const RecordOther &o : im->old.others)
    if (read && o.kind == "F" && !parse_cache_line(o.rest, &t)) {
      why = "line " + std::to_string(o.line) +
            ": file line is not as the importer writes it";
      read = false;
    }
  if (!read)
    die(shown(im->rec_path) + ": " + why +
        "; move it away to import anew (its data files stay as typed by hand)");
  im->parsed = true;
}

// The folders named on the command line, as absolute paths.  Checked
// before anything is made.
void resolve_new_folders(Import *im) {
  for (std::string &arg : im->new_folders) {
    char real[PATH_MAX];
    struct stat st;
    if (realpath(arg.c_str(), real) == nullptr)
      die(shown(arg) + ": " + strerror(errno));
    if (stat(real, &st) != 0 || !S_ISDIR(st.st_mode))
      die(shown(arg) + ": not a folder");
    if (strpbrk(real, "\n\r") != nullptr)
      die(shown(arg) + ": a line end in its name");
    arg = real;
  }
  // A folder to forget is as the record names it, though it may be gone.
  for (std::string &arg : im->forget) {
    char real[PATH_MAX], cwd[PATH_MAX];
    if (realpath(arg.c_str(), real) != nullptr)
      arg = real;
    else if (arg[0] != '/' && getcwd(cwd, sizeof cwd) != nullptr)
      arg = std::string(cwd) + "/" + arg;
    while (arg.size() > 1 && arg.back() == '/')
      arg.pop_back();
  }
}

// Checks the master file's name and folder and the folders named, and
// takes the lock.
void open_catalogue(Import *im) {
  const std::string &master = im->master;
  size_t slash = master.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = master.rfind('.');
  if (dot == std::string::npos || dot <= start)
    die(shown(master) +
        ": the master file's name needs an extension, such as music.mst");
  im->dir = master.substr(0, start);
  im->base = master.substr(0, dot);
  im->rec_path = record_path(master);
  struct stat st;
  if (stat(im->dir.empty() ? "." : im->dir.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode))
    die(shown(master) + ": the folder of the master file does not exist");
  resolve_new_folders(im);
  if (im->new_folders.empty() && access(im->rec_path.c_str(), F_OK) != 0)
    die(shown(master) +
        ": no folder to import; name one after the master file");
  std::string why;
  if (!take_lock(master, im->dir, &why))
    die(shown(master) + ": " + why);
}

// Reads what the last import left: a quick look at the record (the whole
// of it only when the look finds something wrong) and the master file.
void read_catalogue(Import *im) {
  const std::string &master = im->master;
  if (!read_file(im->rec_path, &im->rec_text, &im->rec_exists))
    die(shown(im->rec_path) + ": " + strerror(errno));
  im->glanced = im->rec_exists && glance_record(im->rec_text, &im->glance);
  if (im->rec_exists && !im->glanced)
    full_record(im);
  if (!read_file(master, &im->master_text, &im->master_exists))
    die(shown(master) + ": " + strerror(errno));
}

// The folders but those to forget.
std::vector<std::string> without(std::vector<std::string> folders,
                                 const std::vector<std::string> &forget) {
  for (const std::string &f : forget)
    folders.erase(std::remove(folders.begin(), folders.end(), f),
                  folders.end());
  return folders;
}

// The folders with new ones last, each once.
std::vector<std::string> with_new(std::vector<std::string> folders,
                                  const std::vector<std::string> &add) {
  for (const std::string &f : add)
    if (std::find(folders.begin(), folders.end(), f) == folders.end())
      folders.push_back(f);
  return folders;
}

// A word of a command as the shell must be given it.
std::string quoted(const std::string &word) {
  if (!word.empty() &&
      word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                             "0123456789_./+,:=@%-") == std::string::npos)
    return word;
  std::string q = "'";
  for (char c : word)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The folders: those remembered but those forgotten, then those new on
// the command line.  A remembered folder that is gone ends the import,
// with the command that drops it.
void choose_folders(Import *im) {
  const std::vector<std::string> &before =
      im->parsed ? im->old.folders : im->glance.folders;
  for (const std::string &f : im->forget)
    if (std::find(before.begin(), before.end(), f) == before.end())
      die(shown(f) + ": not a folder this catalogue was imported from");
  std::vector<std::string> gone;
  for (const std::string &f : before) {
    if (std::find(im->forget.begin(), im->forget.end(), f) != im->forget.end())
      continue;
    struct stat st;
    if (stat(f.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      gone.push_back(f);
    else
      im->roots.push_back(f);
  }
  if (!gone.empty()) {
    std::string command = "albums-import";
    if (!im->type.empty())
      command += " -t " + quoted(im->type);
    for (const std::string &f : im->forget)
      command += " -f " + quoted(f);
    for (const std::string &g : gone)
      command += " -f " + quoted(g);
    command += " " + quoted(im->master);
    for (const std::string &f : im->new_folders)
      command += " " + quoted(f);
    for (size_t i = 0; i + 1 < gone.size(); i++)
      warn(shown(gone[i]) + ": imported before but gone");
    die(shown(gone.back()) + ": imported before but gone; nothing written (" +
        (gone.size() == 1 ? "to drop it and its albums: "
                          : "to drop them and their albums: ") +
        shown(command) + ")");
  }
  im->roots = with_new(im->roots, im->new_folders);
  if (im->roots.empty())
    die(shown(im->master) +
        ": no folder to import; name one after the master file");
}

// Nothing changed since the last import: the same folders and type, the
// same files with the same sizes and times, every one of them imported,
// and every file the last import wrote or indexed as it left it.
bool nothing_changed(Import *im) {
  const Glance &g = im->glance;
  if (!im->glanced || !g.measured || g.folders != im->roots ||
      im->skipped != 0 || im->found.size() != g.files.size() ||
      g.written.empty())
    return false;
  if (!im->type.empty() &&
      type_before(lines_of_master(im->master_text), g.data_files) != im->type)
    return false;
  // The record lists the files in the order the walk found them.
  for (size_t i = 0; i < im->found.size(); i++) {
    const FoundFile &f = im->found[i];
    const GlanceFile &c = g.files[i];
    if (c.path != f.path || c.size != f.size || c.mtime != f.mtime ||
        cut_seconds(c.length_ms) > MAX_CUT_SECONDS)
      return false;
  }
  // The record must have written this master file: one shared with a
  // master file of another extension (cat.txt, then cat.mst) is no proof.
  bool master_written = false;
  for (const GlanceStamp &w : g.written) {
    std::string name(w.name);
    if (name == in_folder(im->master, im->dir))
      master_written = true;
    Stamp s = stamp_of(name[0] == '/' ? name : im->dir + name);
    if (s.size != w.size || s.mtime != w.mtime)
      return false;
  }
  return master_written;
}

// The F lines of the record by path, each parsed only when its file is
// used.
struct CacheEntry {
  long long size;
  long long mtime;
  const std::string *line;
};

void add_cache_entry(const std::string &rest,
                     std::unordered_map<std::string, CacheEntry> *cached) {
  // size|mtime|...|path: the path after the twelfth bar.
  size_t at = 0, bar1 = 0, bar2 = 0;
  for (int i = 0; i < 12; i++) {
    at = rest.find('|', at);
    if (at == std::string::npos)
      return;
    if (i == 0)
      bar1 = at;
    if (i == 1)
      bar2 = at;
    at++;
  }
  CacheEntry e;
  char *end;
  e.size = strtoll(rest.c_str(), &end, 10);
  if (end != rest.c_str() + bar1)
    return;
  e.mtime = strtoll(rest.c_str() + bar1 + 1, &end, 10);
  if (end != rest.c_str() + bar2)
    return;
  e.line = &rest;
  (*cached)[rest.substr(at)] = e;
}

// The F lines by path below the imported folder they were found in: a
// folder moved, or copied, and imported anew is not read again.
std::unordered_map<std::string, CacheEntry> by_relative_path(
    const std::unordered_map<std::string, CacheEntry> &cached,
    const std::vector<std::string> &folders) {
  std::unordered_map<std::string, CacheEntry> out;
  out.reserve(cached.size());
  for (const auto &c : cached)
    for (const std::string &f : folders)
      if (c.first.size() > f.size() + 1 && c.first[f.size()] == '/' &&
          c.first.compare(0, f.size(), f) == 0) {
        out.emplace(c.first.substr(f.size() + 1), c.second);
        break;
      }
  return out;
}

// Reads the tags of tracks on threads threads; *errors gets the reason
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
      Track *t = &(*tracks)[i];
      bool read = sheet_name(t->path.c_str()) ? read_sheet_file(t, &why)
                                              : read_tags(t, &why);
      if (!read)
        (*errors)[i] = why.empty() ? "cannot read" : why;
      else if (!sheet_name(t->path.c_str()))
        read_flac_sheet(t);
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

// The tracks of the found files: remembered when the record knows the
// file as it is, read otherwise.  Files that cannot be read, whose path
// cannot be recorded, or that are too long for a cut line are reported
// and skipped.
void read_tracks(Import *im) {
  std::unordered_map<std::string, CacheEntry> cached;
  cached.reserve(im->found.size());
  bool gapless = false, measured = false;
  for (const RecordOther &o : im->old.others) {
    if (o.kind == "F")
      add_cache_entry(o.rest, &cached);
    gapless = gapless || o.kind == "L";
    measured = measured || (o.kind == "L" && o.rest == LENGTHS_MEASURED);
  }
  SheetMemory sheets = remembered_sheets(im->old.others);

  std::unordered_map<std::string, CacheEntry> moved;
  bool moved_made = false;
  std::vector<Track> to_read;
  for (const FoundFile &f : im->found) {
    if (f.path.find_first_of("\n\r") != std::string::npos) {
      warn(shown(f.path) + ": a line end in its name; not imported");
      im->skipped++;
      continue;
    }
    Track t;
    const CacheEntry *hit = nullptr;
    auto it = cached.find(f.path);
    if (it != cached.end()) {
      hit = &it->second;
    } else {
      if (!moved_made)
        moved = by_relative_path(cached, im->old.folders);
      moved_made = true;
      const std::string &root = im->roots[static_cast<size_t>(f.root)];
      auto m = f.path.size() > root.size() + 1
                   ? moved.find(f.path.substr(root.size() + 1))
                   : moved.end();
      if (m != moved.end())
        hit = &m->second;
    }
    // A record without its L line counted the encoder's delay and padding
    // in the lengths of MP3 and M4A files; one without LENGTHS_MEASURED
    // took some Ogg lengths short and MP3s cut short whole: they are
    // measured again.
    if (hit != nullptr && hit->size == f.size && hit->mtime == f.mtime &&
        parse_cache_line(*hit->line, &t) &&
        (gapless || t.format != "M4A") &&
        (measured || (t.format != "MP3" && t.format != "Ogg" &&
                      t.format != "Opus")) &&
        remember_sheet(sheets, &t)) {
      t.path = f.path;
      t.root = f.root;
      im->tracks.push_back(t);
      continue;
    }
    t = Track();
    t.path = f.path;
    t.root = f.root;
    t.size = f.size;
    t.mtime = f.mtime;
    to_read.push_back(t);
  }
  std::vector<std::string> errors(to_read.size());
  read_files(&to_read, &errors, thread_count(), im->found.size());
  end_progress();
  for (size_t i = 0; i < to_read.size(); i++) {
    if (errors[i].empty()) {
      im->tracks.push_back(to_read[i]);
      continue;
    }
    warn(shown(to_read[i].path) + ": " + errors[i] + "; skipped");
    im->skipped++;
  }
  std::sort(im->tracks.begin(), im->tracks.end(),
            [](const Track &a, const Track &b) { return a.path < b.path; });
  // A bad sheet is not remembered, so that it is told again.
  std::vector<Track> cut;
  std::set<std::string> bad;
  im->skipped += apply_sheets(im->tracks, &cut, &bad, warn);
  size_t bad_sheets = 0;  // files that are bad sheets; not imported
  for (const Track &t : im->tracks)
    bad_sheets += bad.count(t.path) != 0 && t.format == "CUE";
  long files = static_cast<long>(im->tracks.size() - bad_sheets);
  im->tracks.erase(std::remove_if(im->tracks.begin(), im->tracks.end(),
                                  [&bad](const Track &t) {
                                    return bad.count(t.path) != 0;
                                  }),
                   im->tracks.end());
  std::set<std::string> too_long;
  for (const Track &t : cut) {
    if (cut_seconds(t.length_ms) > MAX_CUT_SECONDS) {
      if (too_long.insert(t.path).second) {
        warn(shown(t.path) + ": longer than 32767 seconds (546:07); skipped");
        im->skipped++;
      }
      continue;
    }
    im->usable.push_back(t);
  }
  im->files = files - static_cast<long>(too_long.size());
}

// Writes the catalogue of albums, all or nothing, and says what it did.
// Returns the exit status.
int write_catalogue(Import *im, const std::vector<Album> &albums) {
  const Record &old = im->old;
  const std::string &dir = im->dir;

  // The master's lines: the importer's own, and the hand-typed ones.
  std::vector<std::string> lines = lines_of_master(im->master_text);
  std::set<std::string> owned_before(old.data_files.begin(),
                                     old.data_files.end());
  std::set<std::string> hand_names;
  std::string hand_text;
  for (const std::string &l : lines) {
    std::string n = master_name(l);
    if (owned_before.count(n) != 0)
      continue;
    hand_text += l;
    if (!n.empty())
      hand_names.insert(n);
  }
  if (im->type.empty())
    im->type = type_before(lines, old.data_files);
  if (!valid_type(im->type))
    im->type = "cd";

  // The format's limits, counting what was typed by hand.
  int hand_files = data_lines(hand_text);
  long hand_albums = index_catalogue(hand_text, dir, {}).albums;
  long room = std::min<long>(
      std::max(0, MAX_DATA_FILES - hand_files) * long(ALBUMS_PER_FILE),
      std::max(0L, MAX_ALBUMS - hand_albums));
  long count = static_cast<long>(albums.size());
  if (count > room)
    die(shown(im->master) + ": the library has " +
        plural(count, "album", "albums") + ", but only " + grouped(room) +
        " fit (at most 500 albums a data file, 50 data files and 32,767 "
        "albums in a catalogue, " +
        plural(hand_files, "data file", "data files") + " and " +
        plural(hand_albums, "album", "albums") + " typed by hand); nothing written");

  // The texts.
  Record rec;
  rec.folders = im->roots;
  size_t need = (albums.size() + ALBUMS_PER_FILE - 1) / ALBUMS_PER_FILE;
  std::vector<std::string> names =
      data_names(im->master, dir, need, old.data_files, hand_names);
  rec.data_files = names;
  std::vector<std::string> texts = data_texts(albums, names, &rec);
  std::string new_master = new_master_text(lines, owned_before, names, im->type);
  // How the lengths were measured.
  rec.others.push_back({"L", LENGTHS_MEASURED});
  // The files as the walk found them, so that the next import can tell
  // an unchanged library by going through the two lists side by side.
  std::unordered_map<std::string_view, const Track *> by_path;
  by_path.reserve(im->tracks.size());
  for (const Track &t : im->tracks)
    by_path.emplace(t.path, &t);
  for (const FoundFile &f : im->found) {
    auto it = by_path.find(f.path);
    if (it != by_path.end())
      rec.others.push_back({"F", cache_line(*it->second)});
  }
  sheet_lines(im->tracks, &rec.others);
  Changes changes = album_changes(albums, old, &rec);
  for (const Album &a : albums)
    if (!a.troubles.empty())
      rec.others.push_back({"T", trouble_line(a)});
  std::map<std::string, std::string> owned;
  for (size_t i = 0; i < names.size(); i++)
    owned[names[i]] = texts[i];
  KeyTexts keys = index_catalogue(new_master, dir, owned);

  // What to write: a data file or master file already as it should be is
  // left alone; the record is made last, with the stamps of the others.
  std::vector<Output> outputs;
  Stamps kept;
  std::string why;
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
  add(im->rec_path, "", true);
  add(im->master, new_master, !im->master_exists);
  const std::pair<const char *, const std::string *> key_files[] = {
      {".kar", &keys.kar}, {".kti", &keys.kti}, {".kcu", &keys.kcu},
      {".sar", &keys.sar}, {".sti", &keys.sti}, {".scu", &keys.scu},
      {".kaw", &keys.kaw}, {".ktw", &keys.ktw}, {".kcw", &keys.kcw},
      {".saw", &keys.saw}, {".stw", &keys.stw}, {".scw", &keys.scw}};
  for (const auto &kf : key_files)
    add(im->base + kf.first, *kf.second, true);
  // The hand-typed data files the keys were made from.
  for (const std::string &l : lines_of_master(new_master)) {
    std::string n = master_name(l);
    if (!n.empty() && owned.count(n) == 0) {
      std::string path = data_path(n[0] == '/' || n[0] == '\\' ? n : dir + n);
      kept[path] = stamp_of(path);
    }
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
        if (w.first != im->rec_path)
          r.others.push_back({"W", std::to_string(w.second.size) + "|" +
                                       std::to_string(w.second.mtime) + "|" +
                                       in_folder(w.first, dir)});
    return format_record(r);
  };
  if (!commit_files(outputs, record_at, record_text, dropped, &why))
    die(shown(why) + "; nothing written");

  fprintf(stderr, "%s\n",
          summary_line(shown(im->master), count, changes,
                       im->files,
                       static_cast<long>(im->roots.size()), im->skipped)
              .c_str());
  std::vector<std::string_view> troubles;
  for (const RecordOther &o : rec.others)
    if (o.kind == "T")
      troubles.push_back(o.rest);
  print_troubles(troubles);
  return im->skipped > 0 ? 2 : 0;
}

}  // namespace

int main(int argc, char **argv) {
  Prog = "albums-import";
  Import im;
  parse_args(argc, argv, &im);
  commit_init();
  tags_init();
  open_catalogue(&im);
  // The folders the record names first are nearly always all of them:
  // they are walked while the record is read, and walked again only when
  // it names others.
  walk.reset(new FolderWalk(
      with_new(without(first_folders(im.rec_path), im.forget), im.new_folders),
      thread_count()));
  read_catalogue(&im);
  choose_folders(&im);
  if (walk->roots() != im.roots)
    walk.reset(new FolderWalk(im.roots, thread_count()));
  walk->files(&im.found, &im.skipped, warn,
              [](size_t n) { progress(n, 0, 0); });
  walk.reset();
  if (sheets_known(im.rec_text) && nothing_changed(&im)) {
    end_progress();
    fprintf(stderr, "%s\n",
            summary_line(shown(im.master), static_cast<long>(im.glance.albums),
                         Changes(), static_cast<long>(im.found.size()),
                         static_cast<long>(im.roots.size()), 0)
                .c_str());
    print_troubles(im.glance.troubles);
    exit(0);
  }
  if (im.rec_exists && !im.parsed)
    full_record(&im);

  read_tracks(&im);
  std::vector<Album> albums = group_albums(im.usable, im.roots);
  // Ends at once: taking apart what the import built, piece by piece,
  // would take longer than all the work of an unchanged import.
  exit(write_catalogue(&im, albums));
}
