// Opening output files and the dialogue that protects an existing file.
#include "open_out.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#include "define.h"
#include "session.h"

namespace {

// The prompt open_out prints when the file exists; no line end follows it.
const char kQuestion[] =
    "Append, Overwrite, New Name, or Cancel? (a,o,n,c,?):";

// Printed after any answer that is not understood, including an empty line, before the question is
// asked again.
std::string explanation(const std::string &fname) {
  return "\nThe program is about to clobber " + fname + ".\n"
         "You have several options.\n\n"
         "You can choose to overwrite the file, which will\n"
         "\tdestroy what was in it before.\n"
         "You can choose to append to the file, which will\n"
         "\tadd the data to the end of the existing file.\n"
         "You can choose to pick another file name.\n"
         "You can choose to cancel the request, which will\n"
         "\tterminate the program.\n"
         "\nEnter one of the following characters:\n"
         "\tA\tAdd to the end of the existing file.\n"
         "\tO\tTo clobber the existing file.\n"
         "\tN\tTo pick a new file name.\n"
         "\tC\tTo cancel & terminate program.\n";
}

// Each test gets its own ScratchDir, so the files it writes do not carry over between tests.
class OpenOut : public ::testing::Test {
 protected:
  ScratchDir dir;

  // Runs open_out on dir/base with the answers as keyboard input, writes
  // "new\n" into the file it returns and gives what was printed.
  std::string open_with(const std::string &base, const std::string &answers,
                        bool *opened, int16_t chk = 1) {
    // The answers go into a file and stdin is reopened on it, so open_out reads them as keyboard
    // input.
    dir.write("answers", answers);
    EXPECT_NE(freopen(dir.file("answers").c_str(), "r", stdin), nullptr);
    testing::internal::CaptureStdout();
    // open_out appends ".cut" to the name; a nonzero chk asks before touching an existing file.
    FILE *fp = open_out(dir.file(base).c_str(), ".cut", chk);
    std::string out = testing::internal::GetCapturedStdout();
    *opened = fp != nullptr;
    if (fp != nullptr) {
      // Writing "new\n" shows in the file afterwards whether open_out appended to it or truncated
      // it.
      fputs("new\n", fp);
      fclose(fp);
    }
    return out;
  }
};

// With chk 0 an existing file is truncated without a question.
TEST_F(OpenOut, WithoutCheckReplacesSilently) {
  dir.write("t.cut", "old\n");
  bool opened;
  EXPECT_EQ(open_with("t", "", &opened, 0), "");
  EXPECT_TRUE(opened);
  EXPECT_EQ(dir.read("t.cut"), "new\n");
}

TEST_F(OpenOut, NewFileIsCreatedWithoutAsking) {
  bool opened;
  EXPECT_EQ(open_with("t", "", &opened), "");
  EXPECT_TRUE(opened);
  EXPECT_EQ(dir.read("t.cut"), "new\n");
}

// Only the first non-blank character of the answer counts, in either case, so "  append" appends.
TEST_F(OpenOut, AnswersToTheQuestion) {
  struct {
    const char *answer;
    bool opened;
    const char *content;
  } cases[] = {
      {"A\n", true, "old\nnew\n"},
      {"a\n", true, "old\nnew\n"},
      {"  append\n", true, "old\nnew\n"},
      {"O\n", true, "new\n"},
      {"c\n", false, "old\n"},
      {"C\n", false, "old\n"},
      {"", false, "old\n"},  // input ends: the request is cancelled
  };
  // Each round rewrites the file, since the round before may have appended to it or overwritten
  // it.
  for (auto &c : cases) {
    dir.write("tsave.cut", "old\n");
    bool opened;
    std::string out = open_with("tsave", c.answer, &opened);
    std::string fname = dir.file("tsave.cut");
    // A recognised answer or end of input ends the dialogue after a single question.
    EXPECT_EQ(out, "File " + fname + " already exists.\n" + kQuestion)
        << "answer: " << c.answer;
    EXPECT_EQ(opened, c.opened) << "answer: " << c.answer;
    EXPECT_EQ(dir.read("tsave.cut"), c.content) << "answer: " << c.answer;
  }
}

TEST_F(OpenOut, UnknownAnswerExplainsAndAsksAgain) {
  dir.write("t.cut", "old\n");
  bool opened;
  std::string out = open_with("t", "?\n\nc\n", &opened);
  std::string fname = dir.file("t.cut");
  std::string ask = "File " + fname + " already exists.\n" + kQuestion;
  // "?" and the empty line each bring the explanation and the question again; "c" then cancels
  // without opening.
  EXPECT_EQ(out, ask + explanation(fname) + ask + explanation(fname) + ask);
  EXPECT_FALSE(opened);
}

// A new name is a base name: ".cut" is added and the result is checked like the first name, so an
// existing other.cut brings the question back.
TEST_F(OpenOut, NewNameIsCheckedInTurn) {
  dir.write("t.cut", "old\n");
  dir.write("other.cut", "other\n");
  bool opened;
  std::string other = dir.file("other");
  std::string out = open_with("t", "n\n" + other + "\nn\n" + dir.file("third") + "\n",
                              &opened);
  EXPECT_EQ(out, "File " + dir.file("t.cut") + " already exists.\n" + kQuestion +
                     "\nEnter new base name (1-8 chars): " + "File " + other +
                     ".cut already exists.\n" + kQuestion +
                     "\nEnter new base name (1-8 chars): ");
  EXPECT_TRUE(opened);
  // Neither existing file is changed; only the name finally accepted is written.
  EXPECT_EQ(dir.read("t.cut"), "old\n");
  EXPECT_EQ(dir.read("other.cut"), "other\n");
  EXPECT_EQ(dir.read("third.cut"), "new\n");
}

// close_out must name the file that was written, not the one first asked
// for.
TEST_F(OpenOut, TellsTheNameTheFileWasOpenedUnder) {
  dir.write("t.cut", "old\n");
  dir.write("answers", "n\n" + dir.file("other") + "\n");
  ASSERT_NE(freopen(dir.file("answers").c_str(), "r", stdin), nullptr);
  testing::internal::CaptureStdout();
  std::string fname = "unset";
  // The optional fifth argument receives the full name of the file actually opened, suffix
  // included.
  FILE *fp = open_out(dir.file("t").c_str(), ".cut", 1, &fname);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(fp, nullptr);
  fclose(fp);
  EXPECT_EQ(fname, dir.file("other.cut"));
}

// The suffix is added even when the name already has an extension, giving "songs.txt.cut".
TEST_F(OpenOut, SuffixFollowsAnExistingExtension) {
  bool opened;
  open_with("songs.txt", "", &opened);
  EXPECT_EQ(dir.read("songs.txt.cut"), "new\n");
}

// A name the system cannot open is reported and gives no stream: the
// caller goes back to its menu with the working set whole.
TEST_F(OpenOut, UnopenableFileIsReportedAndGivesNoStream) {
  // Prog is the prefix of each error line written to stderr.
  Prog = "albums";
  struct {
    std::string base;
    const char *why;
  } cases[] = {
      {dir.file("x/y"), "No such file or directory"},
      {dir.file(std::string(300, 'n')), "File name too long"},
  };
  // Each failure prints two lines: the full name with the suffix, then the system's error text.
  for (auto &c : cases) {
    testing::internal::CaptureStderr();
    FILE *fp = open_out(c.base.c_str(), ".cut", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "albums: Unable to open output file " + c.base +
                  ".cut\nalbums: " + c.why + "\n");
    EXPECT_EQ(fp, nullptr);
  }
}

// A file that could not be written whole is reported with its name and
// the system's error text; one written whole passes without a word.
TEST(CloseOut, ReportsAFullDisk) {
  Prog = "albums";
  // Writes to /dev/full fail with no space left; this short line stays buffered until close_out
  // flushes it, so the error appears there.
  FILE *fp = fopen("/dev/full", "w");
  ASSERT_NE(fp, nullptr);
  fputs("a line\n", fp);
  testing::internal::CaptureStderr();
  // close_out returns false on a failed write and reports the name it is given.
  EXPECT_FALSE(close_out(fp, "tsave.cut"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "albums: Unable to write tsave.cut\n"
            "albums: No space left on device\n");

  ScratchDir dir;
  fp = fopen(dir.file("ok.cut").c_str(), "w");
  ASSERT_NE(fp, nullptr);
  fputs("a line\n", fp);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(close_out(fp, "ok.cut"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(dir.read("ok.cut"), "a line\n");
}

// A write error found before the close (a buffer flushed by a large
// write) is reported too.
TEST(CloseOut, ReportsAnEarlierWriteError) {
  Prog = "albums";
  FILE *fp = fopen("/dev/full", "w");
  ASSERT_NE(fp, nullptr);
  // 100000 bytes are more than the stream buffer holds, so the write fails during fputs, before
  // close_out runs; close_out must still report it.
  std::string big(100000, 'x');
  fputs(big.c_str(), fp);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(close_out(fp, "big.alb"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "albums: Unable to write big.alb\n"
            "albums: No space left on device\n");
}

}  // namespace
