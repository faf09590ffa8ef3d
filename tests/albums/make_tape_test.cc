// Sessions of the tape menu: reaching and leaving it, the side summary
// before every menu, changing the side and the tape length, listing,
// adding, deleting, moving and clearing cuts as a user does, and the end
// of input at any of its prompts.
#include "make_tape.h"

#include <gtest/gtest.h>
#include <string>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

// Three albums of Tape Band: Ten Cuts (cut k lasts k minutes, cut 2 has
// its own artist), No Times (its first cut has no time) and Blank (no
// cuts at all).
std::vector<Album> tape_albums() {
  // Builds the Ten Cuts body one line per cut, " Cut k|k:00", with "|Guest" added only for k = 2,
  // so cut 2 reads " Cut 2|2:00|Guest"; the ten times sum to the 55:00 that ten_cuts_shown
  // expects.
  std::string ten;
  for (int k = 1; k <= 10; k++)
    ten += " Cut " + std::to_string(k) + "|" + std::to_string(k) + ":00" +
           (k == 2 ? "|Guest" : "") + "\n";
  // Each album pairs its pipe-separated header line with its cut lines. No Times's first cut is
  // written as 0:00, which the sessions treat as a cut without a time, and Blank's body is empty.
  return {
      {"Tape Band|Ten Cuts|cd|2000|T1", ten},
      {"Tape Band|No Times|cd|2001|T2", " Silent|0:00\n Timed|2:30\n"},
      {"Tape Band|Blank|cd|2002|T3", ""},
  };
}

// Keeping the three albums, back at the keep menu.
const std::string kKeepAll = "a\ntape band\n\n1-3\n\n\n";

// The exact text printed after each side summary. It ends at the option prompt with no newline,
// since typed input is not echoed, and from_first_menu searches for it to find where the tape
// session starts.
const std::string kTapeMenu =
    "Options:\n"
    "L\tList Cuts on Tape\n"
    "A\tAdd Cuts to Tape\n"
    "D\tDelete Cuts from Tape\n"
    "M\tMove Cuts on Tape\n"
    "E\tEdit Cuts on Tape\n"
    "F\tFill Side from Kept Cuts\n"
    "B\tBalance Sides of Cassette\n"
    "N\tChange to New Side of Tape\n"
    "T\tChange Tape length\n"
    "G\tChange Gap and Leader\n"
    "\n"
    "K\tKeep more Albums\n"
    "Z\tZap all tape sides\n"
    "W\tWrite Tape Configuration\n"
    "\n"
    "?\tHelp Message\n"
    "Q\tReturn to Main Program\n"
    "X\tExit Program\n"
    "\nEnter Option: ";

// The side summary, as tape_used prints it on the screen.
std::string summary(int side, int cuts, const std::string &time,
                    const std::string &rest) {
  // For example, summary(1, 3, "06:00", " (39:00 remaining)") gives "\nSide 1 of tape has 3 cuts
  // for 06:00 so far. (39:00 remaining)\n". The rest argument carries whatever the length
  // comparison prints, such as " - Perfect fit!" or " *** over by 01:30".
  return "\nSide " + std::to_string(side) + " of tape has " +
         std::to_string(cuts) + " cuts for " + time + " so far." + rest + "\n";
}

// The tape menu with the summary before it.
std::string menu(const std::string &summary_text) {
  // This newline, together with the summary's own, makes every menu begin with "\n\nSide ", the
  // marker from_first_menu searches back for.
  return "\n" + summary_text + kTapeMenu;
}

// Side 1 with no cuts and 45:00 left, which is the default 90-minute tape split into two sides, as
// the first prompt in ChangingTheLength shows.
const std::string kEmptyMenu = menu(summary(1, 0, "00:00", " (45:00 remaining)"));

// Shown before each album choice while adding cuts; an empty answer ends adding and returns to the
// tape menu.
const std::string kKeepPrompt =
    "\nEnter position number of album or ENTER to end: ";

// The two questions asked when cuts first land on an empty side. They appear as one block with the
// defaults filled in, and the tests answer them with empty lines to take those defaults.
std::string side_questions(const std::string &artist, const std::string &title) {
  return "Enter ARTIST for tape (default " + artist +
         ", ? for `Various')\n"
         "Enter TITLE for tape side (default " +
         title + ", ? for `Various')\n";
}

