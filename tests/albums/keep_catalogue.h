// A small catalogue for sessions of the keep menu: one data file with its
// sorted key files written byte for byte, and the menus as albums shows
// them.
#ifndef TESTS_ALBUMS_KEEP_CATALOGUE_H
#define TESTS_ALBUMS_KEEP_CATALOGUE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fields.h"
#include "get_key.h"
#include "session.h"

struct CatalogueAlbum {
  std::string line;  // the album line, without its line end
  std::string cuts;  // its cut lines, each with its line end
};

// The albums of rock.dat.  Rolling Hills stands on records 1, 2, 4 and 5,
// Summer Hill on 1 and 3; Red Band has two artist keys that both begin
// with the key of Red Band.
inline std::vector<CatalogueAlbum> rock_albums() {
  return {
      {"Rolling Hills|Summer Hill|cd|1990|A1",
       " Summer Hill|4:35\n Night Train|3:05|Guest\n"},
      {"Rolling Hills|Night Train|cd|1991|A2", " Long Road|5:00\n"},
      {"The Blue Notes|Summer Hill|cd|1992|A3", " Blue|2.00\n"},
      {"Rolling Hills|Book Club|cd|1993|A4", ""},
      {"Rolling Hills||cd|1994|A5", ""},
      {"Red Band~Red Band Live|Route 66|cd|1995|A6", " Route 66|6:06\n"},
  };
}

// One key line per artist (field 1) or title (field 2) of every album.
inline void add_key_lines(const std::string &field, int rec, long loc,
                          std::vector<std::string> *lines) {
  if (field.empty())
    return;
  std::string text = field;
  char *parts[6];
  int n = split_flds(&text[0], parts, '~', 0, 5);
  for (int i = 0; i < n; i++) {
    char line[128];
    snprintf(line, sizeof line, "%-12.12s|%.3d|%.3d|%ld\n", get_key(parts[i]),
             0, rec, loc);
    lines->push_back(line);
  }
}

inline void write_sorted(const ScratchDir &dir, const std::string &name,
                         int total, std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  char header[64];
  snprintf(header, sizeof header, "%-12.12s|%.3d|%.3d|%ld\n", "", 0, total, 0L);
  std::string bytes = header;
  for (const std::string &l : lines)
    bytes += l;
  dir.write(name, bytes);
  dir.touch(name, 5);  // newer than the data file
}

// Writes cat.mst, rock.dat, cat.sar and cat.sti into dir.  extra_artist
// lines join the artist key lines before sorting (for lines that point
// where no album is).
inline void write_catalogue(const ScratchDir &dir,
                            const std::vector<CatalogueAlbum> &albums,
                            const std::vector<std::string> &extra_artist = {}) {
  std::string data;
  std::vector<std::string> art = extra_artist, tit;
  for (size_t i = 0; i < albums.size(); i++) {
    long loc = static_cast<long>(data.size());
    data += albums[i].line + "\n" + albums[i].cuts;
    std::string line = albums[i].line;
    size_t bar1 = line.find('|');
    size_t bar2 = line.find('|', bar1 + 1);
    add_key_lines(line.substr(0, bar1), static_cast<int>(i + 1), loc, &art);
    add_key_lines(line.substr(bar1 + 1, bar2 - bar1 - 1),
                  static_cast<int>(i + 1), loc, &tit);
  }
  dir.write("cat.mst", "rock.dat|cd\n");
  dir.write("rock.dat", data);
  int total = static_cast<int>(albums.size());
  write_sorted(dir, "cat.sar", total, art);
  write_sorted(dir, "cat.sti", total, tit);
}

inline const std::string &main_menu() {
  static const std::string text =
      "\n\nOptions:\n\n"
      "B\tBrowse through Database\n"
      "M\tSelect Master File\n"
      "K\tKeep Albums\n"
      "F\tFind Cuts\n"
      "T\tConfigure Tape\n"
      "C\tList Configuration\n"
      "S\tSave Tape Configuration\n"
      "L\tLoad Tape Configuration\n"
      "\n"
      "?\tHelp Message\n"
      "X\tExit program\n"
      "Enter option: ";
  return text;
}

inline const std::string &keep_menu() {
  static const std::string text =
      "\n\nOptions:\n\n"
      "L\tList Albums only\n"
      "A\tAdd Albums\n"
      "D\tDelete Album\n"
      "M\tMove Album\n"
      "C\tList Albums and Cuts\n"
      "\n"
      "Z\tClear out all Keep Albums\n"
      "T\tGo to Tape Menu\n"
      "W\tWrite to a File\n"
      "\n"
      "?\tHelp Message\n"
      "Q\tExit to Main Program\n"
      "X\tExit Program\n"
      "\nEnter Option: ";
  return text;
}

// Runs albums on cat.mst in dir, going to the keep menu first.  out is
// cut to start at the first keep menu, so the catalogue's opening
// messages do not matter here.
inline Run keep_session(const ScratchDir &dir, const std::string &input) {
  Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "k\n" + input, dir.path());
  size_t at = r.out.find(keep_menu());
  r.out = at == std::string::npos ? "<no keep menu>\n" + r.out : r.out.substr(at);
  return r;
}

#endif
