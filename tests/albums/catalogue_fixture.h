// Small catalogues written byte by byte for the tests of albums: a master
// file, its data files and sorted key files made by hand, so that a test
// controls every byte the program reads.
#ifndef TESTS_ALBUMS_CATALOGUE_FIXTURE_H
#define TESTS_ALBUMS_CATALOGUE_FIXTURE_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "get_key.h"
#include "session.h"

namespace fixture {

// One line of a key file as the index builder writes it.
inline std::string key_line(const std::string &key, int file, int rec,
                            long loc) {
  char buf[128];
  snprintf(buf, sizeof buf, "%-12.12s|%.3d|%.3d|%ld\n", key.c_str(), file,
           rec, loc);
  return buf;
}

// The header line of a sorted key file for a catalogue of albums albums.
inline std::string header(int albums) { return key_line("", 0, albums, 0); }

inline std::string data_name(int i) {
  char buf[32];
  snprintf(buf, sizeof buf, "d%d.dat", i);
  return buf;
}

// The key of a name, as the index builder makes it.
inline std::string key_of(const std::string &name) {
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  return get_key(buf.data());
}

// A sorted key file: the header, then the key lines in byte order.
inline std::string sorted_keys(int albums, std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  std::string text = header(albums);
  for (const std::string &l : lines)
    text += l;
  return text;
}

// Writes into dir (under the folder prefix, e.g. "" or "sub/") the master
// file master listing nfiles data files d0.dat, d1.dat, ..., each holding
// one album "Artist N|Title N" with one cut of 3:00, and the sorted key
// files of those albums.  The key files are written last, so they are not
// older than the data files.
inline void write_catalogue(const ScratchDir &dir, int nfiles,
                            const std::string &prefix = "",
                            const std::string &master = "cat.mst") {
  std::string mst;
  std::vector<std::string> art, tit;
  for (int i = 0; i < nfiles; i++) {
    mst += data_name(i) + "|cd\n";
    std::string artist = "Artist " + std::to_string(i);
    std::string title = "Title " + std::to_string(i);
    dir.write(prefix + data_name(i),
              artist + "|" + title + "|cd|1990|x\n Cut|3:00\n");
    art.push_back(key_line(key_of(artist), i, 1, 0));
    tit.push_back(key_line(key_of(title), i, 1, 0));
  }
  dir.write(prefix + master, mst);
  std::string base = master.substr(0, master.rfind('.'));
  dir.write(prefix + base + ".sar", sorted_keys(nfiles, art));
  dir.write(prefix + base + ".sti", sorted_keys(nfiles, tit));
}

}  // namespace fixture

#endif
