// Sessions of albums at its start and in its main menu: the master file
// name, the help question, the menu's choices, reopening the catalogue,
// every refusal of a catalogue, and the end of input at any prompt.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "catalogue.h"
#include "session.h"

namespace {

using fixture::write_catalogue;

// Runs the albums binary as a child process in a scratch folder holding a catalogue from
// write_catalogue, feeds typed answers on standard input, and compares standard output, standard
// error and exit status. Expected texts are built from the shared menu and exit-question strings.
// Table-driven cases cover the start of a run and the prompts. The parameterised CatalogueRefused
// suite spoils one file of a good catalogue and expects a fixed message and status. Standalone
// tests cover the limit on data files, folders in the master path, and the catalogue files staying
// unchanged after a session.
const std::string &kMenu = fixture::kMainMenu;
// Expected outputs are built by chaining these in the order the program shows them; each run's
// input ends with X and y, which leave through the exit question.
const std::string &kExit = fixture::kExitQuestion;

// What opening a catalogue of two data files prints.
const std::string kOpened2 = "2 Albums in database\n2 Data Files in database\n";

// Counts matches that do not overlap, resuming after each one: aa occurs twice in aaaa.
size_t count(const std::string &text, const std::string &part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    n++;
  return n;
}

class MainMenu : public testing::Test {
 protected:
  // Each test gets a fresh catalogue of two data files, and run starts the program inside that
  // folder.
  void SetUp() override { write_catalogue(dir_, 2); }

  ::Run run(const std::vector<std::string> &args, const std::string &input) {
    return run_program(ALBUMS_BIN, args, input, dir_.path());
  }

