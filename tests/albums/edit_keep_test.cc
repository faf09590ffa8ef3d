// Deleting and moving kept albums and writing the keep list, run on
// tables filled directly, with scripted answers.
#include "edit_keep.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "define.h"
#include "session.h"
#include "tables.h"

namespace {

using tables::add_kept;
using tables::fill_side;
using tables::talk;

// The range in the prompt runs to 5 because SetUp keeps five albums, so this text changes with the
// fixture.
const char kDeletePrompt[] = "Enter positions (between 1 and 5) to delete: ";
const char kMovePrompt[] = "Enter position of album to move (or zero to cancel): ";

// Each kept album as "title|artist|first cut|end of cuts".
std::vector<std::string> keep_list() {
  // A null title or artist is written as "-" so entries compare as plain strings; the stretch is
  // ka_beg and ka_end, which the cases treat as first cut and one past the last.
  std::vector<std::string> v;
  for (int i = 0; i < tkeep; i++)
    v.push_back(std::string(keep[i].ka_name ? keep[i].ka_name : "-") + "|" +
                (keep[i].ka_art ? keep[i].ka_art : "-") + "|" +
                std::to_string(keep[i].ka_beg) + "|" +
                std::to_string(keep[i].ka_end));
  return v;
}

// The list SetUp builds has stretches that follow on: 0-2, 2-3, an empty 3-3 for the album without
// cuts, 3-5 and 5-6, six cuts in all.
const std::vector<std::string> kFive = {
    "First|Band|0|2", "Second|Other|2|3", "Third|-|3|3", "-|Band|3|5",
    "Fifth|Last|5|6"};

// Five kept albums (the third without cuts or artist, the fourth without
// a title) and cuts on sides 1 and 3.
class EditKeep : public testing::Test {
 protected:
  void SetUp() override {
    // init empties every table first, so SetUp can also be called again in a test to restore the
    // fixture, as MovePositions does.
    init();
    // Prog is the prefix of every error line, as in "albums: Unable to open output file ...".
    Prog = "albums";
    // Each cut is given as name, minutes, seconds and an optional artist; One is 4:35 with artist
    // Guest, which the written keep file shows as "One|4:35|Guest".
    add_kept("First", "Band", {{"One", 4, 35, "Guest"}, {"Two", 3, 5, nullptr}});
    add_kept("Second", "Other", {{"Three", 12, 0, nullptr}});
    add_kept("Third", nullptr, {});
    add_kept(nullptr, "Band", {{"Four", 1, 2, nullptr}, {"Five", 0, 59, "X"}});
    add_kept("Fifth", "Last", {{"Six", 6, 6, nullptr}});
    // Each placed cut is album index, cut index within that album, seconds and name: side 1 holds
    // 275 + 720 = 995 seconds, and side 3 holds the 59-second Five, the second cut of album index
    // 3.
    fill_side(0, "Side title", "Band", {{0, 0, 275, "One"}, {1, 0, 720, "Three"}});
    fill_side(2, nullptr, nullptr, {{3, 1, 59, "Five"}});
  }
  // Resetting again keeps tables filled here from reaching the next test.
  void TearDown() override { init(); }

  tables::Dialogue run(const std::string &input, void (*action)()) {
    // talk feeds the input to the action and returns what it printed to standard output and
    // standard error, as out and err.
    return talk(dir_, input, action);
  }

  bool sides_untouched() {
    // A side cleared by a deletion fails one of these: the counts, the 995-second total, or the
    // check that side 1 still names its second cut.
    return tapes[0].ts_num == 2 && tapes[0].ts_time == 995 &&
           tapes[2].ts_num == 1 && tapes[0].ts_tape[1].t_cname != nullptr;
  }

