// The help viewer: how subjects, comments and page ends of a help file are
// shown, what a missing subject or file gives, and the help file that goes
// with the program.
#include "help.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"

namespace {

// The built albums program, to be copied elsewhere.
std::string source_binary() {
  std::ifstream f(ALBUMS_BIN, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

const std::string kAsk = "Do you want help? (y or n): ";
const std::string kDone = "Press Enter to continue: ";
const std::string kNext = "Press Enter for next page: ";

struct Case {
  const char *what;
  std::string file;   // the help file in the current folder
  std::string shown;  // standard output after the help question
  std::string err;
};

// Answers y to the help question, so the subject INTRO is shown and the
// program ends.
TEST(HelpViewer, ShowsTheAskedSubject) {
  const std::string missing = "Internal error!  Help subject >>INTRO<< not found.\n";
  Case cases[] = {
      {"text up to the next header", "***INTRO\none\ntwo\nthree\n***KEEP\nk\n",
       "one\ntwo\nthree\n" + kDone, ""},
      {"header in other case", "***MAIN\nm\n***intro\ni\n", "i\n" + kDone, ""},
      {"blank after the name is no header", "***INTRO \ni\n", "", missing},
      {"leading blank is no header", " ***INTRO\ni\n", "", missing},
      {"comment lines are never shown", "#x\n***INTRO\na\n# ***KEEP\nb\n#\n",
       "a\nb\n" + kDone, ""},
      {"commented header is no header", "# ***INTRO\ni\n", "", missing},
      {"page end", "***INTRO\na\n---MORE\nb\n", "a\n" + kNext + "b\n" + kDone, ""},
      {"two page ends", "***INTRO\n---MORE\n---MORE\n", kNext + kNext + kDone, ""},
      {"page end only in capitals", "***INTRO\n---more\n---MORE \n",
       "---more\n---MORE \n" + kDone, ""},
      {"last subject runs to the end", "***KEEP\nk\n***INTRO\na\nb", "a\nb\n" + kDone, ""},
      {"empty subject", "***INTRO\n***KEEP\nk\n", kDone, ""},
      {"empty lines are shown", "***INTRO\na\n\n\nb\n***X\n", "a\n\n\nb\n" + kDone, ""},
      {"any line starting *** ends", "***INTRO\na\n***\nb\n", "a\n" + kDone, ""},
      {"indented *** line is text", "***INTRO\na\n ***KEEP\nb\n",
       "a\n ***KEEP\nb\n" + kDone, ""},
      {"only the first of two subjects", "***INTRO\none\n***INTRO\ntwo\n",
       "one\n" + kDone, ""},
      {"carriage returns are cut", "***INTRO\r\na\r\n---MORE\r\nb\r\n",
       "a\n" + kNext + "b\n" + kDone, ""},
      {"no such subject", "***MAIN\nm\n", "", missing},
      {"empty file", "", "", missing},
  };
  for (const Case &c : cases) {
    ScratchDir dir;
    dir.write("albums.hlp", c.file);
    // Enough answers for every pause; the program ends after the subject.
    ::Run r = run_program(ALBUMS_BIN, {}, "y\n\n\n\n", dir.path());
    EXPECT_EQ(r.out, kAsk + c.shown) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_EQ(r.status, 0) << c.what;
  }
}

TEST(HelpViewer, LongLinesComeInPieces) {
  ScratchDir dir;
  // A header glued to the end of a long line is a line of its own.
  dir.write("albums.hlp", "***INTRO\n" + std::string(511, 'a') + "***KEEP\nk\n");
  ::Run r = run_program(ALBUMS_BIN, {}, "y\n\n", dir.path());
  EXPECT_EQ(r.out, kAsk + std::string(511, 'a') + "\n" + kDone);
}

TEST(HelpViewer, EveryRequestReadsFromTheStart) {
  ScratchDir dir;
  dir.write("albums.hlp", "***MAIN\nmain text\n");
  ::Run r = run_program(ALBUMS_BIN, {"cat"}, "?\n\n?\n\nX\ny\n", dir.path());
  std::string shown = "main text\n" + kDone;
  size_t first = r.out.find(shown);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(r.out.find(shown, first + 1), std::string::npos);
  EXPECT_EQ(r.err, "albums: Master file must end in .mst\n");
}

TEST(HelpViewer, MissingHelpFileReportsTheSubjectWithoutPausing) {
  help_init("no-such-help-file.hlp");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  help("MAIN");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Internal error!  Help subject >>MAIN<< not found.\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  help_close();
  help_close();  // closing twice is harmless
}

TEST(HelpViewer, WithoutALocalCopyTheProgramsOwnHelpIsUsed) {
  ScratchDir dir;
  ::Run r = run_program(ALBUMS_BIN, {}, "y\n\n\n\n\n", dir.path());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  ASSERT_GT(r.out.size(), kAsk.size() + kDone.size());
  EXPECT_EQ(r.out.substr(r.out.size() - kDone.size()), kDone);
}

// The help file shipped with the program.
TEST(HelpFile, HasEverySubjectInScreenSizedPages) {
  std::istringstream in(source_file("albums/albums.hlp"));
  std::vector<std::string> subjects;
  std::string line;
  int page = 0, lineno = 0;
  while (std::getline(in, line)) {
    lineno++;
    for (unsigned char ch : line)
      EXPECT_TRUE(ch == '\t' || (ch >= 32 && ch < 127)) << "line " << lineno;
    EXPECT_LE(line.size(), 79u) << "line " << lineno;
    if (line[0] == '#')
      continue;
    if (line.compare(0, 3, "***") == 0) {
      subjects.push_back(line.substr(3));
      page = 0;
    } else if (line == "---MORE") {
      page = 0;
    } else {
      EXPECT_LE(++page, 22) << "page too long at line " << lineno;
    }
  }
  EXPECT_EQ(subjects, (std::vector<std::string>{"INTRO", "MAIN", "KEEP", "TAPE"}));
}

TEST(HelpFile, MenusFindTheirSubjects) {
  ScratchDir dir;
  dir.write("albums.hlp", source_file("albums/albums.hlp"));
  std::string pauses(6, '\n');
  ::Run r = run_program(ALBUMS_BIN, {"cat"},
                        "?\n" + pauses + "k\n?\n" + pauses + "q\nX\ny\n",
                        dir.path());
  EXPECT_EQ(r.err, "albums: Master file must end in .mst\n");
  EXPECT_NE(r.out.find("The main menu."), std::string::npos);
  EXPECT_NE(r.out.find("The keep menu."), std::string::npos);
  EXPECT_EQ(r.status, 0);
  r = run_program(ALBUMS_BIN, {}, "y\n" + pauses, dir.path());
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("A first session:"), std::string::npos);
}

// Not in the current folder, the help file is found relative to the
// program itself: share/albums/ beside the bin folder of an installed
// program, from whatever folder it runs in.
TEST(HelpFile, InstalledCopyIsFoundFromAnyFolder) {
  ScratchDir dir;
  dir.write("prefix/share/albums/albums.hlp", "***MAIN\ninstalled help\n");
  dir.write("prefix/bin/albums", source_binary());
  chmod(dir.file("prefix/bin/albums").c_str(), 0755);
  dir.write("work/.keep", "");
  ::Run r = run_program(dir.file("prefix/bin/albums"), {"none.mst"}, "?\n\nX\ny\n",
                        dir.file("work"));
  EXPECT_NE(r.out.find("installed help\nPress Enter to continue: "), std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 0);
}

}  // namespace