// What list_album shows of Ten Cuts, kept first.
std::string ten_cuts_shown() {
  // The list header for album 1. Numbers below 10 get a leading space so the columns line up: k =
  // 3 gives "\t 3.  3:00 Cut 3" and k = 10 gives "\t10. 10:00 Cut 10", and cut 2 shows its own
  // artist in brackets.
  std::string s = "\t  1. Ten Cuts (by Tape Band)\n";
  for (int k = 1; k <= 10; k++) {
    std::string num = (k < 10 ? " " : "") + std::to_string(k);
    s += "\t" + num + ". " + num + ":00 Cut " + std::to_string(k) +
         (k == 2 ? " (Guest)" : "") + "\n";
  }
  // 55:00 is 1 + 2 + ... + 10 minutes.
  return s + "\t    55:00 Total Time\n";
}

// Each test gets a fresh scratch directory holding the catalogue, and every run starts the albums
// program on cat.mst there, so runs within one test share that directory and any files they write.
class TapeMenu : public testing::Test {
 protected:
  // Writes the three albums before every test.
  void SetUp() override { write_rock_catalogue(dir_, tape_albums()); }

  // albums from the main menu straight to the tape menu; out starts at
  // the first tape menu.
  ::Run from_main(const std::string &input) {
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "t\n" + input, dir_.path());
    // The "t" chooses the tape menu from the main menu, so the caller's input begins at the first
    // tape prompt.
    return from_first_menu(r);
  }

  // Keeps the three albums, then goes to the tape menu from the keep
  // menu; out starts at the first tape menu.
  ::Run with_albums(const std::string &input) {
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "k\n" + kKeepAll + "t\n" + input,
                          dir_.path());
    // kKeepAll searches for the artist and keeps positions 1 to 3 before "t" is typed at the keep
    // menu. As a result, albums 1, 2 and 3 of these sessions are Ten Cuts, No Times and Blank, in
    // that order.
    return from_first_menu(r);
  }

  // Cuts the output so it starts at the summary printed just before the first tape menu, dropping
  // the main or keep menus that led there.
  static ::Run from_first_menu(::Run r) {
    size_t at = r.out.find(kTapeMenu);
    // Without a tape menu the output is kept whole but marked, so an EXPECT_EQ on it fails and
    // shows everything that was printed.
    if (at == std::string::npos) {
      r.out = "<no tape menu>\n" + r.out;
      return r;
    }
    // Searching back from the menu's position finds the last "\n\nSide " at or before it, which is
    // the start of that menu's own summary rather than any earlier one.
    r.out = r.out.substr(r.out.rfind("\n\nSide ", at));
    return r;
  }

  ScratchDir dir_;
};

// The "q" goes back to the main menu, and "x" then "y" answer its exit question, so the trimmed
// output is three fixed texts.
TEST_F(TapeMenu, MainMenuReachesItWithTheSummaryFirst) {
  ::Run r = from_main("q\nx\ny\n");
  EXPECT_EQ(r.out, kEmptyMenu + kMainMenu + kExitQuestion);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The tape menu reads "Keep" the same as "k" and takes options in either case. Declining the exit
// question with "n" leads to the main menu, not back to the tape menu.
TEST_F(TapeMenu, LeavingReturnsTheChoiceToTheMainProgram) {
  struct {
    const char *input;
    std::string after;  // what follows the tape menu
  } cases[] = {
      {"k\nq\n", kKeepMenu + kMainMenu},
      {"Keep\nq\n", kKeepMenu + kMainMenu},
      {"q\n", kMainMenu},
      {"Q\n", kMainMenu},
      {"x\ny\n", kExitQuestion},
      {"X\nn\n", kExitQuestion + kMainMenu},
  };
  for (auto &c : cases) {
    ::Run r = from_main(c.input);
    // Each case starts a new run from the main menu, so every one opens with the empty side.
    EXPECT_EQ(r.out, kEmptyMenu + c.after) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
    EXPECT_EQ(r.status, 0) << c.input;
  }
}

// Starts at the main menu with nothing kept; "k" then "t" switches back and forth twice, and each
// arrival at the tape menu shows the same empty summary.
TEST_F(TapeMenu, KeepMenuAndTapeMenuLeadToEachOther) {
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "k\nt\nk\nt\nq\n", dir_.path());
  // Compares from the first keep menu, because the main menu printed before it is not under test.
  size_t at = r.out.find(kKeepMenu);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(at),
            kKeepMenu + kEmptyMenu + kKeepMenu + kEmptyMenu + kMainMenu);
  EXPECT_EQ(r.status, 0);
}