  // Files written in the write tests live here; it is also handed to talk.
  ScratchDir dir_;
};

// Printed after the listing and before the confirmation while any side holds cuts: 995 s is 16:35,
// leaving 28:25 of 45:00, and 59 s leaves 44:01; sides are numbered from 1, so tapes[2] is side 3.
const std::string kSides =
    "\nSide 1 of tape has 2 cuts for 16:35 so far. (28:25 remaining)\n"
    "\nSide 3 of tape has 1 cuts for 00:59 so far. (44:01 remaining)\n"
    "\n*** Warning!! Deleting albums will clear out tapes.\n";

TEST_F(EditKeep, DeleteShowsWarnsAsksAndClosesTheGaps) {
  // Spaces after the comma are accepted; each chosen album is listed with its cuts and total, a
  // null title shows as "(null)", and album 4 totals 62 + 59 = 121 s, 02:01.
  tables::Dialogue d = run("2, 4\ny\n", del_albums);
  EXPECT_EQ(d.out, std::string(kDeletePrompt) +
                       "\t  2. Second (by Other)\n"
                       "\t 1. 12:00 Three\n"
                       "\t    12:00 Total Time\n"
                       "\t  4. (null) (by Band)\n"
                       "\t 1.  1:02 Four\n"
                       "\t 2.  0:59 Five (X)\n"
                       "\t    02:01 Total Time\n" +
                       kSides + "Delete? (y or n): Album 2 deleted\nAlbum 4 deleted\n");
  EXPECT_EQ(d.err, "");
  // The deleted albums' cuts are given back: the others close up, each
  // album's stretch following its cuts.
  EXPECT_EQ(keep_list(), (std::vector<std::string>{
                             "First|Band|0|2", "Third|-|2|2", "Fifth|Last|2|3"}));
  // The places left behind are empty, with no stretch.
  for (int i = 3; i < 5; i++) {
    EXPECT_EQ(keep[i].ka_name, nullptr) << i;
    EXPECT_EQ(keep[i].ka_art, nullptr) << i;
    EXPECT_EQ(keep[i].ka_beg, -1) << i;
    EXPECT_EQ(keep[i].ka_end, -1) << i;
  }
  // Six cuts less Second's one and the fourth album's two leaves 3, with Six moved down from index
  // 5 to 2 along with its minutes.
  EXPECT_EQ(tcuts, 3);
  EXPECT_STREQ(cuts[0].cut_art, "Guest");
  EXPECT_STREQ(cuts[1].cut_name, "Two");
  EXPECT_STREQ(cuts[2].cut_name, "Six");
  EXPECT_EQ(cuts[2].cut_min, 6);
  // The three slots freed at the end are reset rather than left holding the old entries.
  for (int c : {3, 4, 5}) {
    EXPECT_EQ(cuts[c].cut_name, nullptr) << c;
    EXPECT_EQ(cuts[c].cut_art, nullptr) << c;
    EXPECT_EQ(cuts[c].cut_min, 0) << c;
  }
  // Every side loses its cuts, and also its title and artist.
  for (const struct tapestat &ts : tapes) {
    EXPECT_EQ(ts.ts_num, 0);
    EXPECT_EQ(ts.ts_time, 0);
    EXPECT_EQ(ts.ts_name, nullptr);
    EXPECT_EQ(ts.ts_art, nullptr);
  }
}

// Every refusal leaves the list and the sides as they were.
TEST_F(EditKeep, DeleteRefusalsChangeNothing) {
  // These are the listing fragments that the failing ranges print before they stop; the third
  // album has no cut lines, only a 00:00 total.
  const std::string second =
      "\t  2. Second (by Other)\n\t 1. 12:00 Three\n\t    12:00 Total Time\n";
  const std::string third = "\t  3. Third (by (null))\n\t    00:00 Total Time\n";
  const std::string fourth =
      "\t  4. (null) (by Band)\n\t 1.  1:02 Four\n\t 2.  0:59 Five (X)\n"
      "\t    02:01 Total Time\n";
  const std::string fifth =
      "\t  5. Fifth (by Last)\n\t 1.  6:06 Six\n\t    06:06 Total Time\n";
  std::string many;
  // 31 entries, one more than 30; that case prints nothing after the prompt.
  for (int i = 0; i < 31; i++)
    many += "1,";
  // In "2-6", albums 2 to 5 are listed before 6 is found out of range, so a listing may come
  // before a refusal; " y" with a leading space cancels, as an empty answer does.
  struct {
    std::string input;
    std::string out;
  } cases[] = {
      {"\n", ""},
      {"two\n", ""},
      {many + "\n", ""},  // more than 30 entries
      {"2-6\ny\n", second + third + fourth + fifth + "Invalid range entered (2 to 6).\n"},
      {"0\ny\n", "Invalid range entered (0 to 0).\n"},
      {"3, 7-9\ny\n", third + "Invalid range entered (7 to 9).\n"},
      {"2\nn\n", second + kSides + "Delete? (y or n): Delete cancelled.\n"},
      {"2\n y\n", second + kSides + "Delete? (y or n): Delete cancelled.\n"},
      {"2\n\n", second + kSides + "Delete? (y or n): Delete cancelled.\n"},
  };
  // SetUp is not repeated between cases because each refusal must leave the tables as they
  // started, which the checks below confirm.
  for (auto &c : cases) {
    tables::Dialogue d = run(c.input, del_albums);
    EXPECT_EQ(d.out, kDeletePrompt + c.out) << c.input;
    EXPECT_EQ(d.err, "") << c.input;
    EXPECT_EQ(keep_list(), kFive) << c.input;
    // Six cuts, with Three still at index 2, show that no cut was given back.
    EXPECT_EQ(tcuts, 6);
    EXPECT_STREQ(cuts[2].cut_name, "Three");
    EXPECT_TRUE(sides_untouched()) << c.input;
  }
}

TEST_F(EditKeep, DeleteWithEmptyKeepList) {
  // init after SetUp empties the keep list; the message comes with no prompt, so the input is
  // never read.
  init();
  tables::Dialogue d = run("1\ny\n", del_albums);
  EXPECT_EQ(d.out, "Nothing to delete\n");
}

// A reversed range names no album, yet a confirmed "deletion" still
// clears the sides.
TEST_F(EditKeep, ReversedRangeDeletesNothingButClearsTheSides) {
  // An uppercase Y confirms; with nothing listed, no album is reported deleted.
  tables::Dialogue d = run("3-1\nY\n", del_albums);
  EXPECT_EQ(d.out, kDeletePrompt + kSides + "Delete? (y or n): ");
  EXPECT_EQ(keep_list(), kFive);
  EXPECT_EQ(tapes[0].ts_num, 0);
  EXPECT_EQ(tapes[2].ts_num, 0);
  EXPECT_EQ(tapes[0].ts_name, nullptr);
}

// Overlapping ranges report a position twice and release it once (the
// sanitizer run sees a double release).
TEST_F(EditKeep, OverlappingRangesReleaseOnce) {
  // Clearing the sides first removes the summary and the warning, so the output holds only
  // listings and deletion lines.
  for (struct tapestat &ts : tapes)
    clear_side(ts);
  tables::Dialogue d = run("1-2, 2, 5\nyes\n", del_albums);
  // Only the text from the confirmation prompt on is compared; album 2 is named by both 1-2 and 2.
  EXPECT_EQ(d.out.substr(d.out.find("Delete?")),
            "Delete? (y or n): Album 1 deleted\nAlbum 2 deleted\n"
            "Album 2 deleted\nAlbum 5 deleted\n");
  // No side held cuts: no summary and no warning.
  EXPECT_EQ(d.out.find("Side "), std::string::npos);
  EXPECT_EQ(d.out.find("Warning"), std::string::npos);
  // With First, Second and Fifth gone, the two albums left start at cut 0: Third empty, and the
  // fourth holding its two cuts.
  EXPECT_EQ(keep_list(), (std::vector<std::string>{"Third|-|0|0", "-|Band|0|2"}));
  EXPECT_EQ(tcuts, 2);
}

TEST_F(EditKeep, MovePositions) {
  std::string second = "\t  2. Second (by Other)\n";
  std::string ask2 = "Enter where to move album #2 (or zero to cancel): ";
  std::string only = "There are only 5 albums\n";
  // In "2\n4\n", album 2 is taken out and put back at 4, so albums 3 and 4 move up to give 1 3 4 2
  // 5; a leading space, a plus sign and a trailing "th" are accepted, too large a number reports
  // only 5 albums, and moving to the same place prints nothing more.
  struct {
    const char *input;
    std::string out;
    std::vector<int> order;  // former positions, from 1
  } cases[] = {
      {"2\n4\n", second + ask2 + "Album 2 moved to position 4\n", {1, 3, 4, 2, 5}},
      {"4\n2\n",
       "\t  4. (null) (by Band)\nEnter where to move album #4 (or zero to cancel): "
       "Album 4 moved to position 2\n",
       {1, 4, 2, 3, 5}},
      {"5\n1\n",
       "\t  5. Fifth (by Last)\nEnter where to move album #5 (or zero to cancel): "
       "Album 5 moved to position 1\n",
       {5, 1, 2, 3, 4}},
      {" +2 \n4th\n", second + ask2 + "Album 2 moved to position 4\n", {1, 3, 4, 2, 5}},
      {"0\n", "", {1, 2, 3, 4, 5}},
      {"\n", "", {1, 2, 3, 4, 5}},
      {"two\n", "", {1, 2, 3, 4, 5}},
      {"6\n", only, {1, 2, 3, 4, 5}},
      {"99999999999999999999\n", only, {1, 2, 3, 4, 5}},
      {"2\n6\n", second + ask2 + only, {1, 2, 3, 4, 5}},
      {"2\n0\n", second + ask2, {1, 2, 3, 4, 5}},
      {"2\n2\n", second + ask2, {1, 2, 3, 4, 5}},
      // A negative position cancels as zero does.
      {"-1\n", "", {1, 2, 3, 4, 5}},
      {"-99999999999999999999\n", "", {1, 2, 3, 4, 5}},
      {"2\n-3\n", second + ask2, {1, 2, 3, 4, 5}},
  };
  for (auto &c : cases) {
    // SetUp is called again so every case starts from the five albums, whatever the previous case
    // moved.
    SetUp();
    // The album each placed cut was taken from, before the move.
    std::vector<std::string> taken_from;
    // Before the move, the tape_rec of each placed cut indexes kFive, giving the album the cut
    // came from.
    for (const struct tapestat &ts : tapes)
      for (int i = 0; i < ts.ts_num; i++)
        taken_from.push_back(kFive[ts.ts_tape[i].tape_rec]);
    tables::Dialogue d = run(c.input, move_albums);
    EXPECT_EQ(d.out, kMovePrompt + c.out) << c.input;
    EXPECT_EQ(d.err, "") << c.input;
    std::vector<std::string> expected;
    for (int p : c.order)
      expected.push_back(kFive[p - 1]);
    EXPECT_EQ(keep_list(), expected) << c.input;
    // Moving albums, unlike deleting them, leaves the sides' cuts in place.
    EXPECT_TRUE(sides_untouched()) << c.input;
    // Every placed cut still names the album it was taken from.
    std::vector<std::string> names;
    // After the move, tape_rec must index the new order, so moving an album has to renumber the
    // placed cuts that point at it.
    for (const struct tapestat &ts : tapes)
      for (int i = 0; i < ts.ts_num; i++)
        names.push_back(keep_list()[ts.ts_tape[i].tape_rec]);
    EXPECT_EQ(names, taken_from) << c.input;
  }
}

TEST_F(EditKeep, MoveWithEmptyKeepListSaysNothing) {
  // An empty keep list makes move_albums print nothing at all, not even the prompt.
  init();
  tables::Dialogue d = run("1\n2\n", move_albums);
  EXPECT_EQ(d.out, "");
}

const char kWritePrompt[] = "Enter name of file (or ENTER to cancel): ";

// Each album line has its position in three columns, then title and artist with nulls shown as
// "(null)"; each cut line has a tab, a two-column number, the name and m:ss, and "|artist" only
// when the cut has one.
const std::string kKeepFile =
    "  1 - First - Band\n"
    "\t 1. One|4:35|Guest\n"
    "\t 2. Two|3:05\n"
    "  2 - Second - Other\n"
    "\t 1. Three|12:00\n"
    "  3 - Third - (null)\n"
    "  4 - (null) - Band\n"
    "\t 1. Four|1:02\n"
    "\t 2. Five|0:59|X\n"
    "  5 - Fifth - Last\n"
    "\t 1. Six|6:06\n";

TEST_F(EditKeep, WriteCreatesTheFile) {
  // The leading spaces are dropped from the name before the file is opened.
  tables::Dialogue d = run("  " + dir_.file("kept.txt") + "\n", write_albums);
  EXPECT_EQ(d.out, kWritePrompt);
  EXPECT_EQ(d.err, "");
  EXPECT_EQ(dir_.read("kept.txt"), kKeepFile);
}

TEST_F(EditKeep, WriteAppendsOrReplacesAnExistingFile) {
  std::string name = dir_.file("kept.txt");
  // "y", an empty answer and "  yes" append after the old line, while "n" and " No" replace it, so
  // leading spaces are accepted here though not in the delete confirmation.
  struct {
    const char *answer;
    std::string content;
  } cases[] = {
      {"y\n", "old\n" + kKeepFile},
      {"\n", "old\n" + kKeepFile},
      {"  yes\n", "old\n" + kKeepFile},
      {"n\n", kKeepFile},
      {" No\n", kKeepFile},
  };
  for (auto &c : cases) {
    // The file is rewritten for each case so every answer starts from the same one-line file.
    dir_.write("kept.txt", "old\n");
    tables::Dialogue d = run(name + "\n" + c.answer, write_albums);
    EXPECT_EQ(d.out, kWritePrompt + ("File " + name + " exists.  Append? (y or n): "))
        << c.answer;
    EXPECT_EQ(d.err, "") << c.answer;
    EXPECT_EQ(dir_.read("kept.txt"), c.content) << c.answer;
  }
}

TEST_F(EditKeep, WriteEmptyNameCancels) {
  // The current directory is moved into the scratch directory so a file made from a blank name
  // would land where the check can see it, and it is moved back right after the call.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  tables::Dialogue d = run("   \n", write_albums);
  EXPECT_EQ(chdir(cwd), 0);
  EXPECT_EQ(d.out, kWritePrompt);
  EXPECT_EQ(d.err, "");
  EXPECT_FALSE(dir_.exists(".txt"));
}

TEST_F(EditKeep, WriteEmptyKeepListMakesAnEmptyFile) {
  // Even with nothing kept, the file is created, empty.
  init();
  run(dir_.file("kept.txt") + "\n", write_albums);
  EXPECT_EQ(dir_.read("kept.txt"), "");
}

TEST_F(EditKeep, WriteFailuresAreReportedAndTheMenuGoesOn) {
  // A path whose directories do not exist makes the open fail; the error gives Prog and the
  // system's message on separate lines.
  std::string missing = dir_.file("no/such/kept.txt");
  tables::Dialogue d = run(missing + "\n", write_albums);
  EXPECT_EQ(d.out, kWritePrompt);
  EXPECT_EQ(d.err, "albums: Unable to open output file " + missing +
                       "\nalbums: No such file or directory\n");

  // A full disk shows when the file is closed.
  d = run("/dev/full\nn\n", write_albums);
  // /dev/full exists, so the append question is asked; "n" replaces it, and the open itself
  // succeeds.
  EXPECT_EQ(d.out, std::string(kWritePrompt) + "File /dev/full exists.  Append? (y or n): ");
  EXPECT_EQ(d.err, "albums: Unable to write /dev/full\n"
                   "albums: No space left on device\n");
}

}  // namespace
