// The tape sides for the unit tests of the tape planner: cuts put
// straight on a side, the side's order and its invariants, on top of the
// table fillers of tables.h.
#ifndef TESTS_ALBUMS_TAPE_TABLES_H
#define TESTS_ALBUMS_TAPE_TABLES_H

#include <gtest/gtest.h>
#include <functional>
#include <string>

#include "define.h"
#include "session.h"
#include "tables.h"

namespace tape_tables {

using tables::add_kept;
using tables::Cut;

// Appends a cut to side, as adding one does.
inline void put_cut(int side, int rec, int cut, int sec, const char *name,
                    const char *art = nullptr) {
  struct tapestat &ts = tapes[side];
  struct tape &t = ts.ts_tape[ts.ts_num++];
  t.tape_rec = static_cast<int16_t>(rec);
  t.tape_cut = static_cast<int16_t>(cut);
  t.tape_sec = static_cast<int16_t>(sec);
  set_text(&t.t_cname, name);
  set_text(&t.t_cart, art);
  ts.ts_time += sec;
}

// A side of n cuts named "1" to "n", cut k lasting k * 10 seconds.
inline void numbered_side(int side, int n) {
  for (int k = 1; k <= n; k++)
    put_cut(side, 0, k - 1, k * 10, std::to_string(k).c_str());
}

// The names of the side's cuts in playing order, joined by blanks.
inline std::string order(int side) {
  std::string s;
  const struct tapestat &ts = tapes[side];
  for (int i = 0; i < ts.ts_num; i++)
    s += (i > 0 ? " " : "") + std::string(ts.ts_tape[i].t_cname);
  return s;
}

// The side invariants: entries in use have their name, the time is their
// sum, no time is negative, and the free entries hold no text (a text
// there would belong to an entry in use too, or to nobody).
inline void check_side(int side) {
  const struct tapestat &ts = tapes[side];
  ASSERT_GE(ts.ts_num, 0);
  ASSERT_LE(ts.ts_num, MAXTAPECUTS);
  long sum = 0;
  for (int i = 0; i < ts.ts_num; i++) {
    EXPECT_NE(ts.ts_tape[i].t_cname, nullptr) << "entry " << i;
    EXPECT_GE(ts.ts_tape[i].tape_sec, 0) << "entry " << i;
    sum += ts.ts_tape[i].tape_sec;
  }
  EXPECT_EQ(ts.ts_time, sum);
  for (int i = ts.ts_num; i < MAXTAPECUTS; i++) {
    EXPECT_EQ(ts.ts_tape[i].t_cname, nullptr) << "free entry " << i;
    EXPECT_EQ(ts.ts_tape[i].t_cart, nullptr) << "free entry " << i;
  }
}

using Said = tables::Dialogue;

// Runs dialogue with answers as the keyboard; what it printed on each
// stream.  The answers run out as an empty line would.
inline Said run_dialogue(const std::string &answers,
                         const std::function<void()> &dialogue) {
  ScratchDir dir;
  return tables::talk(dir, answers, dialogue);
}

// Starts each test with empty tables and leaves them empty.
class TapeTables : public testing::Test {
 protected:
  void SetUp() override { init(); }
  void TearDown() override { init(); }
};

}  // namespace tape_tables

#endif