// Empty and blank answers redraw the menu without a message, while "j" and " 9x" are reported on
// stderr exactly as typed, leading space included. On the empty side, "e" prints a notice instead
// of prompting. Five menus come before that notice: the first one and one after each of the four
// rejected answers.
TEST_F(TapeMenu, EmptyAndInvalidChoices) {
  ::Run r = from_main("\n   \nj\n 9x\ne\nq\n");
  EXPECT_EQ(r.out, kEmptyMenu + kEmptyMenu + kEmptyMenu + kEmptyMenu +
                       kEmptyMenu + "Side 1 has no cuts.\n" +
                       kEmptyMenu + kMainMenu);
  EXPECT_EQ(r.err, "Invalid command option (j)\nInvalid command option ( 9x)\n");
  EXPECT_EQ(r.status, 0);
}

// The side is read from the leading number, so "2x" and "  3" are taken. Anything outside 1 to 4,
// or with no leading number, is refused with the answer echoed, and an empty answer keeps side 1.
TEST_F(TapeMenu, ChangingTheSide) {
  const std::string ask = "\nCurrent tape side is 1\nEnter new side (1 to 4): ";
  struct {
    const char *answer;
    std::string said;
    int side;
  } cases[] = {
      {"4", "\nCurrent tape side is 4\n", 4},
      {"2x", "\nCurrent tape side is 2\n", 2},
      {"  3", "\nCurrent tape side is 3\n", 3},
      {"5", "Invalid side (5).\n", 1},
      {"0", "Invalid side (0).\n", 1},
      {" -1", "Invalid side ( -1).\n", 1},
      {"side 2", "Invalid side (side 2).\n", 1},
      {"", "Tape side unchanged\n", 1},
  };
  for (auto &c : cases) {
    ::Run r = from_main(std::string("n\n") + c.answer + "\nq\n");
    // Each run starts again at side 1, so the summary after the answer shows the side that answer
    // leaves, with no cuts and the default 45:00.
    EXPECT_EQ(r.out, kEmptyMenu + ask + c.said +
                         menu(summary(c.side, 0, "00:00", " (45:00 remaining)")) +
                         kMainMenu)
        << c.answer;
    EXPECT_EQ(r.err, "") << c.answer;
  }
}

// The length typed is the whole tape's; each side gets half of it.
// Lengths whose seconds do not fit 16 bits are refused.
TEST_F(TapeMenu, ChangingTheLength) {
  // The length prompt, shown with the 90-minute default before every case.
  const std::string ask =
      "Current tape is 90 minutes (45 per side)\n"
      "Enter new length in minutes, or ENTER to cancel: ";
  // A "C" in either case may lead the number, after blanks. Each side gets half the seconds, so 45
  // shows as 22 per side yet leaves 22:30, which is 1350 of 2700 seconds. 546 minutes is 32760
  // seconds and passes; 547 is 32820, past 32767, and is refused, as are C600 (36000 seconds) and
  // 65536.
  struct {
    const char *answer;
    std::string said;
    const char *left;
  } cases[] = {
      {"60", "Current tape is 60 minutes (30 per side)\n", "30:00"},
      {"45", "Current tape is 45 minutes (22 per side)\n", "22:30"},
      {"120 minutes", "Current tape is 120 minutes (60 per side)\n", "60:00"},
      {"c90", "Current tape is 90 minutes (45 per side)\n", "45:00"},
      {"C46", "Current tape is 46 minutes (23 per side)\n", "23:00"},
      {" C100", "Current tape is 100 minutes (50 per side)\n", "50:00"},
      {"C120", "Current tape is 120 minutes (60 per side)\n", "60:00"},
      {"C0", "Invalid time (C0) ignored\n", "45:00"},
      {"C600", "Invalid time (C600) ignored\n", "45:00"},
      {"C", "Invalid time (C) ignored\n", "45:00"},
      {"C-60", "Invalid time (C-60) ignored\n", "45:00"},
      {"CD90", "Invalid time (CD90) ignored\n", "45:00"},
      {"546", "Current tape is 546 minutes (273 per side)\n", "273:00"},
      {"547", "Invalid time (547) ignored\n", "45:00"},
      {"65536", "Invalid time (65536) ignored\n", "45:00"},
      {"0", "Invalid time (0) ignored\n", "45:00"},
      {"-5", "Invalid time (-5) ignored\n", "45:00"},
      {"abc", "Invalid time (abc) ignored\n", "45:00"},
      {"", "Command cancelled\n", "45:00"},
  };
  for (auto &c : cases) {
    ::Run r = from_main(std::string("t\n") + c.answer + "\nq\nc\n");
    // The remaining time the summary of the empty side 1 should show once the answer is taken or
    // refused.
    std::string left = std::string(" (") + c.left + " remaining)";
    // Only the tape session up to its "q" is compared; what follows at the main menu is not under
    // test.
    EXPECT_EQ(r.out.substr(0, r.out.find(kMainMenu)),
              kEmptyMenu + ask + c.said +
                  menu(summary(1, 0, "00:00", left)))
        << c.answer;
    EXPECT_EQ(r.err, "") << c.answer;
  }
}

