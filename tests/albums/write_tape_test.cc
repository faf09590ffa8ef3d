// The output-format menu and its writers: the cut list, the album list and
// the cassette label, compared byte for byte, on the console and through
// the file dialogue.
#include "write_tape.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "catalogue.h"
#include "define.h"
#include "session.h"
#include "tables.h"
#include "write_label.h"

namespace {

using tables::add_kept;
using tables::fill_side;
using tables::talk;

const std::string kBasePrompt = "\nEnter base name (1 to 8 characters): ";
const std::string kFormatPrompt =
    "\nEnter Output Format, or press ENTER for list (c,l,a,q,?): ";
const std::string kFormats =
    "\nOutput Formats are:\n\tC\tCut List\n\tL\tCassette Label\n"
    "\tA\tAlbum List\n\tQ\tQuit\n";
const std::string kPause = "Press ENTER to continue: ";

const std::string kHeader = "2 Albums selected from database.";
const std::string kChanger = " (Load CD changer in same order)\n";
const std::string kAlbums = "\t  1. First (by Band)\n\t  2. Second (by Other)\n";
const std::string kSeeBottom = "\t(See bottom of page for column descriptions)\n";
const std::string kLegend =
    " |   |  |  |     |\n"
    " |   |  |  |     -- Name of cut\n"
    " |   |  |  --- Time of cut\n"
    " |   |  --- Cut number on album\n"
    " |   --- Album number (see top of page)\n"
    " --- Sequence number on tape\n";

// The sides as the cut list shows them; into a file each summary is
// followed by the pointer to the legend.
const std::string kSide1 =
    "\nSide 1 of tape has 2 cuts for 08:40 so far. (36:20 remaining)\n";
const std::string kSide1Cuts = "  1.  1  1 04:35 One\n  2.  2  3 04:05 Three\n";
const std::string kSide3 = "\nSide 3 of tape has 1 cuts for 45:00 so far. - Perfect fit!\n";
const std::string kSide3Cuts = "  1.  2  1 45:00 Long\n";
const std::string kSide4 = "\nSide 4 of tape has 12 cuts for 46:30 so far. *** over by 01:30\n";
const std::string kSide4Cuts =
    "  1.  2  1 04:00 Filler\n  2.  2  1 04:00 Filler\n  3.  2  1 04:00 Filler\n"
    "  4.  2  1 04:00 Filler\n  5.  2  1 04:00 Filler\n  6.  2  1 04:00 Filler\n"
    "  7.  2  1 04:00 Filler\n  8.  2  1 04:00 Filler\n  9.  2  1 04:00 Filler\n"
    " 10.  2  1 04:00 Filler\n 11.  2  1 03:23 Filler\n 12.  2  5 03:07 Fifth\n";

const std::string kCutFile = kHeader + kChanger + kAlbums + kSide1 + kSeeBottom +
                             kSide1Cuts + kSide3 + kSeeBottom + kSide3Cuts +
                             kSide4 + kSeeBottom + kSide4Cuts + kLegend;

const std::string kFirstWithCuts =
    "\t  1. First (by Band)\n\t 1.  4:35 One (Guest)\n\t 2.  3:05 Two\n"
    "\t    07:40 Total Time\n";
const std::string kSecondWithCuts =
    "\t  2. Second (by Other)\n\t 1.  1:00 a\n\t 2.  2:00 b\n\t 3.  4:05 Three\n"
    "\t 4.  1:01 d\n\t 5.  3:07 Fifth\n\t    11:13 Total Time\n";
const std::string kAlbumFile = kHeader + kChanger + kFirstWithCuts + kSecondWithCuts;

// The label's questions.
const std::string kType = "\nEnter type of recording (default:studio): ";
const std::string kNoise = "\nEnter noise reduction (default:dolby): ";
const std::string kLarge = "\nEnter title for large label: ";
const std::string kSource = "\nEnter source (sdb, aud, etc.): ";
const std::string kGeneration = "\nEnter generation of tape: ";

// Today as the label offers it.
std::string today() {
  time_t now = time(nullptr);
  struct tm *tm = localtime(&now);
  return std::to_string(tm->tm_mon + 1) + "/" + std::to_string(tm->tm_mday) +
         "/" + std::to_string(tm->tm_year + 1900);
}

// Two kept albums; side 1 short of the tape length, side 2 empty, side 3 a
// perfect fit and side 4 over by 90 seconds.
class WriteTape : public testing::Test {
 protected:
  void SetUp() override {
    init();
    Prog = "albums";
    add_kept("First", "Band", {{"One", 4, 35, "Guest"}, {"Two", 3, 5, nullptr}});
    add_kept("Second", "Other",
             {{"a", 1, 0, nullptr}, {"b", 2, 0, nullptr}, {"Three", 4, 5, nullptr},
              {"d", 1, 1, nullptr}, {"Fifth", 3, 7, nullptr}});
    fill_side(0, "Side one", "Band", {{0, 0, 275, "One"}, {1, 2, 245, "Three"}});
    fill_side(2, "Long one", "Other", {{1, 0, 2700, "Long"}});
    for (int i = 0; i < 10; i++)
      fill_side(3, "Fillers", "Other", {{1, 0, 240, "Filler"}});
    fill_side(3, "Fillers", "Other", {{1, 0, 203, "Filler"}, {1, 4, 187, "Fifth"}});
  }
  void TearDown() override {
    if (!cwd_.empty()) {
      EXPECT_EQ(chdir(cwd_.c_str()), 0);
    }
    init();
  }

