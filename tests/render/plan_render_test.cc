// The planner and the render count a side alike: what F says it leaves is
// what albums-render says is left, what B shows is what the render lays
// out, for every gap and leader, on a catalogue whose cuts' files last
// fractions of a second.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio_files.h"
#include "catalogue.h"
#include "session.h"
#include "tape_fixture.h"

namespace {

// The cuts of Tones by Band: their lengths in the record and the WAV
// files, and their times in the catalogue, rounded as the import rounds.
struct ToneCut {
  const char *name;
  long ms;
  int sec;
};
const ToneCut kCuts[] = {
    {"A", 4500, 5}, {"B", 7300, 7}, {"C", 9500, 10}, {"D", 12400, 12},
    {"E", 13600, 14},
};
const int kNumCuts = 5;

class PlanAndRender : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string cut_lines;
    std::string record = std::string(tape::kRecordHead) + "R|" + dir.path() +
                         "\nD|cd.dat\n" +
                         tape::rec_album("cd.dat", 1, "Band", "Tones");
    for (int k = 0; k < kNumCuts; k++) {
      const ToneCut &c = kCuts[k];
      std::string wav = std::string(c.name) + ".wav";
      dir.write(wav, audio::wav_bytes(audio::tone(220.0 * (k + 1), c.ms / 1000.0,
                                                  8000, 1, -20)));
      cut_lines += " " + std::string(c.name) + "|0:" +
                   (c.sec < 10 ? "0" : "") + std::to_string(c.sec) + "\n";
      record += tape::rec_cut("cd.dat", 1, k + 1, c.ms, c.name, dir.file(wav));
    }
    fixture::write_catalogue(dir,
                             {{"cd.dat", {{"Band|Tones|cd|2026|T1", cut_lines}}}});
    dir.write("cat.imp", record);
  }

  // An albums session that keeps Tones, sets the tape to minutes, then
  // runs tape (answers in the tape menu) and saves the plan as plan.dmp.
  ::Run plan(int minutes, const std::string &tape) {
    for (const char *old : {"plan.dmp", "plan-side1.m3u8", "plan-side2.m3u8",
                            "plan-side1.wav"})
      remove(dir.file(old).c_str());
    return run_program(ALBUMS_BIN, {"cat.mst"},
                       "k\na\nBand\n\n1\n\n\nt\nt\n" + std::to_string(minutes) +
                           "\n" + tape + "q\ns\nplan\nx\ny\n",
                       dir.path());
  }

  ::Run render(std::vector<std::string> args) {
    args.push_back("plan.dmp");
    return run_program(RENDER_BIN, args, "", dir.path());
  }

  ScratchDir dir;
};

// The text between from and the next to in text, after the first from;
// "<none>" when from is not there.
std::string between(const std::string &text, const std::string &from,
                    const std::string &to) {
  size_t at = text.find(from);
  if (at == std::string::npos)
    return "<none>";
  at += from.size();
  return text.substr(at, text.find(to, at) - at);
}

// The model by hand: leader, the cuts, a gap between each two.
int recorded(const std::vector<int> &secs, int gap, int leader) {
  if (secs.empty())
    return 0;
  int len = leader + gap * static_cast<int>(secs.size() - 1);
  for (int s : secs)
    len += s;
  return len;
}

std::string mmss(int sec) {
  char buf[16];
  snprintf(buf, sizeof buf, "%02d:%02d", sec / 60, sec % 60);
  return buf;
}

