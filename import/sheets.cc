// Cue sheets in the import: reading sheet files, remembering sheets in the
// record, and cutting the files they name into tracks.
#include "sheets.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cache.h"
#include "cue.h"

bool sheet_name(const char *name) {
  const char *dot = strrchr(name, '.');
  return dot != nullptr && dot != name && strcasecmp(dot + 1, "cue") == 0;
}

bool read_sheet_file(Track *t, std::string *why) {
  // O_NONBLOCK: a FIFO put in place after the walk must not stop the
  // import; it is refused below as not a regular file.
  int fd = open(t->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::string("cannot open: ") + strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *why = "not a regular file";
    return false;
  }
  if (st.st_size > CUE_MAX_BYTES) {
    close(fd);
    *why = "larger than 256 KiB: not a cue sheet";
    return false;
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < text.size()) {
    ssize_t n = read(fd, &text[got], text.size() - got);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      *why = std::string("cannot read: ") + strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0)
      break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(got);
  t->format = "CUE";
  t->length_ms = 0;
  t->cue = text;
  return true;
}

namespace {

const char *const SHEETS_MARK = "sheets";

// A path as shown in a message: control characters as "?".
std::string shown(const std::string &path) {
  std::string s = path;
  for (char &c : s)
    if (static_cast<unsigned char>(c) < 0x20)
      c = '?';
  return s;
}

std::string lower(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Milliseconds of frames, to the nearest.
long frames_ms(long long frames) {
  return static_cast<long>((frames * 1000 + CUE_FRAMES / 2) / CUE_FRAMES);
}

const long long SAMPLES_PER_FRAME = 44100 / CUE_FRAMES;

// The tracks of one sheet, and the files (indexes into the tracks read)
// they cut.
struct Cutting {
  std::string name;  // the sheet's path as messages give it
  std::vector<size_t> files;
};

// A track per audio track of sheet s: images[f] is the read track of the
// sheet's file f.
void cut_files(const CueSheet &s, const std::vector<const Track *> &images,
               std::vector<Track> *out) {
  for (size_t i = 0; i < s.tracks.size(); i++) {
    const CueTrack &ct = s.tracks[i];
    if (!ct.audio)
      continue;
    const Track &image = *images[static_cast<size_t>(ct.file)];
    long long end = -1;
    for (size_t j = i + 1; j < s.tracks.size() && end < 0; j++)
      if (s.tracks[j].file == ct.file)
        end = s.tracks[j].start;
    Track t = image;
    t.cue.clear();
    t.start = ct.start * SAMPLES_PER_FRAME;
    t.end = end < 0 ? -1 : end * SAMPLES_PER_FRAME;
    t.length_ms = end < 0 ? image.length_ms - frames_ms(ct.start)
                          : frames_ms(end - ct.start);
    if (!s.title.empty())
      t.album = s.title;
    if (!s.performer.empty())
      t.album_artists = {s.performer};
    if (!ct.performer.empty())
      t.artists = {ct.performer};
    else if (!s.performer.empty())
      t.artists = {s.performer};
    if (!s.date.empty())
      t.date = s.date;
    if (s.disc > 0)
      t.disc = s.disc;
    t.track = ct.number;
    t.title = ct.title;
    if (t.title.empty()) {
      char title[16];
      snprintf(title, sizeof title, "Track %02d", ct.number);
      t.title = title;
    }
    out->push_back(t);
  }
}

// False with *line and *why when an INDEX 01 of s lies at or past the end
// of its file.
bool within_files(const CueSheet &s, const std::vector<const Track *> &images,
                  int *line, std::string *why) {
  for (const CueTrack &ct : s.tracks) {
    const Track &image = *images[static_cast<size_t>(ct.file)];
    if (frames_ms(ct.start) >= image.length_ms) {
      long sec = (image.length_ms + 500) / 1000;
      char text[96];
      snprintf(text, sizeof text,
               "INDEX 01 past the end of its file (%ld:%02ld long)", sec / 60,
               sec % 60);
      *line = ct.start_line;
      *why = text;
      return false;
    }
  }
  return true;
}

}  // namespace

SheetMemory remembered_sheets(const std::vector<RecordOther> &others) {
  SheetMemory m;
  for (const RecordOther &o : others) {
    if (o.kind == "S" && o.rest == SHEETS_MARK)
      m.known = true;
    if (o.kind != "Q")
      continue;
    size_t bar = o.rest.find('|');
    std::string text;
    if (bar == std::string::npos || bar + 1 == o.rest.size() ||
        !unescape_field(o.rest.substr(0, bar), &text))
      continue;
    m.texts[o.rest.substr(bar + 1)] = text;
  }
  return m;
}

bool sheets_known(const std::string &record_text) {
  return record_text.find(std::string("\nS|") + SHEETS_MARK + "\n") !=
         std::string::npos;
}

bool remember_sheet(const SheetMemory &m, Track *t) {
  auto it = m.texts.find(t->path);
  if (it != m.texts.end()) {
    t->cue = it->second;
    return true;
  }
  // A FLAC file may carry a sheet the record did not look for.
  return t->format != "CUE" && (m.known || t->format != "FLAC");
}

void sheet_lines(const std::vector<Track> &tracks,
                 std::vector<RecordOther> *others) {
  others->push_back({"S", SHEETS_MARK});
  for (const Track &t : tracks)
    if (!t.cue.empty())
      others->push_back({"Q", escape_field(t.cue) + "|" + t.path});
}

int apply_sheets(const std::vector<Track> &tracks, std::vector<Track> *out,
                 std::set<std::string> *bad,
                 const std::function<void(const std::string &)> &warn) {
  std::map<std::string, size_t> by_path, by_lower;
  for (size_t i = 0; i < tracks.size(); i++)
    if (tracks[i].format != "CUE") {
      by_path[tracks[i].path] = i;
      by_lower.emplace(lower(tracks[i].path), i);
    }
  std::vector<bool> cut(tracks.size(), false);
  std::vector<Track> cuts;
  int count = 0;
  auto refuse = [&](const std::string &name, const std::string &path, int line,
                    const std::string &why) {
    warn(name + " line " + std::to_string(line) + ": " + why +
         "; sheet not used");
    bad->insert(path);
    count++;
  };

  // Sheet files first: a sheet beside a file is the one its owner keeps.
  for (const Track &sheet_file : tracks) {
    if (sheet_file.format != "CUE")
      continue;
    CueSheet s;
    int line;
    std::string why, name = shown(sheet_file.path) + ":";
    if (!parse_cue(sheet_file.cue, false, &s, &line, &why)) {
      refuse(name, sheet_file.path, line, why);
      continue;
    }
    std::string dir = sheet_file.path.substr(0, sheet_file.path.rfind('/'));
    std::vector<const Track *> images;
    std::vector<size_t> used;
    for (const CueFile &f : s.files) {
      std::string rel = f.name;
      for (char &c : rel)
        if (c == '\\')
          c = '/';
      std::string path = dir + "/" + rel;
      auto it = by_path.find(path);
      bool found = it != by_path.end();
      if (!found) {
        it = by_lower.find(lower(path));
        found = it != by_lower.end();
      }
      if (!found) {
        struct stat st;
        why = "FILE \"" + shown(f.name) + "\" " +
              (stat(path.c_str(), &st) == 0 ? "is not an audio file it reads"
                                            : "is not there");
        break;
      }
      if (cut[it->second] ||
          std::find(used.begin(), used.end(), it->second) != used.end()) {
        why = "FILE \"" + shown(f.name) + "\" is cut by another sheet too";
        break;
      }
      used.push_back(it->second);
      images.push_back(&tracks[it->second]);
    }
    if (images.size() != s.files.size()) {
      refuse(name, sheet_file.path, s.files[images.size()].line, why);
      continue;
    }
    if (!within_files(s, images, &line, &why)) {
      refuse(name, sheet_file.path, line, why);
      continue;
    }
    // A file the sheet gives no track is imported as it is.
    for (const CueTrack &ct : s.tracks)
      if (ct.audio)
        cut[used[static_cast<size_t>(ct.file)]] = true;
    cut_files(s, images, &cuts);
  }

  // Then the sheets files carry.
  for (size_t i = 0; i < tracks.size(); i++) {
    const Track &t = tracks[i];
    if (t.format == "CUE" || t.cue.empty() || cut[i])
      continue;
    CueSheet s;
    int line;
    std::string why, name = shown(t.path) + ": its cue sheet,";
    std::vector<const Track *> images = {&t};
    if (!parse_cue(t.cue, true, &s, &line, &why) ||
        !within_files(s, images, &line, &why)) {
      refuse(name, t.path, line, why);
      continue;
    }
    cut[i] = true;
    cut_files(s, images, &cuts);
  }

  for (size_t i = 0; i < tracks.size(); i++)
    if (tracks[i].format != "CUE" && !cut[i])
      out->push_back(tracks[i]);
  out->insert(out->end(), cuts.begin(), cuts.end());
  return count;
}