  // Runs the menu with input; base names relative to the scratch folder
  // when in_dir() was called.
  tables::Dialogue menu(const std::string &input) {
    return talk(dir_, input, write_tape);
  }
  tables::Dialogue label(const std::string &bname, const std::string &input) {
    return talk(dir_, input, [&] { write_label(bname.c_str()); });
  }

  // Works in the scratch folder, for the default base name and the console.
  void in_dir() {
    char buf[4096];
    ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
    cwd_ = buf;
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }

  ScratchDir dir_;
  std::string cwd_;
};

TEST_F(WriteTape, CutListAndAlbumListFiles) {
  tables::Dialogue d = menu(dir_.file("t") + "\nc\nA\nq\n");
  EXPECT_EQ(d.out, kBasePrompt + kFormatPrompt + kFormatPrompt + kFormatPrompt);
  EXPECT_EQ(d.err, "");
  EXPECT_EQ(dir_.read("t.cut"), kCutFile);
  EXPECT_EQ(dir_.read("t.alb"), kAlbumFile);
}

TEST_F(WriteTape, EmptyTablesGiveHeaderAndLegendOnly) {
  init();
  menu(dir_.file("t") + "\nc\na\nq\n");
  EXPECT_EQ(dir_.read("t.cut"), "0 Albums selected from database." + kChanger + kLegend);
  EXPECT_EQ(dir_.read("t.alb"), "0 Albums selected from database." + kChanger);
}

// An album without cuts gets its total alone; one whose stretch lies
// outside the pool gets neither cuts nor total.
TEST_F(WriteTape, AlbumListOfEmptyAndUnsoundStretches) {
  add_kept("Empty", "Nobody", {});
  add_kept("Broken", "Nobody", {});
  keep[3].ka_end = static_cast<int16_t>(tcuts + 1);
  menu(dir_.file("t") + "\na\nq\n");
  EXPECT_EQ(dir_.read("t.alb"),
            "4 Albums selected from database." + kChanger + kFirstWithCuts +
                kSecondWithCuts + "\t  3. Empty (by Nobody)\n\t    00:00 Total Time\n" +
                "\t  4. Broken (by Nobody)\n");
}

TEST_F(WriteTape, BaseNames) {
  in_dir();
  struct {
    const char *answer;
    const char *file;
  } cases[] = {
      {"\n", "tsave.cut"},
      {"   \n", "tsave.cut"},
      {"  x.txt\n", "x.txt.cut"},
  };
  for (auto &c : cases) {
    tables::Dialogue d = menu(std::string(c.answer) + "c\nq\n");
    EXPECT_EQ(d.out, kBasePrompt + kFormatPrompt + kFormatPrompt) << c.answer;
    EXPECT_EQ(dir_.read(c.file), kCutFile) << c.answer;
    unlink(c.file);
  }
}

TEST_F(WriteTape, FormatListAndWrongLetters) {
  tables::Dialogue d = menu(dir_.file("t") + "\n\n?\nx\n  zz\nQuit\n");
  EXPECT_EQ(d.out, kBasePrompt + kFormatPrompt + kFormats + kFormatPrompt +
                       kFormats + kFormatPrompt + kFormatPrompt + kFormatPrompt);
  EXPECT_EQ(d.err, "Invalid option (x).  Try again\n"
                   "Invalid option (  zz).  Try again\n");
  EXPECT_FALSE(dir_.exists("t.cut"));
}

// "*" lists on the console with pauses: the cut list once after the albums
// and after each of the four sides, the album list after each album and at
// the end.  No file is made.
TEST_F(WriteTape, ConsoleListsPauseAndWriteNoFile) {
  in_dir();
  tables::Dialogue d = menu("*\nc\n\n\n\n\n\na\n\n\n\nq\n");
  EXPECT_EQ(d.out, kBasePrompt + kFormatPrompt + kHeader + "\n" + kAlbums + kPause +
                       kSide1 + kSide1Cuts + kPause + kPause + kSide3 + kSide3Cuts +
                       kPause + kSide4 + kSide4Cuts + kPause + kFormatPrompt +
                       kHeader + "\n" + kFirstWithCuts + kPause + kSecondWithCuts +
                       kPause + kPause + kFormatPrompt);
  EXPECT_EQ(d.err, "");
  EXPECT_FALSE(dir_.exists("*.cut"));
  EXPECT_FALSE(dir_.exists("*.alb"));
  EXPECT_FALSE(dir_.exists("tsave.cut"));
}

// The file dialogue: a cancelled file stays as it was, "a" appends, "o"
// replaces and "n" writes under another name.
TEST_F(WriteTape, ExistingFileDialogue) {
  std::string base = dir_.file("t");
  std::string other = dir_.file("other");
  std::string ask = "File " + base + ".cut already exists.\n"
                    "Append, Overwrite, New Name, or Cancel? (a,o,n,c,?):";
  struct {
    std::string answers;
    std::string out;
    std::string content;
  } cases[] = {
      {"c\n", ask, "old\n"},
      {"C\n", ask, "old\n"},
      {"a\n", ask, "old\n" + kCutFile},
      {"o\n", ask, kCutFile},
      {"n\n" + other + "\n", ask + "\nEnter new base name (1-8 chars): ", "old\n"},
  };
  for (auto &c : cases) {
    dir_.write("t.cut", "old\n");
    unlink(dir_.file("other.cut").c_str());
    tables::Dialogue d = menu(base + "\nc\n" + c.answers + "q\n");
    EXPECT_EQ(d.out, kBasePrompt + kFormatPrompt + c.out + kFormatPrompt) << c.answers;
    EXPECT_EQ(d.err, "") << c.answers;
    EXPECT_EQ(dir_.read("t.cut"), c.content) << c.answers;
  }
  EXPECT_EQ(dir_.read("other.cut"), kCutFile);
}

// Choosing a format again finds the file just written.
TEST_F(WriteTape, SameFormatTwiceAsksAboutTheFileJustWritten) {
  std::string base = dir_.file("t");
  tables::Dialogue d = menu(base + "\na\na\na\nq\n");
  EXPECT_EQ(d.out, kBasePrompt + kFormatPrompt + kFormatPrompt + "File " + base +
                       ".alb already exists.\n"
                       "Append, Overwrite, New Name, or Cancel? (a,o,n,c,?):" +
                       kFormatPrompt);
  EXPECT_EQ(dir_.read("t.alb"), kAlbumFile + kAlbumFile);
}

// A file that cannot be written whole is named on standard error with the
// system's reason, and the menu goes on.
TEST_F(WriteTape, FullDiskIsReportedAndTheMenuGoesOn) {
  for (const char *name : {"t.cut", "t.alb", "t.cas", "full.cut"})
    ASSERT_EQ(symlink("/dev/full", dir_.file(name).c_str()), 0);
  dir_.write("u.cut", "old\n");
  std::string full = ": No space left on device\n";
  // The label asks six questions for each of two cassettes.
  tables::Dialogue d =
      menu(dir_.file("t") + "\nc\no\na\no\nl\no\n" + std::string(12, '\n') + "?\nq\n");
  EXPECT_EQ(d.err, "albums: Unable to write " + dir_.file("t.cut") + "\nalbums" + full +
                       "albums: Unable to write " + dir_.file("t.alb") + "\nalbums" + full +
                       "albums: Unable to write " + dir_.file("t.cas") + "\nalbums" + full);
  std::string end = kLarge + kFormatPrompt + kFormats + kFormatPrompt;
  EXPECT_EQ(d.out.substr(d.out.size() - end.size()), end);

  // The message names the file written, after a new name was chosen.
  d = menu(dir_.file("u") + "\nc\nn\n" + dir_.file("full") + "\no\nq\n");
  EXPECT_EQ(d.err, "albums: Unable to write " + dir_.file("full.cut") + "\nalbums" + full);
  EXPECT_EQ(dir_.read("u.cut"), "old\n");
}

std::string date_prompt(const std::string &date) {
  return "\nEnter date of recording (default:" + date + "): ";
}
std::string artist_prompt(const std::string &def) {
  return "\nEnter Artist (default:" + def + "): ";
}
std::string title_prompt(const std::string &def) {
  return "\nEnter Title (default=" + def + "): ";
}

// Sides 1 and 2 as one cassette, by two artists.
class Label : public WriteTape {
 protected:
  void SetUp() override {
    init();
    Prog = "albums";
    fill_side(0, "Summer", "Band", {{0, 0, 275, "One"}, {0, 1, 0, "Silence"}});
    fill_side(1, "Winter", "Other", {{0, 2, 65, "Two"}});
  }
};

TEST_F(Label, StudioDefaults) {
  std::string date = today();
  tables::Dialogue d = label(dir_.file("t"), "\n\n\n\n\n\n");
  if (today() != date)
    GTEST_SKIP() << "the date changed during the test";
  EXPECT_EQ(d.out, "\nProcessing sides 1 and 2 ...\n" + kType + date_prompt(date) +
                       kNoise + artist_prompt("Band / Other") +
                       title_prompt("Summer / Winter") + kLarge);
  EXPECT_EQ(d.err, "");
  EXPECT_EQ(dir_.read("t.cas"), "studio\n" + date +
                                    "\ndolby\nBand / Other\nSummer / Winter\n\n"
                                    "\tOne (04:35)\n\tSilence\n\n\tTwo (01:05)\n");
}

// Any type but "studio", letter case counting, asks for the source and
// the generation of the tape.
TEST_F(Label, TypeOtherThanStudioAsksSourceAndGeneration) {
  struct {
    const char *type;
    bool concert;
    const char *line;
  } cases[] = {
      {"\n", false, "studio"},
      {"  studio\n", false, "studio"},
      {"live\n", true, "live"},
      {"Studio\n", true, "Studio"},
  };
  const std::string rest = "Sleeve\n\tOne (04:35)\n\tSilence\n\n\tTwo (01:05)\n";
  for (auto &c : cases) {
    unlink(dir_.file("t.cas").c_str());
    std::string input = std::string(c.type) + "3/7/1992\n" +
                        (c.concert ? "aud\n\n" : "") + "none\nArtist\nTitle\nSleeve\n";
    tables::Dialogue d = label(dir_.file("t"), input);
    std::string asked = c.concert ? kSource + kGeneration : "";
    EXPECT_EQ(d.out, "\nProcessing sides 1 and 2 ...\n" + kType +
                         date_prompt(today()) + asked + kNoise +
                         artist_prompt("Band / Other") +
                         title_prompt("Summer / Winter") + kLarge)
        << c.type;
    std::string facts = c.concert ? "aud\n\n" : "";
    EXPECT_EQ(dir_.read("t.cas"), std::string(c.line) + "\n3/7/1992\n" + facts +
                                      "none\nArtist\nTitle\n" + rest)
        << c.type;
  }
}

// A cassette is written only when its first side holds cuts.  With no
// such cassette the user is told, and a label written earlier stays.
TEST_F(Label, CassettesWithoutAFirstSideAreSkipped) {
  struct {
    std::vector<int> sides;  // the sides that hold one cut
    std::string processing;
    std::string content;
  } cases[] = {
      {{}, "", "old\n"},
      {{1}, "", "old\n"},
      {{1, 3}, "", "old\n"},
      {{0, 2},
       "\nProcessing sides 1 and 2 ...\n\nProcessing sides 3 and 4 ...\n",
       "studio\nd\nn\na\nt\nl\n\tCut1 (00:10)\n\nstudio\nd\nn\na\nt\nl\n\tCut3 (00:10)\n\n"},
      {{1, 2}, "\nProcessing sides 3 and 4 ...\n",
       "studio\nd\nn\na\nt\nl\n\tCut3 (00:10)\n\n"},
  };
  for (auto &c : cases) {
    init();
    for (int s : c.sides)
      fill_side(s, nullptr, nullptr, {{0, 0, 10, s == 0 ? "Cut1" : s == 1 ? "Cut2" : "Cut3"}});
    dir_.write("t.cas", "old\n");
    if (!c.processing.empty())
      unlink(dir_.file("t.cas").c_str());
    tables::Dialogue d = label(dir_.file("t"), "\nd\nn\na\nt\nl\n\nd\nn\na\nt\nl\n");
    std::string out = d.out;
    // Keep only the cassette headings; the prompts are tested elsewhere.
    std::string headings;
    for (size_t at = out.find("\nProcessing"); at != std::string::npos;
         at = out.find("\nProcessing", at + 1))
      headings += out.substr(at, out.find('\n', at + 1) - at + 1);
    EXPECT_EQ(headings, c.processing) << c.sides.size();
    if (c.processing.empty()) {
      EXPECT_EQ(out, "");
      EXPECT_EQ(d.err, "No cassette to label: sides 1 and 3 hold no cuts.\n");
    } else {
      EXPECT_EQ(d.err, "");
    }
    EXPECT_EQ(dir_.read("t.cas"), c.content) << c.sides.size();
  }
}

TEST_F(Label, DefaultsJoinDifferingSides) {
  struct {
    const char *a, *b;
    std::string def;
  } cases[] = {
      {"X", "X", "X"},
      {"X", "Y", "X / Y"},
      // A side without an artist or title (a side without cuts) adds no
      // " / " to hang at either end.
      {"X", nullptr, "X"},
      {nullptr, "Y", "Y"},
      {"X", "", "X"},
      {nullptr, nullptr, ""},
  };
  for (auto &c : cases) {
    init();
    fill_side(0, c.a, c.a, {{0, 0, 10, "Cut"}});
    set_text(&tapes[1].ts_name, c.b);
    set_text(&tapes[1].ts_art, c.b);
    unlink(dir_.file("t.cas").c_str());
    tables::Dialogue d = label(dir_.file("t"), "\n3/7/1992\n\n\n\n\n");
    EXPECT_NE(d.out.find(artist_prompt(c.def) + title_prompt(c.def) + kLarge),
              std::string::npos)
        << c.def;
    EXPECT_EQ(dir_.read("t.cas"),
              "studio\n3/7/1992\ndolby\n" + c.def + "\n" + c.def + "\n\n\tCut (00:10)\n\n")
        << c.def;
  }
}

// Two titles of 400 characters join to a default longer than an input
// line; it is offered and written whole.
TEST_F(Label, LongTitlesAreJoinedWhole) {
  std::string a(400, 'a'), b(400, 'b');
  set_text(&tapes[0].ts_name, a.c_str());
  set_text(&tapes[1].ts_name, b.c_str());
  tables::Dialogue d = label(dir_.file("t"), "\n1/1/2000\n\n\n\n\n");
  std::string joined = a + " / " + b;
  EXPECT_NE(d.out.find(title_prompt(joined)), std::string::npos);
  EXPECT_EQ(dir_.read("t.cas"), "studio\n1/1/2000\ndolby\nBand / Other\n" + joined +
                                    "\n\n\tOne (04:35)\n\tSilence\n\n\tTwo (01:05)\n");
}

// Control bytes, typed or held in a cut's name, become blanks in the file,
// which is read back as lines of text; the label prints as it reads.
TEST_F(Label, ControlBytesBecomeBlanks) {
  set_text(&tapes[0].ts_tape[0].t_cname, "O\x1a" "ne\rX");
  tables::Dialogue d = label(dir_.file("t"), "\n1/1\x1c" "2000\n\n\n\nBig\x7f\x01Top\n");
  EXPECT_EQ(dir_.read("t.cas"), "studio\n1/1 2000\ndolby\nBand / Other\nSummer / Winter\n"
                                "Big  Top\n\tO ne X (04:35)\n\tSilence\n\n\tTwo (01:05)\n");
  // fontconfig's cache, kept to the end, is no leak of jcard's.
  setenv("LSAN_OPTIONS",
         ("print_suppressions=0:suppressions=" + std::string(SOURCE_DIR) +
          "/tests/jcard/lsan.supp").c_str(),
         1);
  ::Run r = run_program(JCARD_BIN, {"t.cas"}, "", dir_.path());
  unsetenv("LSAN_OPTIONS");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(Label, ConsoleShowsTheLinesBetweenThePrompts) {
  in_dir();
  tables::Dialogue d = label("*", "\n1/1/2000\n\n\n\nBig\n");
  EXPECT_EQ(d.out, "\nProcessing sides 1 and 2 ...\n" + kType + "studio\n" +
                       date_prompt(today()) + "1/1/2000\n" + kNoise + "dolby\n" +
                       artist_prompt("Band / Other") + "Band / Other\n" +
                       title_prompt("Summer / Winter") + "Summer / Winter\n" + kLarge +
                       "Big\n\tOne (04:35)\n\tSilence\n\n\tTwo (01:05)\n");
  EXPECT_FALSE(dir_.exists("*.cas"));
}

TEST_F(Label, CancelledFileAsksNothingAndStaysAsItWas) {
  dir_.write("t.cas", "old\n");
  tables::Dialogue d = label(dir_.file("t"), "c\n");
  EXPECT_EQ(d.out, "File " + dir_.file("t.cas") + " already exists.\n"
                   "Append, Overwrite, New Name, or Cancel? (a,o,n,c,?):");
  EXPECT_EQ(dir_.read("t.cas"), "old\n");
}

// The label through the program: input that ends among the questions
// leaves no label file, and one written earlier as it was.
TEST(LabelSession, EndOfInputLeavesNoTornLabel) {
  struct {
    const char *earlier;  // tsave.cas before the session, or null
    const char *dialogue;
  } cases[] = {
      {nullptr, ""},
      {"old label\n", "o\n"},
  };
  for (auto &c : cases) {
    ScratchDir dir;
    fixture::write_rock_catalogue(dir, fixture::rock_albums());
    if (c.earlier != nullptr)
      dir.write("tsave.cas", c.earlier);
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                          "k\na\nthe blue\n\n1\n\n\nt\na\n1\n\n\n\nw\n\nl\n" +
                              std::string(c.dialogue) + "live\n3/7/1992\n",
                          dir.path());
    EXPECT_NE(r.out.find("\nEnter source (sdb, aud, etc.): "), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("tsave.cas"), c.earlier != nullptr ? c.earlier : "<missing>");
  }
}

// With no cassette to label the user is told, and no label is made.
TEST(LabelSession, NoCassetteWithCutsIsSaid) {
  ScratchDir dir;
  fixture::write_rock_catalogue(dir, fixture::rock_albums());
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "k\na\nthe blue\n\n1\n\n\nt\nw\n\nl\nq\nq\nX\ny\n", dir.path());
  EXPECT_EQ(r.err, "No cassette to label: sides 1 and 3 hold no cuts.\n");
  EXPECT_FALSE(dir.exists("tsave.cas"));
  EXPECT_EQ(r.status, 0);
}

}  // namespace