// Cuts 1 to 3 of Ten Cuts make 6 minutes; a 12-minute tape fits them
// exactly and a 9-minute one is 90 seconds short.
TEST_F(TapeMenu, AddingCutsAndTheSummaryAgainstTheLength) {
  ::Run r = with_albums("a\n4\n1\n1-3,11\nSolo\n\n\nt\n12\nt\n9\nq\n");
  // "4" is refused because only three albums are kept, and the prompt comes again after the
  // summary. On "1", range 1-3 is added and the side questions are asked before range #1, the cut
  // 11, is refused; ranges count from #0. A 12-minute tape then gives 6:00 per side, a perfect
  // fit, while 9 minutes gives 4:30, so 6:00 is over by 01:30.
  std::string six = summary(1, 3, "06:00", " (39:00 remaining)");
  EXPECT_EQ(r.out.substr(0, r.out.find(kMainMenu)),
            kEmptyMenu + summary(1, 0, "00:00", " (45:00 remaining)") +
                kKeepPrompt + "Invalid album position (4).  Try again.\n" +
                summary(1, 0, "00:00", " (45:00 remaining)") + kKeepPrompt +
                ten_cuts_shown() + "Enter cut number(s) (1 to 10): " +
                side_questions("Tape Band", "Ten Cuts") +
                "Invalid range #1 (11 to 11)\n" + six + kKeepPrompt +
                menu(six) +
                "Current tape is 90 minutes (45 per side)\n"
                "Enter new length in minutes, or ENTER to cancel: "
                "Current tape is 12 minutes (6 per side)\n" +
                menu(summary(1, 3, "06:00", " - Perfect fit!")) +
                "Current tape is 12 minutes (6 per side)\n"
                "Enter new length in minutes, or ENTER to cancel: "
                "Current tape is 9 minutes (4 per side)\n" +
                menu(summary(1, 3, "06:00", " *** over by 01:30")));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Cuts 2 and 10 of Ten Cuts go to side 1, then L is used on the empty side 2 and on side 1. Each
// listing shows the kept albums and a pause, then the side summary, its cut lines and another
// pause. Side 1 holds 2 + 10 = 12 minutes.
TEST_F(TapeMenu, ListingShowsTheKeptAlbumsThenTheSide) {
  ::Run r = with_albums("a\n1\n2,10\n\n\n\nn\n2\nl\n\n\nn\n1\nl\n\n\nq\n");
  std::string albums =
      "3 Albums selected from database.\n"
      "\t  1. Ten Cuts (by Tape Band)\n"
      "\t  2. No Times (by Tape Band)\n"
      "\t  3. Blank (by Tape Band)\n" +
      kPause;
  std::string side1 = summary(1, 2, "12:00", " (33:00 remaining)");
  std::string side2 = summary(2, 0, "00:00", " (45:00 remaining)");
  // The session around these listings includes adding cuts, so only the presence of each block is
  // checked.
  EXPECT_NE(r.out.find(menu(side2) + albums + side2 + kPause + menu(side2)),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(menu(side1) + albums + side1 +
                       "  1.  1  2 02:00 Cut 2\n"
                       "  2.  1 10 10:00 Cut 10\n" +
                       kPause + menu(side1) + kMainMenu),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
}

// 4 × 10 + 8 = 48 cuts go on at the first add. The second add of cuts 1 to 5 takes cuts 1 and 2 to
// reach 50; cuts 3 to 5 do not fit, and the refusal message appears three times.
TEST_F(TapeMenu, FiftyCutsToASide) {
  ::Run r = with_albums("a\n1\n1-10,1-10,1-10,1-10,1-8\n\n\n\na\n1\n1-5\n\nq\n");
  std::string full = "You can only store 50 cuts per tape\n";
  // Stderr is expected to hold only those three messages and nothing else.
  EXPECT_EQ(r.err, full + full + full);
  // 4 * 55 + 36 + 1 + 2 minutes.
  EXPECT_NE(r.out.find(menu(summary(1, 50, "259:00", " *** over by 214:00")) +
                       kMainMenu),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 0);
}

// A 0:00 cut counts as having no time, so the program asks for one. The 3:05 typed plus Timed's
// 2:30 make 5:35, leaving 39:25 of the 45:00.
TEST_F(TapeMenu, MissingTimeIsAskedFor) {
  ::Run r = with_albums("a\n2\n1-2\n3:05\n\n\n\nq\n");
  EXPECT_NE(r.out.find("Enter cut number(s) (1 to 2): "
                       "No time given for cut 1 on album 2.  "
                       "Enter in MM:SS format: " +
                       side_questions("Tape Band", "No Times") +
                       summary(1, 2, "05:35", " (39:25 remaining)")),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
}

// Blank has no cut list, so any number is accepted without a range, and the name, artist and time
// are asked for it. The artist typed, Singer, becomes the side's default artist, and the listing
// shows the cut as number 2 of album 3.
TEST_F(TapeMenu, AlbumWithoutCutsIsTypedIn) {
  ::Run r = with_albums("a\n3\n2\nHand Made\nSinger\n4:10\n\n?\n\nl\n\n\nq\n");
  // The cut prompt carries no range here, unlike the "(1 to 10)" form used for albums that have
  // cuts.
  EXPECT_NE(r.out.find("\t  3. Blank (by Tape Band)\n"
                       "\t    00:00 Total Time\n"
                       "Album has no cuts defined.\n"
                       "You will have to enter the information manually.\n"
                       "I will ask you for the information as I need it.\n"
                       "\nEnter cut number(s) to tape: "
                       "Enter name of cut 2: Enter Artist for cut 2: "
                       "Enter time for cut 2: " +
                       side_questions("Singer", "Blank") +
                       summary(1, 1, "04:10", " (40:50 remaining)") +
                       kKeepPrompt),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  1.  3  2 04:10 Hand Made\n" + kPause), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
}

// With nothing kept, A reports the problem on stderr and the menu comes back unchanged.
TEST_F(TapeMenu, AddingWithNothingKeptIsRefused) {
  ::Run r = from_main("a\nq\n");
  EXPECT_EQ(r.out, kEmptyMenu + kEmptyMenu + kMainMenu);
  EXPECT_EQ(r.err, "No albums kept yet.  Use K to keep albums first.\n");
  EXPECT_EQ(r.status, 0);
}

// Cuts 1 to 6 of Ten Cuts; deleting 2, 3 and 5 leaves 1, 4 and 6; moving
// the last to the front gives 6, 1, 4.
TEST_F(TapeMenu, DeletingAndMovingCuts) {
  ::Run r = with_albums("a\n1\n1-6\n\n\n\nd\n2-3,5\ny\nm\n3\n1\nd\n9\nq\n");
  // Cuts 1 to 6 make 21:00; after deleting 2, 3 and 5 the side holds 1 + 4 + 6 = 11:00. Delete
  // lists the chosen cuts before asking to confirm, and move repeats the chosen cut before asking
  // where. A delete range beyond the side, such as 9, is refused with no confirmation and leaves
  // the side unchanged.
  std::string six = summary(1, 6, "21:00", " (24:00 remaining)");
  std::string three = summary(1, 3, "11:00", " (34:00 remaining)");
  EXPECT_NE(r.out.find(menu(six) + six + six +
                       "  1.  1  1 01:00 Cut 1\n"
                       "  2.  1  2 02:00 Cut 2\n"
                       "  3.  1  3 03:00 Cut 3\n"
                       "  4.  1  4 04:00 Cut 4\n"
                       "  5.  1  5 05:00 Cut 5\n"
                       "  6.  1  6 06:00 Cut 6\n"
                       "Enter cut to delete (1 to 6) or ENTER to cancel: "
                       "  2.  1  2 02:00 Cut 2\n"
                       "  3.  1  3 03:00 Cut 3\n"
                       "  5.  1  5 05:00 Cut 5\n"
                       "Delete? (y or n): " +
                       menu(three) + three +
                       "  1.  1  1 01:00 Cut 1\n"
                       "  2.  1  4 04:00 Cut 4\n"
                       "  3.  1  6 06:00 Cut 6\n"
                       "Enter position (1 to 3) of cut to move or ENTER to cancel: "
                       "  3.  1  6 06:00 Cut 6\n"
                       "Enter position (1 to 3) of where to move cut 3 or ENTER "
                       "to cancel: "
                       "Cut moved from position 3 to position 1\n" +
                       menu(three) + three + three +
                       "  1.  1  6 06:00 Cut 6\n"
                       "  2.  1  1 01:00 Cut 1\n"
                       "  3.  1  4 04:00 Cut 4\n"
                       "Enter cut to delete (1 to 3) or ENTER to cancel: "
                       "Invalid range (9 to 9)\n" +
                       menu(three) + kMainMenu),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// On an empty side, D prints the summary before its notice, while M prints only its notice;
// neither waits for an answer.
TEST_F(TapeMenu, NothingToDeleteOrMove) {
  ::Run r = from_main("d\nm\nq\n");
  EXPECT_EQ(r.out, kEmptyMenu + summary(1, 0, "00:00", " (45:00 remaining)") +
                       "Nothing to delete.  Command cancelled.\n" + kEmptyMenu +
                       "Nothing to move.\n" + kEmptyMenu + kMainMenu);
}

// Sides 1 and 2 hold cuts; Z clears both only after a yes.
TEST_F(TapeMenu, ZapClearsEverySideAfterAYes) {
  ::Run r = with_albums("a\n1\n1\n\n\n\nn\n2\na\n1\n2\n\n\n\nz\nn\nz\ny\nn\n1\nq\n");
  // Side 1 gets cut 1 and side 2 gets cut 2. The warning shows side 1's summary and cut while side
  // 2 is current, and counts 4 sides. After "y", side 2 is still current but empty, and switching
  // to side 1 shows it empty too.
  std::string side2 = summary(2, 1, "02:00", " (43:00 remaining)");
  std::string question = summary(1, 1, "01:00", " (44:00 remaining)") +
                         "  1.  1  1 01:00 Cut 1\n"
                         "\n***WARNING****!\n4 tape sides will be cleared!\n"
                         "\nContinue? (y or n): ";
  EXPECT_NE(r.out.find(menu(side2) + question + "Command cancelled.\n" +
                       menu(side2) + question +
                       menu(summary(2, 0, "00:00", " (45:00 remaining)")) +
                       "\nCurrent tape side is 2\nEnter new side (1 to 4): "
                       "\nCurrent tape side is 1\n" +
                       kEmptyMenu + kMainMenu),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
}

// W opens the output-format menu; leaving it comes back to the tape menu.
// The cut list written there carries the side as the tape menu built it.
TEST_F(TapeMenu, WriteLeadsToTheOutputFormatsAndBack) {
  ::Run r = with_albums("a\n1\n2\n\n\n\nw\nplan\nc\nq\nq\n");
  // Cut 2 of Ten Cuts goes on side 1, then W is given the base name "plan". Format "c" writes
  // plan.cut and the format prompt comes back; "q" leaves for the tape menu, and the second "q"
  // leaves for the main menu.
  std::string side = summary(1, 1, "02:00", " (43:00 remaining)");
  const std::string format =
      "\nEnter Output Format, or press ENTER for list (c,l,a,q,?): ";
  EXPECT_NE(r.out.find(menu(side) + "\nEnter base name (1 to 8 characters): " +
                       format + format + menu(side) + kMainMenu),
            std::string::npos)
      << r.out;
  // The .cut file opens the side with the same summary text the screen shows, followed by the same
  // cut line format that L uses.
  EXPECT_NE(dir_.read("plan.cut").find(side +
                                       "\t(See bottom of page for column "
                                       "descriptions)\n"
                                       "  1.  1  2 02:00 Cut 2\n"),
            std::string::npos)
      << dir_.read("plan.cut");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Empty lines follow "?" to get through the help; only its opening words and the return to the
// same empty menu are checked.
TEST_F(TapeMenu, HelpShowsTheTapeSubject) {
  ::Run r = from_main("?\n\n\n\n\nq\n");
  EXPECT_NE(r.out.find(kEmptyMenu + "The tape menu."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Press Enter to continue: " + kEmptyMenu), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The input ends at a prompt: the program ends there with status 0,
// without a further word.
TEST_F(TapeMenu, EndOfInputAtAnyPromptEndsTheRun) {
  // Each input follows with_albums, so three albums are kept. The prompts come from L, A, D, M, Z,
  // E, F, B, N, T and X, and where a prompt is long only its tail is given; after the side
  // questions, that tail is the end of the title question.
  struct {
    const char *input;
    const char *prompt;  // the last thing shown
  } cases[] = {
      {"", "\nEnter Option: "},
      {"n\n", "Enter new side (1 to 4): "},
      {"t\n", "Enter new length in minutes, or ENTER to cancel: "},
      {"l\n", "Press ENTER to continue: "},
      {"a\n", "Enter position number of album or ENTER to end: "},
      {"a\n1\n", "Enter cut number(s) (1 to 10): "},
      {"a\n1\n1\n", "? for `Various')\n"},
      {"a\n2\n1\n", "Enter in MM:SS format: "},
      {"a\n3\n1\n", "Enter name of cut 1: "},
      {"a\n3\n1\nName\n", "Enter Artist for cut 1: "},
      {"a\n3\n1\nName\nArtist\n", "Enter time for cut 1: "},
      {"a\n1\n1\n\n\n\nd\n", "Enter cut to delete (1 to 1) or ENTER to cancel: "},
      {"a\n1\n1\n\n\n\nd\n1\n", "Delete? (y or n): "},
      {"a\n1\n1-2\n\n\n\nm\n", "of cut to move or ENTER to cancel: "},
      {"a\n1\n1-2\n\n\n\nm\n1\n", "of where to move cut 1 or ENTER to cancel: "},
      {"a\n1\n1\n\n\n\nz\n", "\nContinue? (y or n): "},
      {"a\n1\n1\n\n\n\ne\n", "to edit, or ENTER to return: "},
      {"a\n1\n1\n\n\n\ne\n1\n", "Name (ENTER keeps Cut 1): "},
      {"a\n1\n1\n\n\n\ne\n1\n\n", "Time (ENTER keeps 01:00): "},
      {"a\n1\n1\n\n\n\ne\n1\n\n\n", "Artist (ENTER for none): "},
      {"f\n", "(1 to 3, ENTER for all): "},
      {"f\n\n", "Seconds between cuts (ENTER for 2): "},
      {"f\n\n\n", "Add these cuts? (y or n): "},
      {"f\n\n\ny\n", "? for `Various')\n"},
      {"a\n1\n1\n\n\n\nb\n", "Keep the order of the cuts (y or n): "},
      {"a\n1\n1\n\n\n\nb\ny\n", "Seconds between cuts (ENTER for 2): "},
      {"a\n1\n1\n\n\n\nb\ny\n\n", "Use this layout? (y or n): "},
      {"x\n", "Exit? (y or n): "},
  };
  for (auto &c : cases) {
    ::Run r = with_albums(c.input);
    std::string end = c.prompt;
    // Guards the substr below: if the output were shorter than the prompt, size() - end.size()
    // would wrap around and substr would throw instead of failing the case.
    ASSERT_GE(r.out.size(), end.size()) << c.input;
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
    EXPECT_EQ(r.status, 0) << c.input;
  }
}

// With neither gaps nor leader, side 1 filled from the kept cuts (Ten
// Cuts 1 to 9 make 45:00 exactly), balanced with side 2 and edited: what
// is saved, the settings with it, loads back to the same sides and saves
// to the same bytes.
TEST_F(TapeMenu, FillBalanceAndEditSurviveASaveAndLoad) {
  ::Run r = with_albums("g\n0\n0\n"
                        "f\n\n\ny\n\n\nb\nn\n\ny\nn\n2\ne\n1\nShort\n\nSolo\n\n"
                        "q\ns\none\nl\none\ns\ntwo\nx\ny\n");
  EXPECT_NE(r.out.find("\nEnter Option: Seconds between cuts (ENTER for 2): "
                       "Seconds of leader before the first cut (ENTER for 4): "
                       "Sides are recorded with 0 seconds between cuts and a "
                       "leader of 0 seconds\n"),
            std::string::npos)
      << r.out;
  // After G, F's default gap is the 0 just set rather than 2.
  EXPECT_NE(r.out.find("Seconds between cuts (ENTER for 0): "), std::string::npos)
      << r.out;
  // Cuts 1 to 9 fill the 45:00 side exactly. No Times's Silent cut, at 0:00, is the one left out,
  // and Timed is not proposed.
  std::string proposal =
      "1 kept cuts without a time are left out.\n"
      "Proposed for side 1: 9 cuts for 45:00, leaving 00:00 with leader and gaps\n";
  // k stays below 10, so " 0k:00" matches the two-digit minutes, as in "  3.  1  3 03:00 Cut 3".
  for (int k = 1; k <= 9; k++)
    proposal += "  " + std::to_string(k) + ".  1  " + std::to_string(k) +
                " 0" + std::to_string(k) + ":00 Cut " + std::to_string(k) + "\n";
  EXPECT_NE(r.out.find(proposal + "Add these cuts? (y or n): "), std::string::npos)
      << r.out;
  // After balancing, side 1 keeps six of the nine cuts, 1 + 2 + 3 + 4 + 5 + 8 = 23:00 of the
  // 45:00.
  EXPECT_NE(r.out.find(menu(summary(1, 6, "23:00", " (22:00 remaining)"))),
            std::string::npos)
      << r.out;
  // Edit shows each default taken from the cut, and ENTER keeps the name and time; the list then
  // shows the new name.
  EXPECT_NE(r.out.find("Name (ENTER keeps Cut 6): Time (ENTER keeps 06:00): "
                       "Artist (ENTER for none): "
                       "  1.  1  6 06:00 Short\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  std::string saved = dir_.read("one.dmp");
  // The gap and leader line records the 0 and 0 that G set.
  EXPECT_NE(saved.find("\n3|12|2700|1\n* Tape gap, leader: 0|0\n* Kept Album 0:\n"),
            std::string::npos)
      << saved;
  // Side 2 got its first cuts from B: Cut 6 names it as A would.
  EXPECT_NE(saved.find("Ten Cuts|Tape Band|3|1320\n"
                       "\t0|5|360|Short|Solo\n"
                       "\t0|6|420|Cut 7|\n"
                       "\t0|8|540|Cut 9|\n"),
            std::string::npos)
      << saved;
  // A load followed by a save gives the same bytes as the first save, so nothing of the sides or
  // settings is lost along the way.
  EXPECT_EQ(dir_.read("two.dmp"), saved);
}

// B onto an empty side names it as A would (its first cut's artist, else
// its album's; the album's title), so the label's defaults join nothing
// with " / " and the label file holds none.
TEST_F(TapeMenu, BalancedOntoAnEmptySideTheLabelHasNoDanglingSlash) {
  ::Run r = with_albums("a\n1\n1,3-4\n\n\n\nb\nn\n\ny\n"
                        "w\nlab\nl\n\n\n\n\n\n\nq\nq\n");
  // The label's defaults are a single artist and a single title, with no " / " join.
  EXPECT_NE(r.out.find("\nEnter Artist (default:Tape Band): "
                       "\nEnter Title (default=Ten Cuts): "),
            std::string::npos)
      << r.out;
  std::string label = dir_.read("lab.cas");
  EXPECT_NE(label.find("\ndolby\nTape Band\nTen Cuts\n\n"), std::string::npos)
      << label;
  // No part of the label file joins names with " / ".
  EXPECT_EQ(label.find(" / "), std::string::npos) << label;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Cuts typed in by hand take numbers from 1, and a range is taken only as
// far as the side has room: the side of 48 cuts takes two more, with one
// word about the rest.
TEST_F(TapeMenu, TypedCutsNeedNumbersFromOneAndRoom) {
  ::Run r = with_albums("a\n3\n0\n3\n0-2\n3\n5-3\n"
                        "1\n1-10,1-10,1-10,1-10,1-8\n\n\n"
                        "3\n1-30000\nA\nMe\n1:00\nB\nMe\n1:00\n\nq\n");
  EXPECT_NE(r.out.find("\nEnter cut number(s) to tape: Invalid range #0 (0 to 0)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nEnter cut number(s) to tape: Invalid range #0 (0 to 2)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nEnter cut number(s) to tape: Invalid range #0 (5 to 3)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nEnter cut number(s) to tape: "
                       "Enter name of cut 1: Enter Artist for cut 1: "
                       "Enter time for cut 1: "
                       "Enter name of cut 2: Enter Artist for cut 2: "
                       "Enter time for cut 2: " +
                       summary(1, 50, "258:00", " *** over by 213:00")),
            std::string::npos)
      << r.out;
  // Only one message appears for the typed cuts with no room, although FiftyCuts expects three for
  // its cuts 3 to 5.
  EXPECT_EQ(r.err, "You can only store 50 cuts per tape\n");
  EXPECT_EQ(r.status, 0);
}

// Answers of every shape at the new prompts are refused or asked again,
// and the session goes on to its end.
TEST_F(TapeMenu, OddAnswersAtTheNewPrompts) {
  // A 511-character number, three raw bytes, blanks, a number past 64 bits, a range past any
  // album, and "-0".
  const std::string odd[] = {std::string(511, '7'), "\xff\xfe\x01", "   ",
                             "99999999999999999999", "1-99999", "-0"};
  // Each string is typed at prompts of E, F, B on side 2, and T, with other answers between them,
  // so the run has to get past every refusal.
  for (const std::string &s : odd) {
    ::Run r = with_albums("a\n1\n1-3\n\n\n\ne\n" + s + "\n2\n" + s + "\n" + s +
                          "\n\n" + s + "\n\nf\n" + s + "\nf\n\n" + s +
                          "\n\nn\nb\n" + s + "\n" + s + "\n\n" + s + "\nt\n" +
                          s + "\nq\n");
    EXPECT_EQ(r.status, 0) << s;
    // Passing means the run reached its final "q" and left through the main menu with status 0.
    EXPECT_EQ(r.out.substr(r.out.size() - kMainMenu.size()), kMainMenu) << s;
  }
}

}  // namespace
