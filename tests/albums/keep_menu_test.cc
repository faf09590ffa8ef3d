// The keep menu: its listings with their pauses, clearing the list and
// leaving the menu.
#include "keep_menu.h"

#include <gtest/gtest.h>
#include <string>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

// Keeping hits 1 and 2 of Rolling Hills, back at the keep menu.
const std::string keep_two = "a\nRolling Hills\n\n1-2\n\n\n";

// After keep_two, "L" prints the list once and pauses a single time at its end.
const std::string two_albums =
    "2 Albums selected from database.\n"
    "\t  1. Summer Hill (by Rolling Hills)\n"
    "\t  2. Night Train (by Rolling Hills)\n" + kPause;
// "C" pauses after each album's cuts, and each total is the sum of that album's cut times: 4:35 +
// 3:05 = 07:40 for Summer Hill, and 05:00 for Night Train's one cut.
const std::string two_albums_with_cuts =
    "2 Albums selected from database.\n"
    "\t  1. Summer Hill (by Rolling Hills)\n"
    "\t 1.  4:35 Summer Hill\n"
    "\t 2.  3:05 Night Train (Guest)\n"
    "\t    07:40 Total Time\n" + kPause +
    "\t  2. Night Train (by Rolling Hills)\n"
    "\t 1.  5:00 Long Road\n"
    "\t    05:00 Total Time\n" + kPause;

// The end of out, as long as expected.
std::string tail(const std::string &out, const std::string &expected) {
  // Output shorter than expected is returned whole, so the comparison fails and shows it rather
  // than substr throwing on an out-of-range start.
  return out.size() < expected.size() ? out
                                      : out.substr(out.size() - expected.size());
}

// Each test gets its own scratch folder with the rock catalogue written into it before the test
// runs, so no test sees another's kept list or written files.
class KeepMenu : public testing::Test {
 protected:
  void SetUp() override { write_rock_catalogue(dir_, rock_albums()); }
  ::Run session(const std::string &input) { return keep_session(dir_, input); }
  ScratchDir dir_;
};

