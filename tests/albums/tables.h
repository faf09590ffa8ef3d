// Filling the working tables directly for unit tests of the routines that
// edit or write them, and running such a routine with scripted keyboard
// answers while keeping what it prints on each stream.
#ifndef TESTS_ALBUMS_TABLES_H
#define TESTS_ALBUMS_TABLES_H

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"
#include "session.h"

namespace tables {

struct Cut {
  const char *name;
  int min, sec;
  const char *art;  // or null
};

// Appends a kept album with its cuts, as keeping one does.
inline void add_kept(const char *name, const char *art,
                     const std::vector<Cut> &list) {
  struct keep &k = keep[tkeep++];
  set_text(&k.ka_name, name);
  set_text(&k.ka_art, art);
  k.ka_beg = tcuts;
  for (const Cut &c : list) {
    struct cuts &cut = cuts[tcuts++];
    set_text(&cut.cut_name, c.name);
    set_text(&cut.cut_art, c.art);
    cut.cut_min = static_cast<int16_t>(c.min);
    cut.cut_sec = static_cast<int16_t>(c.sec);
  }
  k.ka_end = tcuts;
}

struct Placed {
  int rec, cut;  // album and cut number, from 0
  int sec;
  const char *name;
};

// Fills side (0 to 3) with a title, an artist and its cuts.
inline void fill_side(int side, const char *name, const char *art,
                      const std::vector<Placed> &list) {
  struct tapestat &ts = tapes[side];
  set_text(&ts.ts_name, name);
  set_text(&ts.ts_art, art);
  for (const Placed &p : list) {
    struct tape &t = ts.ts_tape[ts.ts_num++];
    t.tape_rec = static_cast<int16_t>(p.rec);
    t.tape_cut = static_cast<int16_t>(p.cut);
    t.tape_sec = static_cast<int16_t>(p.sec);
    set_text(&t.t_cname, p.name);
    ts.ts_time += p.sec;
  }
}

struct Dialogue {
  std::string out;
  std::string err;
};

// Runs action with input as the keyboard's answers (input ends after
// them) and returns what it printed on standard output and error.
template <class Action>
Dialogue talk(const ScratchDir &dir, const std::string &input, Action action) {
  dir.write("answers", input);
  EXPECT_NE(freopen(dir.file("answers").c_str(), "r", stdin), nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  action();
  fflush(stdout);
  Dialogue d;
  d.out = testing::internal::GetCapturedStdout();
  d.err = testing::internal::GetCapturedStderr();
  return d;
}

}  // namespace tables

#endif
