// Building the imported data files.
#include "catalogue.h"

#include <cstdio>
#include <cstring>

#include "side_length.h"
#include "text.h"

namespace {

// The room for a line's text, leaving one byte of LINE_MAX_BYTES for its line feed.
const size_t LINE_MAX_TEXT = LINE_MAX_BYTES - 1;

// Shortens *field so that a line of used bytes besides it fits.
void fit(std::string *field, size_t used) {
  // When the other fields already take the whole line, the field is cut to nothing.
  size_t room = used >= LINE_MAX_TEXT ? 0 : LINE_MAX_TEXT - used;
  *field = cut_utf8(*field, room);
}

}  // namespace

std::string album_line(const Album &a) {
  std::string artists = a.artists, title = a.title, folder = a.folder;
  // The year and format are never shortened; the 4 counts the bars between the five fields.
  size_t fixed = a.year.size() + a.format.size() + 4;
  fit(&folder, fixed + artists.size() + title.size());
  // Each later fit counts the fields already shortened, so the title gains whatever the folder
  // gave up.
  fit(&title, fixed + artists.size() + folder.size());
  fit(&artists, fixed + title.size() + folder.size());
  return artists + "|" + title + "|" + a.year + "|" + a.format + "|" + folder;
}

// The rounding albums-render counts a side by: one place for both.
long cut_seconds(long length_ms) {
  return whole_seconds(length_ms);
}

std::string cut_line(const Cut &c) {
  long sec = cut_seconds(c.length_ms);
  char time[32];
  snprintf(time, sizeof time, "%ld:%02ld", sec / 60, sec % 60);
  std::string title = c.title, artist = c.artist;
  // The 2 counts the leading space and the bar before the time; 125 seconds gives "2:05", so fixed
  // is 6.
  size_t fixed = 2 + strlen(time);
  if (!artist.empty())
    fit(&artist, fixed + 1 + title.size());
  fit(&title, fixed + (artist.empty() ? 0 : 1 + artist.size()));
  std::string line = " " + title + "|" + time;
  if (!artist.empty())
    line += "|" + artist;
  return line;
}

// The cut's title as the record gives it: the line's first field.
static std::string title_written(const std::string &line) {
  // Skips the leading space and stops at the first bar, so the title is the one already shortened.
  return line.substr(1, line.find('|') - 1);
}

std::vector<std::string> data_texts(const std::vector<Album> &albums,
                                    const std::vector<std::string> &names,
                                    Record *rec) {
  std::vector<std::string> texts(names.size());
  for (size_t i = 0; i < albums.size(); i++) {
    const Album &a = albums[i];
    // Every data file holds 500 albums, numbered from 1: album index 501 goes to file 1 as number
    // 2. names must have an entry for every file index reached.
    size_t file = i / ALBUMS_PER_FILE;
    int number = static_cast<int>(i % ALBUMS_PER_FILE) + 1;
    std::string line = album_line(a);
    texts[file] += line + "\n";
    RecordAlbum ra;
    ra.data_file = names[file];
    ra.album = number;
    size_t bar = line.find('|');
    // The record keeps the artists and title as shortened in the line, not as the album holds
    // them.
    ra.artists = line.substr(0, bar);
    ra.title = line.substr(bar + 1, line.find('|', bar + 1) - bar - 1);
    rec->albums.push_back(ra);
    for (size_t k = 0; k < a.cuts.size(); k++) {
      std::string cl = cut_line(a.cuts[k]);
      texts[file] += cl + "\n";
      RecordCut rc;
      rc.data_file = names[file];
      rc.album = number;
      rc.cut = static_cast<int>(k) + 1;
      rc.length_ms = a.cuts[k].length_ms;
      rc.title = title_written(cl);
      rc.path = a.cuts[k].path;
      rc.start = a.cuts[k].start;
      rc.end = a.cuts[k].end;
      rec->cuts.push_back(rc);
    }
  }
  return texts;
}

std::string album_print(const Album &a) {
  // FNV-1a over the album line, the cut lines and the files.
  unsigned long long h = 14695981039346656037ULL;
  auto add = [&h](const std::string &s) {
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ULL;
    }
    // The 0xFF after each text marks where it ends, so "ab","c" and "a","bc" hash differently.
    h ^= 0xFF;
    h *= 1099511628211ULL;
  };
  add(album_line(a));
  for (const Cut &c : a.cuts) {
    add(cut_line(c));
    add(c.path);
    // A cut with no start or end adds nothing here, so its print is the same as one made without
    // those fields.
    if (c.start > 0 || c.end >= 0)
      add(std::to_string(c.start) + "-" + std::to_string(c.end));
  }
  char hex[17];
  // Sixteen lowercase hex digits, zero-padded.
  snprintf(hex, sizeof hex, "%016llx", h);
  return hex;
}