// F's "leaving" and the render's "left" are one number, and it is what the
// fullest choice of cuts leaves, found here by trying every choice.  The
// gap is set by F's question, the leader on G; the render takes both from
// the save file.  Summing the files' milliseconds instead of the cuts'
// whole seconds would make the two disagree in most rows.
TEST_F(PlanAndRender, FillLeavesWhatTheRenderLeaves) {
  struct {
    int minutes, gap, leader;
    const char *leaving;
    bool audio;  // render with -a: lengths by decoding
  } cases[] = {
      {1, 0, 0, "00:01", false}, {1, 0, 4, "00:00", false},
      {1, 2, 0, "00:00", false}, {1, 2, 4, "00:00", true},
      {1, 5, 0, "00:01", false}, {1, 5, 4, "00:00", false},
      {2, 0, 0, "00:12", false}, {2, 0, 4, "00:08", false},
      {2, 2, 0, "00:04", true},  {2, 2, 4, "00:00", false},
      {2, 5, 0, "00:02", false}, {2, 5, 4, "00:00", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.gap) + ", leader " +
                 std::to_string(c.leader) + ", " + std::to_string(c.minutes) +
                 " minutes");
    int limit = c.minutes * 30;
    int best = 0;
    for (int set = 0; set < 1 << kNumCuts; set++) {
      std::vector<int> secs;
      for (int k = 0; k < kNumCuts; k++)
        if (set & (1 << k))
          secs.push_back(kCuts[k].sec);
      int len = recorded(secs, c.gap, c.leader);
      if (len <= limit)
        best = std::max(best, len);
    }
    ASSERT_EQ(mmss(limit - best), c.leaving);

    ::Run p = plan(c.minutes, "g\n\n" + std::to_string(c.leader) + "\nf\n\n" +
                                  std::to_string(c.gap) + "\ny\n\n\n");
    ASSERT_EQ(p.status, 0) << p.err;
    std::string leaving = between(p.out, ", leaving ", " with leader and gaps\n");
    EXPECT_EQ(leaving, c.leaving) << p.out;
    std::string cuts = between(p.out, "Proposed for side 1: ", " cuts");

    std::vector<std::string> args;
    if (c.audio)
      args.push_back("-a");
    ::Run r = render(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Side 1: " + cuts + " cuts, " + mmss(best) +
                         " with gaps and leader, " + leaving +
                         " left on a " + mmss(limit) + " side\n");
    if (c.audio) {
      audio::Pcm side = audio::read_wav(dir.read("plan-side1.wav"));
      // The audio itself runs to the milliseconds, not the whole seconds.
      long ms = side.frames() * 1000L / 44100;
      EXPECT_NEAR(ms, best * 1000, kNumCuts * 500) << ms;
    }
  }
}

// The render's -g and -l still win over the save file's settings.
TEST_F(PlanAndRender, OptionsOverrideTheSaveFile) {
  ::Run p = plan(2, "g\n5\n10\na\n1-2\n\n\n\n");
  ASSERT_EQ(p.status, 0) << p.err;
  ASSERT_NE(dir.read("plan.dmp").find("\n1|5|60|0\n* Tape gap, leader: 5|10\n"),
            std::string::npos)
      << dir.read("plan.dmp");
  ::Run r = render({});
  EXPECT_EQ(r.out, "Side 1: 2 cuts, 00:27 with gaps and leader, 00:33 left "
                   "on a 01:00 side\n");
  r = render({"-g", "0", "-l", "1"});
  EXPECT_EQ(r.out, "Side 1: 2 cuts, 00:13 with gaps and leader, 00:47 left "
                   "on a 01:00 side\n");
  EXPECT_EQ(r.status, 0);
}

// B splits the cassette so that the longer side, as recorded, is as
// short as any split makes it; the lengths it shows are the render's.
TEST_F(PlanAndRender, BalanceSplitsAsTheRenderLaysOut) {
  struct {
    int gap, leader;
  } cases[] = {{0, 0}, {2, 4}, {5, 0}, {5, 4}, {60, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.gap) + ", leader " +
                 std::to_string(c.leader));
    int best = 1 << 30;
    for (int set = 0; set < 1 << kNumCuts; set++) {
      std::vector<int> first, second;
      for (int k = 0; k < kNumCuts; k++)
        (set & (1 << k) ? first : second).push_back(kCuts[k].sec);
      best = std::min(best, std::max(recorded(first, c.gap, c.leader),
                                     recorded(second, c.gap, c.leader)));
    }
    ::Run p = plan(90, "g\n\n" + std::to_string(c.leader) + "\na\n1-5\n\n\n" +
                           "b\nn\n" + std::to_string(c.gap) + "\ny\n");
    ASSERT_EQ(p.status, 0) << p.err;
    std::string lasts = between(p.out, "Sides 1 and 2 last ", " with");
    ASSERT_EQ(lasts.size(), 15u) << p.out;
    int one = std::stoi(lasts.substr(0, 2)) * 60 + std::stoi(lasts.substr(3, 2));
    int two = std::stoi(lasts.substr(10, 2)) * 60 + std::stoi(lasts.substr(13, 2));
    EXPECT_EQ(std::max(one, two), best) << lasts;

    ::Run r = render({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(between(r.out, "Side 1: ", "\n").substr(0),
              between(r.out, "Side 1: ", " cuts, ") + " cuts, " + mmss(one) +
                  " with gaps and leader, " + mmss(45 * 60 - one) +
                  " left on a 45:00 side");
    EXPECT_EQ(between(r.out, "Side 2: ", "\n"),
              between(r.out, "Side 2: ", " cuts, ") + " cuts, " + mmss(two) +
                  " with gaps and leader, " + mmss(45 * 60 - two) +
                  " left on a 45:00 side");
  }
}

}  // namespace
