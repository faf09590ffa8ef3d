// load_cuts: the cut lines behind an album line, their warnings and the
// limit of the cut pool.
#include "load_cuts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"
#include "fields.h"

namespace {

// Checks load_cuts, which reads the cut lines that follow an album line, appends each cut to the
// global cuts pool from tcuts on, and returns the new tcuts. Each input is written to a temporary
// file and read from its start. Standard error is captured for the warnings, and every stored cut
// is compared with the expected name, time and artist. A line that starts the way an album line
// does ends the reading, and a full pool keeps what fits and warns.
struct Cut {
  std::string name;
  int min, sec;
  const char *art;  // null for none
};

// A stream holding text, positioned at its start, as a data file stands
// after an album line.
FILE *stream_of(const std::string &text) {
  // The caller owns the stream; load closes it after load_cuts returns.
  FILE *fp = tmpfile();
  fwrite(text.data(), 1, text.size(), fp);
  rewind(fp);
  return fp;
}

class LoadCuts : public testing::Test {
 protected:
  void SetUp() override { init(); }
  void TearDown() override { init(); }

  // Loads text and returns what was printed on standard error.
  std::string load(const std::string &text, int16_t *result) {
    FILE *fp = stream_of(text);
    // Only the load_cuts call is inside the capture, so the string holds just its warnings.
    testing::internal::CaptureStderr();
    *result = load_cuts(fp);
    std::string err = testing::internal::GetCapturedStderr();
    fclose(fp);
    return err;
  }

  void expect_cuts(int from, const std::vector<Cut> &want,
                   const std::string &label) {
    for (size_t i = 0; i < want.size(); i++) {
      const struct cuts &got = cuts[from + i];
      SCOPED_TRACE(label + ", cut " + std::to_string(i + 1));
      ASSERT_NE(got.cut_name, nullptr);
      EXPECT_EQ(got.cut_name, want[i].name);
      EXPECT_EQ(got.cut_min, want[i].min);
      EXPECT_EQ(got.cut_sec, want[i].sec);
      // An absent artist where one is expected fails with the expected text named.
      if (want[i].art == nullptr)
        EXPECT_EQ(got.cut_art, nullptr);
      else if (got.cut_art == nullptr)
        ADD_FAILURE() << "no artist, expected " << want[i].art;
      else
        EXPECT_STREQ(got.cut_art, want[i].art);
    }
  }
};

TEST_F(LoadCuts, CutLinesWarningsAndEnd) {
  // Among the cases, 1:75 carries into 2:15 (1 minute plus 75 seconds is 135 seconds), and a full
  // stop splits minutes from seconds as a colon does. A blank line counts as a cut line of 0
  // fields but is not stored, so B is reported as cut 3.
  struct {
    const char *label;
    const char *input;
    std::vector<Cut> cuts;
    const char *err;
  } cases[] = {
      {"colon, full stop and overlong seconds",
       " One|4:35\n Two|4.35\n Three|1:75\n",
       {{"One", 4, 35, nullptr}, {"Two", 4, 35, nullptr}, {"Three", 2, 15, nullptr}},
       ""},
      {"only a name", " Solo\n", {{"Solo", 0, 0, nullptr}},
       "No time given for cut 1\n"},
      {"empty time field", " Solo||Guest\n", {{"Solo", 0, 0, "Guest"}},
       "No time given for cut 1\n"},
      {"empty third field", " Name|3:00|\n", {{"Name", 3, 0, nullptr}}, ""},
      {"bar after the third field", " Name|3:00|Guest|\n",
       {{"Name", 3, 0, "Guest"}}, "Line for Cut 1 has 4 fields\n"},
      {"refused time shows its colon", " A|5.x\n B|:30\n",
       {{"A", 0, 0, nullptr}, {"B", 0, 0, nullptr}},
       "Invalid time (5:x) for cut 1 ignored\nInvalid time (:30) for cut 2 ignored\n"},
      {"empty lines are not counted", " A|1:00\n\n\r\n B\n",
       {{"A", 1, 0, nullptr}, {"B", 0, 0, nullptr}}, "No time given for cut 2\n"},
      {"a blank line counts and is skipped", " A|1:00\n   \n B\n",
       {{"A", 1, 0, nullptr}, {"B", 0, 0, nullptr}},
       "Line for Cut 2 has 0 fields\nNo time given for cut 3\n"},
      {"blanks inside fields stay", "\tName | 2:05 | Guest \n",
       {{"Name ", 2, 5, " Guest "}}, ""},
      {"carriage returns are cut off", " A|4:35|X\r\n B|1:00\r\n",
       {{"A", 4, 35, "X"}, {"B", 1, 0, nullptr}}, ""},
      {"next album line ends the cuts", " A|1:00\nArtist|Title|x|y|z\n B|2:00\n",
       {{"A", 1, 0, nullptr}}, ""},
      {"last line without a line end", " A|1:00", {{"A", 1, 0, nullptr}}, ""},
      {"album line right away", "Artist|Title|x|y|z\n A|1:00\n", {}, ""},
      {"end of file right away", "", {}, ""},
  };
  for (auto &c : cases) {
    init();
    // With seven cuts already in use, two new cuts make the result 9.
    tcuts = 7;  // new cuts go behind those in use
    int16_t result;
    std::string err = load(c.input, &result);
    EXPECT_EQ(err, c.err) << c.label;
    EXPECT_EQ(result, 7 + static_cast<int>(c.cuts.size())) << c.label;
    EXPECT_EQ(tcuts, result) << c.label;
    expect_cuts(7, c.cuts, c.label);
  }
}

TEST_F(LoadCuts, FullPoolKeepsWhatFitsAndWarnsOnce) {
  // With two free slots, A and B are stored and C to E are dropped with a single warning.
  tcuts = MAXCUTS - 2;
  int16_t result;
  std::string err = load(" A|1:00\n B|2:00\n C|3:00\n D|4:00\n E|5:00\n", &result);
  EXPECT_EQ(err, "Can only store 500 cuts\n");
  EXPECT_EQ(result, MAXCUTS);
  expect_cuts(MAXCUTS - 2, {{"A", 1, 0, nullptr}, {"B", 2, 0, nullptr}}, "pool");

  // Every later album with cut lines is told again; one without is not.
  EXPECT_EQ(load(" F|1:00\n", &result), "Can only store 500 cuts\n");
  EXPECT_EQ(result, MAXCUTS);
  // An album line right away reads no cut line, so nothing is stored and nothing is said.
  EXPECT_EQ(load("Artist|Title|x|y|z\n", &result), "");
  EXPECT_EQ(result, MAXCUTS);
}

}  // namespace