  ScratchDir dir_;
};

// How a run begins: the master name from the command line or a prompt,
// and the help question that only a leading y or Y answers.
TEST_F(MainMenu, StartOfARun) {
  // Without an argument, both questions are printed before the master is opened; typed answers do
  // not appear in the captured output.
  const std::string asked = "Do you want help? (y or n): Enter master file name: ";
  struct {
    const char *label;
    std::vector<std::string> args;
    std::string input;
    std::string out;
  } cases[] = {
      {"argument names the master", {"cat.mst"}, "X\ny\n",
       "Using mast file cat.mst\n" + kOpened2 + kMenu + kExit},
      {"further arguments ignored", {"cat.mst", "other.mst", "-x"}, "X\ny\n",
       "Using mast file cat.mst\n" + kOpened2 + kMenu + kExit},
      {"no argument: help question, then master name", {}, "n\ncat.mst\nX\ny\n",
       asked + kOpened2 + kMenu + kExit},
      {"help answer with a leading blank is no", {}, " y\ncat.mst\nX\ny\n",
       asked + kOpened2 + kMenu + kExit},
      {"empty master name ends at once", {}, "n\n\nX\ny\n", asked},
      {"blank master name ends at once", {}, "n\n   \t\nX\ny\n", asked},
  };
  dir_.write("albums.hlp", "***INTRO\nWelcome.\n");
  // An empty or blank master name ends the run right after the master prompt with status 0, and
  // only a y or Y as the first character asks for help.
  for (auto &c : cases) {
    ::Run r = run(c.args, c.input);
    EXPECT_EQ(r.out, c.out) << c.label;
    EXPECT_EQ(r.err, "") << c.label;
    EXPECT_EQ(r.status, 0) << c.label;
  }
}

TEST_F(MainMenu, HelpAnswerYShowsIntroAndEnds) {
  dir_.write("albums.hlp", "***INTRO\nWelcome.\n***MAIN\nmenu\n");
  // Both answers start with y, so the intro is shown and the run ends after its pause, although
  // more input follows.
  for (const char *answer : {"y\n", "Yes please\n"}) {
    ::Run r = run({}, std::string(answer) + "\ncat.mst\nX\ny\n");
    EXPECT_EQ(r.out,
              "Do you want help? (y or n): Welcome.\nPress Enter to continue: ")
        << answer;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(MainMenu, TypedMasterNameKeepsItsLeadingBlanks) {
  // The master file is then looked for under a name that starts with the
  // blanks, and is not found.
  ::Run r = run({}, "n\n  cat.mst\n");
  // The error names the file with its blanks, then a line in the form prog: system message; the
  // status stays 0.
  EXPECT_EQ(r.err, "Can't open master file   cat.mst\n"
                   "albums: No such file or directory\n");
  EXPECT_EQ(r.status, 0);
}

// Empty or blank answers and "Q" only show the menu again, without a
// message.
TEST_F(MainMenu, AnswersThatOnlyShowTheMenuAgain) {
  for (const char *answers : {"\n   \n", "Q\nq\n"}) {
    ::Run r = run({"cat.mst"}, std::string(answers) + "X\ny\n");
    // Three menus: the first one plus one for each of the two answers.
    EXPECT_EQ(r.out, "Using mast file cat.mst\n" + kOpened2 + kMenu + kMenu +
                         kMenu + kExit)
        << "answers: " << answers;
    EXPECT_EQ(r.err, "") << "answers: " << answers;
    EXPECT_EQ(r.status, 0) << "answers: " << answers;
  }
}

TEST_F(MainMenu, OnlyFirstNonBlankCharacterChooses) {
  ::Run r = run({"cat.mst"}, "  kxyz\nq\ncfoo\nX\ny\n");
  // Leading blanks before k are skipped and the rest of both answers is ignored, so the keep menu
  // text and the configuration each appear once.
  EXPECT_EQ(count(r.out, "L\tList Albums only\n"), 1u);
  EXPECT_EQ(count(r.out, "\nMaster file is cat.mst\n"), 1u);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(MainMenu, ExitNeedsAnAnswerStartingWithY) {
  ::Run r = run({"cat.mst"}, "X\nn\nx\nN\nX\n\nX\n yes\nx\nYes\n");
  // n, N, an empty answer and a leading blank all return to the menu; Yes ends the run, and both x
  // and X open the question.
  EXPECT_EQ(r.out, "Using mast file cat.mst\n" + kOpened2 + kMenu + kExit +
                       kMenu + kExit + kMenu + kExit + kMenu + kExit + kMenu +
                       kExit);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(MainMenu, ListConfigurationWithNothingKept) {
  ::Run r = run({"cat.mst"}, "c\nX\ny\n");
  EXPECT_EQ(r.out, "Using mast file cat.mst\n" + kOpened2 + kMenu +
                       "\n\nMaster file is cat.mst\n"
                       "\tdatabase has 2 files containing 2 albums\n"
                       "\tCurrent tape is 90 minutes (45 per side)\n"
                       "No albums kept yet\n\n" +
                       kMenu + kExit);
  EXPECT_EQ(r.err, "");
}

TEST_F(MainMenu, ListConfigurationShowsKeptAlbumsWithCuts) {
  // Keep album 1 through the keep menu, found by its artist.
  ::Run r = run({"cat.mst"}, "k\na\nArtist 1\n\n1\n\n\nq\nC\n\nX\ny\n");
  // The final C in upper case lists the configuration as c does.
  EXPECT_NE(r.out.find("\n\nMaster file is cat.mst\n"
                       "\tdatabase has 2 files containing 2 albums\n"
                       "\tCurrent tape is 90 minutes (45 per side)\n"
                       "albums: 1 albums kept so far:\n"
                       "1 Albums selected from database.\n"
                       "\t  1. Title 1 (by Artist 1)\n"
                       "\t 1.  3:00 Cut\n"
                       "\t    03:00 Total Time\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(MainMenu, UnknownChoiceIsReportedOnStandardError) {
  ::Run r = run({"cat.mst"}, "z\n1\n!\nX\ny\n");
  // z, 1 and ! are each refused on standard error and followed by the menu again, giving four
  // menus in all.
  EXPECT_EQ(r.out, "Using mast file cat.mst\n" + kOpened2 + kMenu + kMenu +
                       kMenu + kMenu + kExit);
  EXPECT_EQ(r.err, "Invalid option.  Try again\n"
                   "Invalid option.  Try again\n"
                   "Invalid option.  Try again\n");
}

TEST_F(MainMenu, MReopensTheSameCatalogueAndDropsKeptAlbums) {
  ::Run r = run({"cat.mst"}, "k\na\nArtist 1\n\n1\n\n\nq\nm\nc\nX\ny\n");
  // Once for the first open and once for m.
  EXPECT_EQ(count(r.out, kOpened2), 2u);
  // Opened again without a reset: the pool size stays at the two files.
  EXPECT_EQ(count(r.out, "2 data files open at one time.\n"), 1u);
  // The album kept before m is gone when c lists the configuration.
  EXPECT_NE(r.out.find("No albums kept yet\n\n"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(MainMenu, EmptyArgumentAsksForMasterAtFirstM) {
  ::Run r = run({""}, "\nm\ncat.mst\nc\nX\ny\n");
  // An empty argument prints an empty master name and asks for one. The empty answer opens
  // nothing, and the name given after m opens the catalogue.
  EXPECT_EQ(r.out, "Using mast file \n"
                   "Enter Master File Name: " +
                       kMenu + "Enter Master File Name: " + kOpened2 + kMenu +
                       "\n\nMaster file is cat.mst\n"
                       "\tdatabase has 2 files containing 2 albums\n"
                       "\tCurrent tape is 90 minutes (45 per side)\n"
                       "No albums kept yet\n\n" +
                       kMenu + kExit);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(MainMenu, MasterWithoutFullStopLeavesNoCatalogue) {
  ::Run r = run({"cat"}, "c\nX\ny\n");
  // The refused name is still shown as the master with no files or albums, and the run goes on to
  // the menu.
  EXPECT_EQ(r.out, "Using mast file cat\n" + kMenu +
                       "\n\nMaster file is cat\n"
                       "\tdatabase has 0 files containing 0 albums\n"
                       "\tCurrent tape is 90 minutes (45 per side)\n"
                       "No albums kept yet\n\n" +
                       kMenu + kExit);
  EXPECT_EQ(r.err, "albums: Master file must end in .mst\n");
  EXPECT_EQ(r.status, 0);
}

TEST_F(MainMenu, SearchWithoutCatalogueFindsNothing) {
  ::Run r = run({"cat"}, "k\na\nArtist 1\n\n\n\nq\nX\ny\n");
  // The search runs on an empty catalogue and reports no match instead of failing.
  EXPECT_NE(r.out.find("0 matches for key string >>rtst1<<\n"),
            std::string::npos);
  EXPECT_EQ(r.status, 0);
}

// The name in messages is the last part of the invocation name after a slash or backslash,
// lower-cased: C:\DOS\AlbumsX gives albumsx.
TEST_F(MainMenu, ProgIsTheLowerCasedInvocationName) {
  struct {
    const char *link;
    const char *prog;
  } cases[] = {
      {"ALBUMS.EXE", "albums.exe"},
      {"C:\\DOS\\AlbumsX", "albumsx"},
      {"bin/TOOL", "tool"},
  };
  // The bin folder must exist before a link can be made inside it.
  dir_.write("bin/.keep", "");
  for (auto &c : cases) {
    std::string link = dir_.file(c.link);
    ASSERT_EQ(symlink(ALBUMS_BIN, link.c_str()), 0);
    ::Run r = run_program(link, {"cat"}, "X\ny\n", dir_.path());
    EXPECT_EQ(r.err, std::string(c.prog) + ": Master file must end in .mst\n");
    EXPECT_EQ(r.status, 0);
  }
}

// End of input at a prompt ends the run as a confirmed exit does.
TEST_F(MainMenu, EndOfInputAtAnyPromptEndsWithStatusZero) {
  // The help file has an intro and a main section of two pages, so ? reaches both the next-page
  // pause and the continue pause.
  dir_.write("albums.hlp", "***INTRO\nhi\n***MAIN\none\n---MORE\ntwo\n");
  struct {
    std::vector<std::string> args;
    const char *input;
    const char *last_prompt;
  } cases[] = {
      {{}, "", "Do you want help? (y or n): "},
      {{}, "y\n", "Press Enter to continue: "},
      {{}, "n\n", "Enter master file name: "},
      {{"cat.mst"}, "", "Enter option: "},
      {{"cat.mst"}, "X\n", "Exit? (y or n): "},
      {{"cat.mst"}, "?\n", "Press Enter for next page: "},
      {{"cat.mst"}, "?\n\n", "Press Enter to continue: "},
      {{"cat.mst"}, "k\n", "\nEnter Option: "},
      {{"cat.mst"}, "k\na\n", "Enter Artist (ENTER to skip Artist): "},
      {{""}, "", "Enter Master File Name: "},
  };
  for (auto &c : cases) {
    ::Run r = run(c.args, c.input);
    std::string tail = c.last_prompt;
    ASSERT_GE(r.out.size(), tail.size()) << c.input;
    // Input stops right after one prompt; the output must end with that prompt and the status must
    // be 0.
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
    EXPECT_EQ(r.status, 0) << c.input;
  }
}

// Every refusal of a catalogue at start-up: message, stream and status.
struct Refusal {
  const char *name;
  // Changes one file of the freshly written catalogue.
  void (*spoil)(const ScratchDir &);
  const char *err;
  // 0 when the run goes on, otherwise the code the program ends with.
  int status;
};

// Lets googletest print a failing case by its name.
void PrintTo(const Refusal &r, std::ostream *os) { *os << r.name; }

class CatalogueRefused : public testing::TestWithParam<Refusal> {};

TEST_P(CatalogueRefused, WithItsMessageAndStatus) {
  ScratchDir dir;
  write_catalogue(dir, 2);
  GetParam().spoil(dir);
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "X\ny\n", dir.path());
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_EQ(r.status, GetParam().status);
  // A fatal refusal ends before the menu.
  if (GetParam().status != 0) {
    EXPECT_EQ(r.out.find("Options:"), std::string::npos);
  }
}

// Puts something that is not a regular file where a catalogue file
// should be: a folder, a FIFO (which would block an ordinary open) or a
// link to /dev/zero (which never ends).
void make_folder(const ScratchDir &d, const char *name) {
  // The old file is removed first, as mkdir, mkfifo and symlink fail on a name that exists.
  unlink(d.file(name).c_str());
  mkdir(d.file(name).c_str(), 0755);
}
void make_fifo(const ScratchDir &d, const char *name) {
  unlink(d.file(name).c_str());
  mkfifo(d.file(name).c_str(), 0644);
}
void make_zero(const ScratchDir &d, const char *name) {
  unlink(d.file(name).c_str());
  if (symlink("/dev/zero", d.file(name).c_str()) != 0)
    ADD_FAILURE() << "symlink " << name;
}

// Problems with the master file leave status 0, missing, unusable or outdated data and key files
// end with 1, and malformed or out-of-range key headers end with 3.
const Refusal kRefusals[] = {
    {"MasterIsAFolder", [](const ScratchDir &d) { make_folder(d, "cat.mst"); },
     "Can't open master file cat.mst\nalbums: Is a directory\n", 0},
    {"MasterIsAFifo", [](const ScratchDir &d) { make_fifo(d, "cat.mst"); },
     "Can't open master file cat.mst\nalbums: No such device\n", 0},
    {"MasterIsDevZero", [](const ScratchDir &d) { make_zero(d, "cat.mst"); },
     "Can't open master file cat.mst\nalbums: No such device\n", 0},
    {"DataFileIsAFolder", [](const ScratchDir &d) { make_folder(d, "d1.dat"); },
     "Data file d1.dat not found.\n", 1},
    {"DataFileIsAFifo", [](const ScratchDir &d) { make_fifo(d, "d1.dat"); },
     "Data file d1.dat not found.\n", 1},
    {"DataFileIsDevZero", [](const ScratchDir &d) { make_zero(d, "d0.dat"); },
     "Data file d0.dat not found.\n", 1},
    {"ArtistKeysAFolder", [](const ScratchDir &d) { make_folder(d, "cat.sar"); },
     "Artist file (cat.sar) not found.\n", 1},
    {"TitleKeysAFifo", [](const ScratchDir &d) { make_fifo(d, "cat.sti"); },
     "Title file (cat.sti) not found.\n", 1},
    {"ArtistKeysDevZero", [](const ScratchDir &d) { make_zero(d, "cat.sar"); },
     "Artist file (cat.sar) not found.\n", 1},
    {"AlbumCountNotANumber",
     [](const ScratchDir &d) { d.write("cat.sar", "            |000|99999999999999999999|0\n"); },
     "Artist key file claims 99999999999999999999 albums; a catalogue holds 0 to 32767\n", 3},
    {"MissingMaster", [](const ScratchDir &d) { unlink(d.file("cat.mst").c_str()); },
     "Can't open master file cat.mst\nalbums: No such file or directory\n", 0},
    {"MissingDataFile",
     [](const ScratchDir &d) {
       // The missing file sits between two good ones and is the one named.
       d.write("cat.mst", "d0.dat|cd\nnone.dat|cd\nd1.dat|cd\n");
     },
     "Data file none.dat not found.\n", 1},
    {"MissingArtistKeys", [](const ScratchDir &d) { unlink(d.file("cat.sar").c_str()); },
     "Artist file (cat.sar) not found.\n", 1},
    {"MissingTitleKeys", [](const ScratchDir &d) { unlink(d.file("cat.sti").c_str()); },
     "Title file (cat.sti) not found.\n", 1},
    {"DataNewerThanKeys",
     [](const ScratchDir &d) {
       // d1.dat is given a later time than both key files, so the keys count as out of date.
       d.touch("cat.sar", -100);
       d.touch("cat.sti", -50);
       d.touch("d1.dat", -10);
     },
     "Index files out of date for mast file cat.mst!\n"
     "Run mkindex to rebuild keys.\n"
     "mkindex alone is not enough: run scripts/reindex cat.mst, which runs "
            "mkindex and sorts the keys.\n",
     1},
    {"DataAsOldAsNewerKeyFile",
     [](const ScratchDir &d) {
       d.touch("cat.sar", -100);
       d.touch("cat.sti", -50);
       // d0.dat shares the time of cat.sti and d1.dat is older than both, which is accepted
       // without a message.
       d.touch("d0.dat", -50);
       d.touch("d1.dat", -200);
     },
     "", 0},
    {"MasterTimeDoesNotCount",
     [](const ScratchDir &d) { d.touch("cat.mst", 100); }, "", 0},
    {"ArtistHeaderMalformed",
     [](const ScratchDir &d) { d.write("cat.sar", "garbage\n"); },
     "Artist key file contains 1 fields instead of 4\n", 3},
    {"TitleKeysEmpty", [](const ScratchDir &d) { d.write("cat.sti", ""); },
     "Title key file contains 0 fields instead of 4\n", 3},
    {"AlbumCountsDiffer",
     [](const ScratchDir &d) {
       // The two key files disagree on the album count, and the message states the artist file's
       // count as the expected one.
       d.write("cat.sar", fixture::header(250));
       d.write("cat.sti", fixture::header(249));
     },
     "Title key file claims 249 albums instead of 250\n", 3},
    {"AlbumCountBeyond16Bits",
     [](const ScratchDir &d) { d.write("cat.sar", fixture::header(40000)); },
     "Artist key file claims 40000 albums; a catalogue holds 0 to 32767\n", 3},
    {"NegativeAlbumCount",
     [](const ScratchDir &d) { d.write("cat.sti", "            |000|-2|0\n"); },
     "Title key file claims -2 albums; a catalogue holds 0 to 32767\n", 3},
    {"MalformedMasterLinesSkipped",
     [](const ScratchDir &d) {
       // Empty and blank lines pass silently; malformed lines are reported with their field count
       // and first field, and the status stays 0.
       d.write("cat.mst", "\nd0.dat|cd\njunk\n   \nd1.dat|cd|\n\nd1.dat|cas|x\n");
     },
     "albums: 1 fields read from master file cat\n"
     "\t(instead of 2) >>junk<<\n"
     "albums: 3 fields read from master file cat\n"
     "\t(instead of 2) >>d1.dat<<\n",
     0},
};

// Each case's name becomes its test name, so names must be unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(AtStart, CatalogueRefused, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal> &info) {
                           return std::string(info.param.name);
                         });

// A help file that is not a regular file is passed over: the program
// neither blocks on it nor reads it without end.
TEST(HelpFile, NotARegularFileIsPassedOver) {
  // Each kind of non-regular help file is tried in a fresh catalogue; asking for help must still
  // let the run reach the exit question.
  for (void (*spoil)(const ScratchDir &, const char *) : {make_fifo, make_zero, make_folder}) {
    ScratchDir dir;
    write_catalogue(dir, 1);
    spoil(dir, "albums.hlp");
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "?\n\n\n\n\n\nX\ny\n", dir.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(kExit), std::string::npos);
  }
}

// A master file without data files must not leave a pool of no files
// behind: the catalogue opened after it is searched as usual.
TEST(CatalogueSize, EmptyCatalogueDoesNotShrinkThePoolForTheNext) {
  ScratchDir dir;
  write_catalogue(dir, 2);
  // A master holding only an empty line opens no data file.
  dir.write("cat.mst", "\n");
  dir.touch("cat.sar", 10);
  dir.touch("cat.sti", 10);
  // The master file is mended while albums waits at its first menu; then
  // "M" opens it again.
  std::string script =
      "{ sleep 1; printf 'd0.dat|cd\\nd1.dat|cd\\n' > cat.mst;"
      " printf 'm\\nk\\na\\nArtist 1\\n\\n1\\n\\n\\nq\\nc\\n\\nX\\ny\\n'; } | " +
      std::string(ALBUMS_BIN) + " cat.mst";
  ::Run r = run_program("/bin/sh", {"-c", script}, "", dir.path());
  // The first open found no data file, yet after m the keep finds album 1.
  EXPECT_NE(r.out.find("0 Data Files in database\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("albums: 1 albums kept so far:\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(CatalogueSize, FiftyDataFilesOpenFiveOfThem) {
  ScratchDir dir;
  write_catalogue(dir, 50);
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "X\ny\n", dir.path());
  // With fifty data files, the program reports five open at one time.
  EXPECT_EQ(r.out, "Using mast file cat.mst\n50 Albums in database\n"
                   "50 Data Files in database\n"
                   "5 data files open at one time.\n" +
                       kMenu + kExit);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(CatalogueSize, MoreThanFiftyDataFilesEndWithStatusOne) {
  ScratchDir dir;
  write_catalogue(dir, 50);
  // Lines that name no data file do not count; the 51st data line is
  // refused.
  dir.write("cat.mst", dir.read("cat.mst") + "\nnot a data line\nx.dat|floppy\n" +
                           "d0.dat|cd\n");
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "X\ny\n", dir.path());
  // Neither skipped line counts, so the repeated d0.dat is the 51st data line, and the run ends
  // before any menu with status 1.
  EXPECT_EQ(r.out, "Using mast file cat.mst\n");
  EXPECT_EQ(r.err, "albums: 1 fields read from master file cat\n"
                   "\t(instead of 2) >>not a data line<<\n"
                   "Invalid type of file (floppy) for x.dat in master file cat\n"
                   "albums: More than 50 index files in cat.mst\n");
  EXPECT_EQ(r.status, 1);
}

TEST(CatalogueFolder, DataFilesAreFoundBesideTheMaster) {
  ScratchDir dir;
  write_catalogue(dir, 2, "sub/cat.mst");
  ::Run r = run_program(ALBUMS_BIN, {"sub/cat.mst"}, "X\ny\n", dir.path());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // Data files are looked up in the master's folder, so the missing file is named as sub/d7.dat.
  dir.write("sub/cat.mst", "d0.dat|cd\nd7.dat|cd\n");
  r = run_program(ALBUMS_BIN, {"sub/cat.mst"}, "X\ny\n", dir.path());
  EXPECT_EQ(r.err, "Data file sub/d7.dat not found.\n");
  EXPECT_EQ(r.status, 1);
}

// Only a full stop in the last path component starts the extension, as
// mkindex names the key files.
TEST(CatalogueFolder, FullStopInAFolderNameIsNoExtension) {
  ScratchDir dir;
  write_catalogue(dir, 2, "my.music/cat.mst");
  ::Run r = run_program(ALBUMS_BIN, {"my.music/cat.mst"}, "X\ny\n", dir.path());
  // The full stop in my.music is not taken as the extension.
  EXPECT_EQ(r.out, "Using mast file my.music/cat.mst\n" + kOpened2 + kMenu + kExit);
  EXPECT_EQ(r.err, "");
  // Here the only full stop is in the folder name, so the master has no .mst extension and is
  // refused with status 0.
  r = run_program(ALBUMS_BIN, {"my.music/cat"}, "X\ny\n", dir.path());
  EXPECT_EQ(r.err, "albums: Master file must end in .mst\n");
  EXPECT_EQ(r.status, 0);
}

TEST(CatalogueFolder, BackslashEndsTheFolderToo) {
  // On this system the backslash is part of a file name, so the data file
  // the program looks for is literally "sub\d0.dat".
  ScratchDir dir;
  write_catalogue(dir, 1, "sub\\cat.mst");
  ::Run r = run_program(ALBUMS_BIN, {"sub\\cat.mst"}, "X\ny\n", dir.path());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  // The folder x does not exist, so the master cannot be opened.
  r = run_program(ALBUMS_BIN, {"x/sub\\cat.mst"}, "X\ny\n", dir.path());
  EXPECT_EQ(r.err, "Can't open master file x/sub\\cat.mst\n"
                   "albums: No such file or directory\n");
}

TEST(CatalogueFolder, NothingInTheCatalogueChanges) {
  ScratchDir dir;
  write_catalogue(dir, 3);
  // Every catalogue file is read before and after a session that keeps an album, lists the
  // configuration and reopens the catalogue.
  std::vector<std::string> names = {"cat.mst", "cat.sar", "cat.sti",
                                    "d0.dat",  "d1.dat",  "d2.dat"};
  std::vector<std::string> before;
  for (const std::string &n : names)
    before.push_back(dir.read(n));
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                      "k\na\nArtist 1\n\n1\n\n\nq\nc\n\nm\nX\ny\n", dir.path());
  EXPECT_EQ(r.status, 0);
  // Byte-for-byte equality shows the session wrote to none of them.
  for (size_t i = 0; i < names.size(); i++)
    EXPECT_EQ(dir.read(names[i]), before[i]) << names[i];
}

}  // namespace
