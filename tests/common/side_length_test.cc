// The length of a recorded side, the room it leaves for added cuts, and
// the rounding of a cut's milliseconds.
#include "side_length.h"

#include <gtest/gtest.h>
#include <vector>

TEST(SideLength, LeaderCutsAndGapsBetween) {
  struct {
    std::vector<long> secs;
    long gap, leader, length;
  } cases[] = {
      {{}, 2, 4, 0},                 // nothing recorded, not even a leader
      {{}, 0, 0, 0},
      {{300}, 2, 4, 304},            // one cut: no gap
      {{300}, 0, 0, 300},
      {{300, 200}, 2, 4, 506},
      {{300, 200, 100}, 5, 0, 610},
      {{300, 200, 100}, 0, 4, 604},
      {{0, 0}, 2, 4, 6},             // untimed cuts still take their gap
      {std::vector<long>(50, 32767), 60, 60, 50L * 32767 + 49 * 60 + 60},
  };
  for (auto &c : cases)
    EXPECT_EQ(side_length(c.secs, c.gap, c.leader), c.length)
        << c.secs.size() << " cuts, gap " << c.gap << ", leader " << c.leader;
}

// Added cuts of sums (seconds + gap) fit the room exactly when the side
// with them lasts no longer than its limit.
TEST(SideLength, RoomMatchesTheLength) {
  struct {
    std::vector<long> side, added;
  } cases[] = {
      {{}, {100}},       {{}, {100, 50}},    {{120}, {100}},
      {{120, 30}, {1}},  {{}, {1, 1, 1}},    {{500}, {100, 200}},
  };
  for (long gap : {0L, 2L, 5L})
    for (long leader : {0L, 4L})
      for (auto &c : cases) {
        std::vector<long> all = c.side;
        all.insert(all.end(), c.added.begin(), c.added.end());
        long full = side_length(all, gap, leader);
        long sums = 0;
        for (long s : c.added)
          sums += s + gap;
        long now = side_length(c.side, gap, leader);
        int n = static_cast<int>(c.side.size());
        // At the limit the added cuts just fit; a second less, they do not.
        EXPECT_EQ(room_for_cuts(full, now, n, gap, leader), sums)
            << "gap " << gap << ", leader " << leader;
        EXPECT_LT(room_for_cuts(full - 1, now, n, gap, leader), sums);
      }
}

TEST(WholeSeconds, HalfASecondGoesUp) {
  struct {
    long ms, sec;
  } cases[] = {
      {0, 0},        {499, 0},       {500, 1},      {1499, 1},
      {54495, 54},   {54500, 55},    {2999, 3},     {32767000, 32767},
  };
  for (auto &c : cases)
    EXPECT_EQ(whole_seconds(c.ms), c.sec) << c.ms;
}
