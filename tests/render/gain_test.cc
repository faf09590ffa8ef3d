// The gain that brings a cut to the tape's loudness, and its peak limit.
#include <gtest/gtest.h>
#include <cmath>

#include "audio.h"

namespace {

TEST(CutGain, MeetsTheTargetUnlessThePeakWouldPassTheLimit) {
  struct {
    double lufs, peak_db, gain;
  } cases[] = {
      {-30.0, -20.0, 12.0},  // quiet: raised to the target
      {-8.0, -1.0, -10.0},   // loud: lowered
      {-30.0, -6.0, 5.0},    // raised only until its peak is at -1 dBTP
      {-18.0, 0.5, -1.5},    // at the target, but its peak passes full scale
  };
  for (const auto &c : cases)
    EXPECT_NEAR(cut_gain_db(c.lufs, std::pow(10.0, c.peak_db / 20.0)), c.gain,
                1e-9)
        << c.lufs << " LUFS, peak " << c.peak_db;
}

TEST(CutGain, SilenceIsLeftAlone) {
  EXPECT_EQ(cut_gain_db(-HUGE_VAL, 0.0), 0.0);
  EXPECT_EQ(cut_gain_db(-HUGE_VAL, 0.01), 0.0);
}

}  // namespace
