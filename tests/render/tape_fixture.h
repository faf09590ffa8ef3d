// A planned tape for the renderer's session tests: a catalogue written
// byte for byte, the importer's record of where its cuts' files are, and
// a save file with the kept albums and the sides, as albums writes it.
#ifndef TESTS_RENDER_TAPE_FIXTURE_H
#define TESTS_RENDER_TAPE_FIXTURE_H

#include <algorithm>
#include <dirent.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_files.h"
#include "catalogue.h"
#include "session.h"

namespace tape {

struct Kept {
  std::string title, artist;
  std::vector<std::string> cuts;  // "name|m:ss|" or "name|m:ss|artist"
};

struct Entry {
  int rec, cut, sec;  // kept album and cut, from 0; seconds
  std::string name, artist;
};

struct Side {
  std::string title, artist;
  std::vector<Entry> entries;
};

// The save file of master (with ndat data files and nalbums albums),
// tapelen seconds a side, the kept albums and up to four sides.
inline std::string save_file(const std::string &master, int ndat,
                             int nalbums, int tapelen,
                             const std::vector<Kept> &kept,
                             std::vector<Side> sides) {
  sides.resize(4);
  int tcuts = 0;
  for (const Kept &k : kept)
    tcuts += static_cast<int>(k.cuts.size());
  std::string s = "*\n* This file is a load file for the CD program.\n*\n"
                  "* You should probably not play around with it.\n*\n"
                  "*\n* tot_dat, tot_album,MAXSIDES,mast_name\n";
  s += std::to_string(ndat) + "|" + std::to_string(nalbums) + "|4|" + master +
       "\n* tkeep, tcuts, tapelen,tapeside\n";
  s += std::to_string(kept.size()) + "|" + std::to_string(tcuts) + "|" +
       std::to_string(tapelen) + "|0\n";
  int beg = 0;
  for (size_t i = 0; i < kept.size(); i++) {
    int end = beg + static_cast<int>(kept[i].cuts.size());
    s += "* Kept Album " + std::to_string(i) +
         ":\n* ka_name, ka_art, ka_beg, ka_end\n" + kept[i].title + "|" +
         kept[i].artist + "|" + std::to_string(beg) + "|" +
         std::to_string(end) + "\n* Cuts: #, name, min, sec\n";
    for (int j = beg; j < end; j++)
      s += "\t" + std::to_string(j) + "|" + kept[i].cuts[j - beg] + "\n";
    beg = end;
  }
  s += "*\n* Tape Configuration\n*\n";
  for (int n = 0; n < 4; n++) {
    const Side &sd = sides[n];
    int total = 0;
    for (const Entry &e : sd.entries)
      total += e.sec;
    s += "* Tape Side " + std::to_string(n) +
         ":\n* name, artist, number cuts, tot time\n" + sd.title + "|" +
         sd.artist + "|" + std::to_string(sd.entries.size()) + "|" +
         std::to_string(total) + "\n";
    for (const Entry &e : sd.entries)
      s += "\t" + std::to_string(e.rec) + "|" + std::to_string(e.cut) + "|" +
           std::to_string(e.sec) + "|" + e.name + "|" + e.artist + "\n";
    s += "*\n* End Tape Side " + std::to_string(n) + "\n*\n";
  }
  return s;
}

// An importer's record line of an album, and of its cut number cut.
inline std::string rec_album(const std::string &data, int album,
                             const std::string &artists,
                             const std::string &title) {
  return "A|" + data + "|" + std::to_string(album) + "|" + artists + "|" +
         title + "\n";
}

inline std::string rec_cut(const std::string &data, int album, int cut,
                           long ms, const std::string &title,
                           const std::string &path) {
  return "C|" + data + "|" + std::to_string(album) + "|" +
         std::to_string(cut) + "|" + std::to_string(ms) + "|" + title + "|" +
         path + "\n";
}

const char kRecordHead[] = "albums-import record 1\n";

// The names in dir, hidden ones included, sorted; "." and ".." left out.
inline std::vector<std::string> listing(const ScratchDir &dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.path().c_str());
  if (d == nullptr)
    return names;
  while (struct dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..")
      names.push_back(n);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// True when dir holds a name beginning with "." (a temporary file left).
inline bool temp_left(const ScratchDir &dir) {
  for (const std::string &n : listing(dir))
    if (n[0] == '.')
      return true;
  return false;
}

}  // namespace tape

// The tape most tests render: album "Sines" by "Tone Band~Nora", imported,
// with Low (2 s of 440 Hz, quiet, stereo WAV at 44.1 kHz) and High (1 s
// of 880 Hz, loud, mono FLAC at 48 kHz, its own artist Guest), and the
// hand-typed album "Old Tape".  A test says which cuts go on which side.
class RenderTape : public ::testing::Test {
 public:
  ScratchDir dir;
  std::string record;  // the record's text, written by save()
  tape::Kept sines{"Sines", "Tone Band~Nora", {"Low|0:02|", "High|0:01|Guest"}};
  tape::Kept old{"Old Tape", "Hand Typed", {"Typed|3:00|"}};
  tape::Entry low{0, 0, 2, "Low", ""};
  tape::Entry high{0, 1, 1, "High", "Guest"};
  tape::Entry typed{1, 0, 180, "Typed", ""};

  void SetUp() override {
    fixture::write_catalogue(
        dir, {{"cd.dat",
               {{"Tone Band~Nora|Sines|Test|2026|T1",
                 " Low|0:02\n High|0:01|Guest\n"},
                {"Hand Typed|Old Tape|cas|1980|x", " Typed|3:00\n"}}}});
    dir.write("low.wav", audio::wav_bytes(audio::tone(440, 2, 44100, 2, -30)));
    dir.write("high.wav", audio::wav_bytes(audio::tone(880, 1, 48000, 1, -3)));
    ASSERT_TRUE(audio::encode(dir, "high.wav", "high.flac"));
    record = std::string(tape::kRecordHead) + "R|" + dir.path() +
             "\nD|cd.dat\n" +
             tape::rec_album("cd.dat", 1, "Tone Band~Nora", "Sines") +
             tape::rec_cut("cd.dat", 1, 1, 2000, "Low", dir.file("low.wav")) +
             tape::rec_cut("cd.dat", 1, 2, 1000, "High", dir.file("high.flac")) +
             "X|cache|anything\n";
  }

  // Writes the record and the save file t.dmp of these sides.
  void save(const std::vector<tape::Side> &sides, int tapelen = 2700,
            const std::vector<tape::Kept> &kept = {}) {
    dir.write("cat.imp", record);
    dir.write("t.dmp",
              tape::save_file("cat.mst", 1, 2, tapelen,
                              kept.empty() ? std::vector<tape::Kept>{sines, old}
                                           : kept,
                              sides));
  }

  // Side 1 holds the imported cuts, side 2 the hand-typed one.
  void two_sides() { save({{"", "", {low, high}}, {"", "", {typed}}}); }

  ::Run render(std::vector<std::string> args) {
    args.push_back("t.dmp");
    return run_program(RENDER_BIN, args, "", dir.path());
  }
};

#endif