TEST_F(KeepMenu, ListingsPauseOnceOrAfterEachAlbum) {
  ::Run r = session(keep_two + "l\n\nc\n\n\nq\n");
  // "l" takes one Enter for its single pause. "c" takes two, one per album. "q" then leaves for
  // the main menu.
  std::string expected = kKeepMenu + two_albums + kKeepMenu +
                         two_albums_with_cuts + kKeepMenu + kMainMenu;
  EXPECT_EQ(tail(r.out, expected), expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// With nothing kept, "L" still pauses and "C" does not: a pause there
// would swallow the "q".
TEST_F(KeepMenu, EmptyKeepList) {
  ::Run r = session("l\n\nc\nz\n\nq\n");
  // The whole output is compared, because nothing is kept before the first keep menu here.
  EXPECT_EQ(r.out, kKeepMenu + "0 Albums selected from database.\n" + kPause +
                       kKeepMenu + "0 Albums selected from database.\n" +
                       kKeepMenu + "\nClear out all 0 albums being kept? (y or n): " +
                       kKeepMenu + kMainMenu);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(KeepMenu, ClearAsksAndActsOnlyOnYes) {
  ::Run r = session(keep_two + "z\nn\nl\n\nz\n\nz\n  y\nl\n\nz\nYes\nl\n\nq\n");
  std::string ask = "\nClear out all 2 albums being kept? (y or n): ";
  std::string expected = kKeepMenu + ask + kKeepMenu + two_albums +
                         kKeepMenu + ask + kKeepMenu + ask + kKeepMenu +
                         "0 Albums selected from database.\n" + kPause +
                         kKeepMenu +
                         "\nClear out all 0 albums being kept? (y or n): " +
                         kKeepMenu + "0 Albums selected from database.\n" +
                         kPause + kKeepMenu + kMainMenu;
  EXPECT_EQ(tail(r.out, expected), expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(KeepMenu, InvalidOptionsOnStandardErrorEmptyAnswersSilent) {
  ::Run r = session("k\ne\nR\n1\n\n   \nq\n");
  std::string menus;
  for (int i = 0; i < 7; i++)
    menus += kKeepMenu;
  EXPECT_EQ(r.out, menus + kMainMenu);
  std::string invalid = "Invalid option.  Try again\n";
  EXPECT_EQ(r.err, invalid + invalid + invalid + invalid);
  EXPECT_EQ(r.status, 0);
}

TEST_F(KeepMenu, FirstCharacterChooses) {
  ::Run r = session(" add\n\n\nQuit\n");
  EXPECT_EQ(r.out, kKeepMenu + kArtistPrompt + kTitlePrompt + kKeepMenu +
                       kMainMenu);
  EXPECT_EQ(r.err, "");
}

TEST_F(KeepMenu, LeavingReturnsTheChoiceToTheMainProgram) {
  struct {
    // "q" in either case goes back to the main menu. "x" asks the exit question: "y" ends the
    // program with status 0, and "n" goes on to the main menu.
    const char *input;
    std::string out;
  } cases[] = {
      {"q\n", kKeepMenu + kMainMenu},
      {"Q\n", kKeepMenu + kMainMenu},
      {"x\ny\n", kKeepMenu + kExitQuestion},
      {"X\nn\n", kKeepMenu + kExitQuestion + kMainMenu},
  };
  for (auto &c : cases) {
    ::Run r = session(c.input);
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
    EXPECT_EQ(r.status, 0) << c.input;
  }
}

// "T" leaves for the tape menu, whose "K" comes back.
TEST_F(KeepMenu, TapeChoiceLeavesTheMenu) {
  ::Run r = session("t\nk\nq\n");
  // Only the start of the tape menu is checked. An empty side 1 has 0 cuts and the full 45:00
  // remaining.
  const std::string summary =
      "\n\nSide 1 of tape has 0 cuts for 00:00 so far. (45:00 remaining)\n"
      "Options:\n";
  ASSERT_EQ(r.out.substr(0, kKeepMenu.size() + summary.size()), kKeepMenu + summary);
  std::string expected = kKeepMenu + kMainMenu;
  EXPECT_EQ(r.out.substr(r.out.size() - expected.size()), expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The subject may run over pages; spare empty answers only show the menu
// again.
TEST_F(KeepMenu, HelpShowsTheKeepSubject) {
  ::Run r = session("?\n\n\n\n\nq\n");
  EXPECT_NE(r.out.find(kKeepMenu + "The keep menu."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Press Enter to continue: " + kKeepMenu), std::string::npos);
  std::string expected = kKeepMenu + kMainMenu;
  EXPECT_EQ(tail(r.out, expected), expected);
  EXPECT_EQ(r.err, "");
}

// Keeping the four albums of Rolling Hills, back at the keep menu.
const std::string keep_four = "a\nRolling Hills\n\n1-4\n\n\n";

// Moving, deleting and writing through the menu: the file shows the
// order the edits left.
TEST_F(KeepMenu, MoveDeleteAndWriteTheList) {
  ::Run r = session(keep_four + "m\n1\n3\nd\n2\ny\nw\nkept.txt\nq\n");
  EXPECT_EQ(dir_.read("kept.txt"),
            "  1 - Night Train - Rolling Hills\n"
            "\t 1. Long Road|5:00\n"
            "  2 - Summer Hill - Rolling Hills\n"
            "\t 1. Summer Hill|4:35\n"
            "\t 2. Night Train|3:05|Guest\n"
            "  3 - (null) - Rolling Hills\n");
  // Book Club has no cuts, so its delete confirmation shows a 00:00 total.
  std::string expected =
      kKeepMenu + "Enter position of album to move (or zero to cancel): " +
      "\t  1. Summer Hill (by Rolling Hills)\n" +
      "Enter where to move album #1 (or zero to cancel): " +
      "Album 1 moved to position 3\n" + kKeepMenu +
      "Enter positions (between 1 and 4) to delete: " +
      "\t  2. Book Club (by Rolling Hills)\n" + "\t    00:00 Total Time\n" +
      "Delete? (y or n): Album 2 deleted\n" + kKeepMenu +
      "Enter name of file (or ENTER to cancel): " + kKeepMenu + kMainMenu;
  EXPECT_EQ(tail(r.out, expected), expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// A moved album takes its placed cuts' album numbers along: the cut list
// sends the user to the disc each cut was taken from.
TEST_F(KeepMenu, MovedAlbumsKeepTheirCutsOnTheCutList) {
  ::Run r = session(keep_two + "t\na\n1\n1\n\n\n2\n1\n\nk\nm\n1\n2\n" +
                    "t\nw\nmv\nc\nq\nq\nx\ny\n");
  // The cuts were placed from album 1 (Summer Hill, 4:35) and album 2 (Long Road, 5:00). After the
  // move, Summer Hill is album 2 and Night Train album 1, so the album column reads 2 then 1. The
  // times give 4:35 + 5:00 = 09:35, and 45:00 - 9:35 = 35:25 remaining.
  EXPECT_EQ(dir_.read("mv.cut"),
            "2 Albums selected from database. (Load CD changer in same order)\n"
            "\t  1. Night Train (by Rolling Hills)\n"
            "\t  2. Summer Hill (by Rolling Hills)\n"
            "\nSide 1 of tape has 2 cuts for 09:35 so far. (35:25 remaining)\n"
            "\t(See bottom of page for column descriptions)\n"
            "  1.  2  1 04:35 Summer Hill\n"
            "  2.  1  1 05:00 Long Road\n"
            " |   |  |  |     |\n"
            " |   |  |  |     -- Name of cut\n"
            " |   |  |  --- Time of cut\n"
            " |   |  --- Cut number on album\n"
            " |   --- Album number (see top of page)\n"
            " --- Sequence number on tape\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Input that ends in the middle of a dialogue ends the program quietly.
TEST_F(KeepMenu, EndOfInputInEditDialoguesEndsTheProgram) {
  // An existing kept.txt makes the "w" dialogue reach the Append question. It must still hold
  // "old" at the end, because no case gets past a prompt.
  dir_.write("kept.txt", "old\n");
  struct {
    const char *input;
    const char *prompt;
  } cases[] = {
      {"d\n", "Enter positions (between 1 and 4) to delete: "},
      {"d\n1\n", "Delete? (y or n): "},
      {"m\n", "Enter position of album to move (or zero to cancel): "},
      {"m\n1\n", "Enter where to move album #1 (or zero to cancel): "},
      {"w\n", "Enter name of file (or ENTER to cancel): "},
      {"w\nkept.txt\n", "File kept.txt exists.  Append? (y or n): "},
  };
  for (auto &c : cases) {
    ::Run r = session(keep_four + c.input);
    // Each input stops right after the prompt shown, so the output must end there with nothing on
    // standard error and status 0.
    EXPECT_EQ(tail(r.out, c.prompt), c.prompt) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
    EXPECT_EQ(r.status, 0) << c.input;
  }
  EXPECT_EQ(dir_.read("kept.txt"), "old\n");
}

}  // namespace
