// Catalogues written byte for byte for the tests of albums (a master file,
// its data files and sorted key files made by hand, so that a test
// controls every byte the program reads), and the menus and prompts as
// albums shows them.
#ifndef TESTS_ALBUMS_CATALOGUE_H
#define TESTS_ALBUMS_CATALOGUE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fields.h"
#include "get_key.h"
#include "session.h"

namespace fixture {

// One line of a key file as the index builder writes it.
inline std::string key_line(const std::string &key, int file, int rec,
                            long loc) {
  char stored[16];  // the 12 bytes of a stored key and a zero byte
  store_key(key.c_str(), stored);
  char buf[128];
  snprintf(buf, sizeof buf, "%s|%.3d|%.3d|%ld\n", stored, file, rec, loc);
  return buf;
}

// One line of a word key file as the index builder writes it: a key line
// with the number of the cut it comes from (0 for the album's own names)
// and how many bytes of it the whole-name keys share at most.
inline std::string word_line(const std::string &key, int file, int rec,
                             long loc, int cut, int common) {
  std::string line = key_line(key, file, rec, loc);
  line.pop_back();
  return line + "|" + std::to_string(cut) + "|" + std::to_string(common) +
         "\n";
}

// The header line of a sorted key file for a catalogue of albums albums.
inline std::string header(int albums) { return key_line("", 0, albums, 0); }

// A sorted key file: the header first, then the key lines in byte order.
inline std::string sorted_keys(int albums, std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  std::string text = header(albums);
  for (const std::string &l : lines)
    text += l;
  return text;
}

// Writes the sorted key file name, dated 5 seconds ahead so that it is
// newer than the data files written before it.
inline void write_sorted(const ScratchDir &dir, const std::string &name,
                         int albums, const std::vector<std::string> &lines) {
  dir.write(name, sorted_keys(albums, lines));
  dir.touch(name, 5);
}

// Appends the key lines of an artist or title field: one per part between
// "~" (at most five), none for an empty field.
inline void add_key_lines(const std::string &field, int file, int rec,
                          long loc, std::vector<std::string> *lines) {
  if (field.empty())
    return;
  std::string text = field;
  char *parts[6];
  int n = split_flds(&text[0], parts, '~', 0, 5);
  for (int i = 0; i < n; i++)
    lines->push_back(key_line(get_key(parts[i]), file, rec, loc));
}

struct Album {
  std::string line;  // the album line, without its line end
  std::string cuts;  // its cut lines, each with its line end
};

struct DataFile {
  std::string name;  // as the master file lists it
  std::vector<Album> albums;
};

// Writes into dir the master file master (a path relative to dir), which
// lists files as cd files, the data files beside it, and the sorted key
// files of their albums, with empty word key files.  extra_artist lines
// join the artist key lines before
// sorting (for lines that point where no album is).
inline void write_catalogue(const ScratchDir &dir,
                            const std::vector<DataFile> &files,
                            const std::string &master = "cat.mst",
                            const std::vector<std::string> &extra_artist = {}) {
  std::string folder = master.substr(0, master.find_last_of("/\\") + 1);
  std::string mst;
  std::vector<std::string> art = extra_artist, tit;
  int total = 0;
  for (size_t f = 0; f < files.size(); f++) {
    mst += files[f].name + "|cd\n";
    std::string data;
    const std::vector<Album> &albums = files[f].albums;
    for (size_t a = 0; a < albums.size(); a++) {
      long loc = static_cast<long>(data.size());
      data += albums[a].line + "\n" + albums[a].cuts;
      const std::string &line = albums[a].line;
      size_t bar1 = line.find('|');
      size_t bar2 = line.find('|', bar1 + 1);
      int num = static_cast<int>(f);
      int rec = static_cast<int>(a + 1);
      add_key_lines(line.substr(0, bar1), num, rec, loc, &art);
      add_key_lines(line.substr(bar1 + 1, bar2 - bar1 - 1), num, rec, loc, &tit);
    }
    dir.write(folder + files[f].name, data);
    total += static_cast<int>(albums.size());
  }
  dir.write(master, mst);
  // The help file goes with the catalogue, so that no test depends on
  // where the program finds its own copy.
  dir.write(folder + "albums.hlp", source_file("albums/albums.hlp"));
  std::string base = master.substr(0, master.rfind('.'));
  write_sorted(dir, base + ".sar", total, art);
  write_sorted(dir, base + ".sti", total, tit);
  // Word key files without lines: the catalogue is searched as by its
  // key files alone, and is not one indexed before there were word keys.
  for (const char *words : {".saw", ".stw", ".scw"}) {
    dir.write(base + words, "");
    dir.touch(base + words, 5);
  }
}

// A catalogue of nfiles data files d0.dat, d1.dat, ..., each holding one
// album "Artist N|Title N" with one cut of 3:00.
inline void write_catalogue(const ScratchDir &dir, int nfiles,
                            const std::string &master = "cat.mst") {
  std::vector<DataFile> files;
  for (int i = 0; i < nfiles; i++) {
    std::string n = std::to_string(i);
    files.push_back({"d" + n + ".dat",
                     {{"Artist " + n + "|Title " + n + "|cd|1990|x", " Cut|3:00\n"}}});
  }
  write_catalogue(dir, files, master);
}

// The albums of rock.dat.  Rolling Hills stands on records 1, 2, 4 and 5,
// Summer Hill on 1 and 3; Red Band has two artist keys that both begin
// with the key of Red Band.
inline std::vector<Album> rock_albums() {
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

// cat.mst with the one data file rock.dat holding albums.
inline void write_rock_catalogue(const ScratchDir &dir,
                                 const std::vector<Album> &albums,
                                 const std::vector<std::string> &extra_artist = {}) {
  write_catalogue(dir, {{"rock.dat", albums}}, "cat.mst", extra_artist);
}

inline const std::string kMainMenu =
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

inline const std::string kExitQuestion = "Exit? (y or n): ";

inline const std::string kKeepMenu =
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

// The pause of a listing on the console.
inline const std::string kPause = "Press ENTER to continue: ";

// The prompts of the album search.
inline const std::string kArtistPrompt = "Enter Artist (ENTER to skip Artist): ";
inline const std::string kTitlePrompt = "Enter Title (or ENTER to skip Title): ";
inline const std::string kSelectPrompt = "Enter number of album(s) to keep: ";

// Runs albums on cat.mst in dir, going to the keep menu first.  out is
// cut to start at the first keep menu, so the catalogue's opening
// messages do not matter here.
inline Run keep_session(const ScratchDir &dir, const std::string &input) {
  Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "k\n" + input, dir.path());
  size_t at = r.out.find(kKeepMenu);
  r.out = at == std::string::npos ? "<no keep menu>\n" + r.out : r.out.substr(at);
  return r;
}

}  // namespace fixture

#endif
