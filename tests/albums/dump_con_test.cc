// Sessions of the save file: "S" writes the working set byte for byte,
// "L" loads it back (a save right after a load gives the file loaded), and
// every refusal of a load leaves the state the user is told about.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "catalogue.h"
#include "define.h"
#include "dump_con.h"
#include "listings.h"
#include "session.h"

namespace {

const std::string kSavePrompt = "\nEnter base name (1-8 chars) of Save File: ";
const std::string kLoadPrompt = "\nEnter base name (1-8 chars) of Load file: ";
const std::string &kMenu = fixture::kMainMenu;

// The pieces of a save file, comment lines included, as the program writes
// them; the data lines are given by each test.
std::string head(const std::string &catalogue, const std::string &counts) {
  return "*\n* This file is a load file for the CD program.\n*\n"
         "* You should probably not play around with it.\n*\n"
         "*\n* tot_dat, tot_album,MAXSIDES,mast_name\n" +
         catalogue + "\n* tkeep, tcuts, tapelen,tapeside\n" + counts + "\n";
}

std::string album(int i, const std::string &line,
                  const std::vector<std::string> &cut_lines = {}) {
  std::string text = "* Kept Album " + std::to_string(i) +
                     ":\n* ka_name, ka_art, ka_beg, ka_end\n" + line +
                     "\n* Cuts: #, name, min, sec\n";
  for (const std::string &c : cut_lines)
    text += "\t" + c + "\n";
  return text;
}

const std::string kTapeHead = "*\n* Tape Configuration\n*\n";

std::string side(int s, const std::string &line = "||0|0",
                 const std::vector<std::string> &cut_lines = {}) {
  std::string n = std::to_string(s);
  std::string text = "* Tape Side " + n +
                     ":\n* name, artist, number cuts, tot time\n" + line + "\n";
  for (const std::string &c : cut_lines)
    text += "\t" + c + "\n";
  return text + "*\n* End Tape Side " + n + "\n*\n";
}

std::string empty_sides() {
  return kTapeHead + side(0) + side(1) + side(2) + side(3);
}

// Everything after the first occurrence of marker; "<no marker>" when
// there is none.
std::string after(const std::string &text, const std::string &marker) {
  size_t at = text.find(marker);
  return at == std::string::npos ? "<no marker>" : text.substr(at + marker.size());
}

std::string up_to_menu(const std::string &text) {
  return text.substr(0, text.find(kMenu));
}

class SaveFile : public testing::Test {
 protected:
  void SetUp() override { fixture::write_catalogue(dir_, 2); }

  ::Run run(const std::string &input) {
    return run_program(ALBUMS_BIN, {"cat.mst"}, input + "X\ny\n", dir_.path());
  }

  ScratchDir dir_;
};

TEST_F(SaveFile, EmptyWorkingSetByteForByteToFileAndConsole) {
  std::string expected = head("2|2|4|cat.mst", "0|0|2700|0") + empty_sides();
  ::Run r = run("s\nempty\ns\n*\ns\n\n");
  EXPECT_EQ(dir_.read("empty.dmp"), expected);
  EXPECT_FALSE(dir_.exists("*.dmp"));
  // "*" lists the file on the console; an empty name writes nothing.
  EXPECT_EQ(after(r.out, kSavePrompt), kMenu + kSavePrompt + expected +
                                           kMenu + kSavePrompt + kMenu +
                                           fixture::kExitQuestion);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST_F(SaveFile, AFullDiskIsReportedAfterClosing) {
  ASSERT_EQ(symlink("/dev/full", dir_.file("full.dmp").c_str()), 0);
  ::Run r = run("s\nfull\no\n");
  EXPECT_EQ(r.err, "albums: Unable to write full.dmp\n"
                   "albums: No space left on device\n");
  EXPECT_EQ(r.status, 0);
}

// A working set at every limit of the tables: 30 kept albums (one of them
// without cuts, one without a title), the whole cut pool, a side of 50
// cuts, cuts with and without artists, the last side current.
std::string full_save_file() {
  std::string text = head("2|2|4|cat.mst", "30|500|3600|3");
  for (int i = 0; i < 30; i++) {
    int beg = i * 16, end = i == 29 ? 500 : beg + 16;
    if (i == 3)
      end = beg;  // a kept album without cuts
    std::vector<std::string> cut_lines;
    for (int j = beg; j < end; j++) {
      char line[80];
      snprintf(line, sizeof line, "%d|Cut %d|%d:%02d|%s", j, j, j % 12,
               j % 60, j % 2 ? "Guest" : "");
      cut_lines.push_back(line);
    }
    std::string name = i == 7 ? "" : "Album " + std::to_string(i);
    text += album(i, name + "|Band " + std::to_string(i) + "|" +
                         std::to_string(beg) + "|" + std::to_string(end),
                  cut_lines);
  }
  std::vector<std::string> fifty;
  for (int k = 0; k < 50; k++)
    fifty.push_back("29|" + std::to_string(k) + "|655|Long " +
                    std::to_string(k) + "|");
  return text + kTapeHead + side(0, "Side A|Band 29|50|32750", fifty) +
         side(1) +
         side(2, "|Various|2|125", {"0|0|65|Cut 0|", "0|1|60|Cut 1|Guest"}) +
         side(3, "Finale||1|60", {"1|0|60|Cut 16|"});
}

TEST_F(SaveFile, SaveRightAfterLoadGivesTheFileLoaded) {
  std::string full = full_save_file();
  dir_.write("full.dmp", full);
  ::Run r = run("l\nfull\ns\nagain\nc\n" + std::string(31, '\n'));
  EXPECT_EQ(dir_.read("again.dmp"), full);
  std::string shown = after(r.out, kLoadPrompt);
  const std::string start =
            "\nMaster file is cat.mst\n"
            "     2 data files in database.\n"
            "     2 albums in database.\n"
            "     4 possible sides to tape.\n"
            "\n"
            "    30 albums kept.\n"
            "   500 cuts in the kept albums.\n"
            "Each tape side holds 60:00\n"
            "Current tape side is 4\n"
            "Album 1:\n"
            "Album 0|Band 0\n"
            "\t 1. Cut 0|0:00|\n"
            "\t 2. Cut 1|1:01|Guest\n"
            "\t 3. Cut 2|2:02|\n"
            "\t 4. Cut 3|3:03|Guest\n"
            "\t 5. Cut 4|4:04|\n";
  EXPECT_EQ(shown.substr(0, start.size()), start);
  EXPECT_NE(shown.find("Album 4:\nAlbum 3|Band 3\nAlbum 5:\n"), std::string::npos);
  EXPECT_NE(shown.find("Album 30:\nAlbum 29|Band 29\n"), std::string::npos);
  EXPECT_NE(shown.find("\t36. Cut 499|7:19|Guest\n"), std::string::npos);
  // The loaded albums are the kept albums.
  EXPECT_NE(r.out.find("albums: 30 albums kept so far:\n"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The state of each load below starts from before.dmp; new.dmp is a good
// file that each case spoils in one place.
const std::string kBefore =
    head("2|2|4|cat.mst", "1|2|2700|0") +
    album(0, "Old|Old Band|0|2", {"0|One|1:00|", "1|Two|2:00|"}) + kTapeHead +
    side(0) + side(1, "Kept Side|Old Band|1|60", {"0|0|60|One|"}) + side(2) +
    side(3, "Last|Old Band|1|120", {"0|1|120|Two|"});

struct NewFile {
  std::string catalogue = "2|2|4|cat.mst";
  std::string counts = "2|5|3600|1";
  std::string album0 = "Blue Sky|Red Band|0|3";
  std::vector<std::string> cuts0 = {"0|Dawn|4:05|", "1|Noon|3.00|Guest",
                                    "2|Dusk|10:30|"};
  std::string album1 = "Empty||3|3";
  std::string side0 = "Side A|Red Band|2|425";
  std::vector<std::string> tape0 = {"0|0|245|Dawn|", "0|1|180|Noon|Guest"};
  std::string side1 = "||0|0";
  std::string side2 = "|Various|1|630";
  std::vector<std::string> tape2 = {"0|2|630|Dusk|"};

  std::string text() const {
    return head(catalogue, counts) + album(0, album0, cuts0) +
           album(1, album1) + kTapeHead + side(0, side0, tape0) +
           side(1, side1) + side(2, side2, tape2) + side(3);
  }
};

// What the load shows before the counts line is read.
const std::string kCatalogueShown =
    "\nMaster file is cat.mst\n"
    "     2 data files in database.\n"
    "     2 albums in database.\n"
    "     4 possible sides to tape.\n";

// The state after a load that failed past the counts line of NewFile: the
// kept albums are gone and with them every cut of the pool, the other
// counts and the sides read stay as loaded, the sides not reached as they
// were.
std::string cleared(const std::string &sides) {
  return head("2|2|4|cat.mst", "0|0|3600|1") + kTapeHead + sides;
}
const std::string kOldSides1to3 =
    side(1, "Kept Side|Old Band|1|60", {"0|0|60|One|"}) + side(2) +
    side(3, "Last|Old Band|1|120", {"0|1|120|Two|"});
const std::string kNewSide0 =
    side(0, "Side A|Red Band|2|425", {"0|0|245|Dawn|", "0|1|180|Noon|Guest"});

struct LoadCase {
  const char *name;
  void (*spoil)(NewFile &);
  std::string answers;   // typed after the file name
  std::string shown;     // how the load's output ends
  std::string state;     // the save made right after it
};

const std::string kWithCancel =
    "Wrong number of data files (3 instead of 2)\n"
    "Wrong number of albums (-7 instead of 2)\n"
    "Wrong number of Max. Tape Sides (2 instead of 4)\n"
    "Wrong master file name (CAT.mst instead of cat.mst)\n"
    "\nCancel this request? (y or n): ";

const std::vector<LoadCase> &load_cases() {
  static const std::string loaded =
      head("2|2|4|cat.mst", "2|5|3600|1") +
      album(0, "Blue Sky|Red Band|0|3",
            {"0|Dawn|4:05|", "1|Noon|3:00|Guest", "2|Dusk|10:30|"}) +
      album(1, "Empty||3|3") + kTapeHead + kNewSide0 + side(1) +
      side(2, "|Various|1|630", {"0|2|630|Dusk|"}) + side(3);
  static const std::vector<LoadCase> cases = {
      {"FirstLineNotFourFields", [](NewFile &f) { f.catalogue = "2|2|4"; }, "",
       "\nWrong number of fields (3) in first line of input file.\n"
       "(Probably not a Load file.) Request Cancelled.\n",
       kBefore},
      {"MismatchCancelledWithEnter",
       [](NewFile &f) { f.catalogue = "3|-7|2|CAT.mst"; }, "\n", kWithCancel,
       kBefore},
      {"MismatchCancelledWithY",
       [](NewFile &f) { f.catalogue = "3|-7|2|CAT.mst"; }, "yes\n",
       kWithCancel, kBefore},
      {"MismatchLoadedWithN",
       [](NewFile &f) { f.catalogue = "3|-7|2|CAT.mst"; }, " No\n",
       "Album 2:\nEmpty|\n", loaded},
      {"NumbersReadAsTheirLeadingDigits",
       [](NewFile &f) { f.catalogue = " +2 files|2x|4.0|cat.mst"; }, "",
       "Album 2:\nEmpty|\n", loaded},
      {"SecondLineNotFourFields", [](NewFile &f) { f.counts = "2|5|3600|1|"; },
       "",
       kCatalogueShown + "\nWrong number of fields (5) in second line.\n"
                         "\nRequest cancelled.\n",
       kBefore},
      {"TooManyKeptAlbums", [](NewFile &f) { f.counts = "31|5|3600|1"; }, "",
       kCatalogueShown +
           "\nNumber of kept albums (31) out of range (0 to 30) in second "
           "line.\n\nRequest cancelled.\n",
       kBefore},
      {"NegativeKeptAlbums", [](NewFile &f) { f.counts = "-1|5|3600|1"; }, "",
       "\nNumber of kept albums (-1) out of range (0 to 30) in second "
       "line.\n\nRequest cancelled.\n",
       kBefore},
      {"TooManyCuts", [](NewFile &f) { f.counts = "2|501|3600|1"; }, "",
       "\nNumber of cuts (501) out of range (0 to 500) in second line.\n"
       "\nRequest cancelled.\n",
       kBefore},
      {"NegativeTapeLength", [](NewFile &f) { f.counts = "2|5|-60|1"; }, "",
       "\nTape side length (-60) out of range (0 to 32767) in second line.\n"
       "\nRequest cancelled.\n",
       kBefore},
      {"NoSuchSide", [](NewFile &f) { f.counts = "2|5|3600|4"; }, "",
       "\nCurrent tape side (4) out of range (0 to 3) in second line.\n"
       "\nRequest cancelled.\n",
       kBefore},
      {"HugeCount",
       [](NewFile &f) { f.counts = "99999999999999999999999|5|3600|1"; }, "",
       "\nNumber of kept albums (99999999999999999999999) out of range (0 to "
       "30) in second line.\n\nRequest cancelled.\n",
       kBefore},
      {"KeptAlbumLineNotFourFields",
       [](NewFile &f) { f.album1 = "Em|pty||3|3"; }, "",
       "\nWrong number of fields (5) for Kept Album line.\n",
       cleared(side(0) + kOldSides1to3)},
      {"CutLineNotFourFields",
       [](NewFile &f) { f.cuts0[1] = "1|Noon|3:00"; }, "",
       "\t 1. Dawn|4:05|\n"
       "\nWrong number of fields (3) for Album Cut line.\n",
       cleared(side(0) + kOldSides1to3)},
      {"CutNumberOutOfSequence",
       [](NewFile &f) { f.cuts0[2] = "3|Dusk|10:30|"; }, "",
       "\nWrong Cut Number (3) found instead of 2.\n"
       "\nBad load file.  Clearing configuration.\n",
       cleared(side(0) + kOldSides1to3)},
      {"BlankLineGivesNoFields", [](NewFile &f) { f.cuts0[1] = ""; }, "",
       "\nWrong number of fields (0) for Album Cut line.\n",
       cleared(side(0) + kOldSides1to3)},
      {"BackwardRange", [](NewFile &f) { f.album0 = "Blue Sky|Red Band|3|0"; },
       "",
       "Album 1:\nBlue Sky|Red Band\n"
       "\nBad cut range (3 to 0) for Kept Album line: it must lie within 0 to "
       "5, in order.\n"
       "\nBad load file.  Clearing configuration.\n",
       cleared(side(0) + kOldSides1to3)},
      {"RangeBelowThePool",
       [](NewFile &f) { f.album0 = "Blue Sky|Red Band|-1|3"; }, "",
       "\nBad cut range (-1 to 3) for Kept Album line: it must lie within 0 to "
       "5, in order.\n"
       "\nBad load file.  Clearing configuration.\n",
       cleared(side(0) + kOldSides1to3)},
      {"RangePastThePool", [](NewFile &f) { f.album1 = "Empty||3|600"; }, "",
       "\nBad cut range (3 to 600) for Kept Album line: it must lie within 0 "
       "to 5, in order.\n"
       "\nBad load file.  Clearing configuration.\n",
       cleared(side(0) + kOldSides1to3)},
      {"BadCutTime", [](NewFile &f) { f.cuts0[2] = "2|Dusk|ten|"; }, "",
       "\t 3. Dusk|ten|\n"
       "\nBad time (ten) for Album Cut line.\n"
       "\nBad load file.  Clearing configuration.\n",
       cleared(side(0) + kOldSides1to3)},
      {"SideLineNotFourFields", [](NewFile &f) { f.side1 = "||0"; }, "",
       "\t 3. Dusk|10:30|\n"
       "Album 2:\nEmpty|\n"
       "\nWrong number of fields (3) for Tape Side Line.\n"
       "\nCorrupted Load File.\n",
       cleared(kNewSide0 + kOldSides1to3)},
      {"TooManyCutsOnASide", [](NewFile &f) { f.side1 = "||51|0"; }, "",
       "\nNumber of cuts (51) out of range (0 to 50) for Tape Side Line.\n"
       "\nCorrupted Load File.\n",
       cleared(kNewSide0 + kOldSides1to3)},
      {"SideTotalBelowItsCuts",
       [](NewFile &f) { f.side0 = "Side A|Red Band|2|0"; }, "",
       "Album 2:\nEmpty|\n"
       "\nTotal time (0) of Tape Side 1 differs from the sum of its cuts "
       "(425); the sum is kept.\n",
       loaded},
      {"NegativeSideTotal", [](NewFile &f) { f.side1 = "||0|-1"; }, "",
       "\nTotal time (-1) of Tape Side 2 differs from the sum of its cuts "
       "(0); the sum is kept.\n",
       loaded},
      {"SideTotalPastItsCuts",
       [](NewFile &f) { f.side0 = "Side A|Red Band|2|2147483647"; }, "",
       "Album 2:\nEmpty|\n"
       "\nTotal time (2147483647) of Tape Side 1 differs from the sum of its "
       "cuts (425); the sum is kept.\n",
       loaded},
      {"TapeCutLineNotFiveFields",
       [](NewFile &f) { f.tape0[1] = "0|1|180|Noon"; }, "",
       "\nWrong number of fields (4) in Tape Cut Line.\n"
       "Corrupted Load File.\n",
       cleared(side(0, "Side A|Red Band|1|245", {"0|0|245|Dawn|"}) +
               kOldSides1to3)},
      {"TapeCutOfNoKeptAlbum",
       [](NewFile &f) { f.tape0[1] = "30|1|180|Noon|"; }, "",
       "\nAlbum position (30) out of range (0 to 29) in Tape Cut Line.\n"
       "Corrupted Load File.\n",
       cleared(side(0, "Side A|Red Band|1|245", {"0|0|245|Dawn|"}) +
               kOldSides1to3)},
      {"NegativeTapeCutTime", [](NewFile &f) { f.tape2[0] = "0|2|-630|Dusk|"; },
       "",
       "\nTime (-630) out of range (0 to 32767) in Tape Cut Line.\n"
       "Corrupted Load File.\n",
       cleared(kNewSide0 + side(1) + side(2, "|Various|0|0") +
               side(3, "Last|Old Band|1|120", {"0|1|120|Two|"}))},
      {"EndsEarly", [](NewFile &) {}, "",
       "\nWrong number of fields (-1) for Tape Side Line.\n"
       "\nCorrupted Load File.\n",
       cleared(kNewSide0 + side(1) + side(2, "|Various|1|630", {"0|2|630|Dusk|"}) +
               side(3, "Last|Old Band|1|120", {"0|1|120|Two|"}))},
  };
  return cases;
}

TEST_F(SaveFile, EveryLoadFailureSaysWhyAndLeavesItsState) {
  dir_.write("before.dmp", kBefore);
  for (const LoadCase &c : load_cases()) {
    SCOPED_TRACE(c.name);
    NewFile f;
    c.spoil(f);
    std::string text = f.text();
    if (std::string(c.name) == "EndsEarly")
      text = text.substr(0, text.find("* Tape Side 3:"));
    dir_.write("new.dmp", text);
    std::remove(dir_.file("after.dmp").c_str());
    ::Run r = run("l\nbefore\nl\nnew\n" + c.answers + "s\nafter\n");
    std::string shown = up_to_menu(after(after(r.out, kLoadPrompt), kLoadPrompt));
    ASSERT_GE(shown.size(), c.shown.size()) << shown;
    EXPECT_EQ(shown.substr(shown.size() - c.shown.size()), c.shown) << shown;
    EXPECT_EQ(dir_.read("after.dmp"), c.state);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// A bad tape-cut line at the first, a middle and the last entry of a side:
// the side keeps what was read before it, its count and total made to
// match, and it lists, saves and loads again as such.
TEST_F(SaveFile, FailedLoadLeavesNoTornSide) {
  struct Case {
    int bad;                 // entry spoilt, from 0
    std::string listed;      // the side as the tape menu lists it
    std::string side_saved;  // the side as saved afterwards
  };
  const std::vector<std::string> entries = {"0|0|245|Dawn|", "0|1|180|Noon|Guest",
                                            "0|2|630|Dusk|"};
  const std::vector<Case> cases = {
      {0, "\nSide 1 of tape has 0 cuts for 00:00 so far. (60:00 remaining)\n",
       side(0, "Side A|Red Band|0|0")},
      {1,
       "\nSide 1 of tape has 1 cuts for 04:05 so far. (55:55 remaining)\n"
       "  1.  1  1 04:05 Dawn\n",
       side(0, "Side A|Red Band|1|245", {entries[0]})},
      {2,
       "\nSide 1 of tape has 2 cuts for 07:05 so far. (52:55 remaining)\n"
       "  1.  1  1 04:05 Dawn\n"
       "  2.  1  2 03:00 Noon\n",
       side(0, "Side A|Red Band|2|425", {entries[0], entries[1]})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.bad);
    NewFile f;
    f.counts = "2|5|3600|0";
    f.side0 = "Side A|Red Band|3|1055";
    f.tape0 = entries;
    f.tape0[c.bad] = "0|" + std::to_string(c.bad) + "|99";
    dir_.write("new.dmp", f.text());
    std::remove(dir_.file("once.dmp").c_str());
    std::remove(dir_.file("twice.dmp").c_str());
    ::Run r = run("l\nnew\nt\nl\n\n\nq\ns\nonce\nl\nonce\ns\ntwice\n");
    std::string listed = after(r.out, "0 Albums selected from database.\n"
                                      "Press ENTER to continue: ");
    EXPECT_EQ(listed.substr(0, listed.find("Press ENTER")), c.listed);
    // The failed load emptied the keep list, and with it the cut pool.
    const std::string saved = head("2|2|4|cat.mst", "0|0|3600|0") + kTapeHead +
                              c.side_saved + side(1) + side(2) + side(3);
    EXPECT_EQ(dir_.read("once.dmp"), saved);
    EXPECT_EQ(dir_.read("twice.dmp"), saved);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST_F(SaveFile, LoadOfAMissingOrUnreadableFileChangesNothing) {
  dir_.write("before.dmp", kBefore);
  dir_.write("folder.dmp/x", "");
  ::Run r = run("l\nbefore\nl\nnope\nl\nfolder\nl\n\ns\nafter\n");
  std::string out = after(r.out, kMenu);
  EXPECT_NE(out.find(kLoadPrompt + "\nFile nope.dmp doesn't exist.  Request "
                                   "cancelled.\n" + kMenu +
                     kLoadPrompt + "\nUnable to open file folder.dmp.  "
                                   "Command cancelled.\n" + kMenu +
                     kLoadPrompt + "\nFile .dmp doesn't exist.  Request "
                                   "cancelled.\n" + kMenu),
            std::string::npos)
      << out;
  EXPECT_EQ(dir_.read("after.dmp"), kBefore);
  EXPECT_EQ(r.err, "");
}

TEST_F(SaveFile, EmptyFileIsNotALoadFile) {
  dir_.write("empty.dmp", "* only a comment\n");
  ::Run r = run("l\nempty\n");
  EXPECT_EQ(up_to_menu(after(r.out, kLoadPrompt)),
            "\nWrong number of fields (-1) in first line of input file.\n"
            "(Probably not a Load file.) Request Cancelled.\n");
}

TEST(SaveFileText, TitleStartingWithAStarIsSavedWithAWarning) {
  ScratchDir dir;
  fixture::write_rock_catalogue(dir, {{"Rolling Hills|*Star|cd|1990|A1",
                                       " Shine|3:00\n"}});
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "k\na\n\nstar\n1\n\n\nq\ns\nstar\nX\ny\n",
                        dir.path());
  EXPECT_EQ(r.err, "albums: Warning: title of kept album 1 \"*Star\" begins "
                   "with \"*\"; the save file will not load back as saved.\n");
  // The text is written as it is held all the same.
  EXPECT_EQ(dir.read("star.dmp"),
            head("1|1|4|cat.mst", "1|1|2700|0") +
                album(0, "*Star|Rolling Hills|0|1", {"0|Shine|3:00|"}) +
                empty_sides());
}

// A cut typed on the tape menu may be as long as an answer (511
// characters); its save-file line is longer, and is read back whole.
TEST(SaveFileText, LongLinesLoadBackAsSaved) {
  ScratchDir dir;
  fixture::write_rock_catalogue(dir, {{"Me|Empty|cd|2001|E1", ""}});
  const std::string name(505, 'n');
  const std::string artist(511, 'a');
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "k\na\n\nempty\n1\n\n\nt\na\n1-2\nIntro\nMe\n1:00\n\n\n" +
                            name + "\n" + artist + "\n2:00\n\nq\n"
                            "s\none\nl\none\ns\ntwo\nX\ny\n",
                        dir.path());
  std::string one = dir.read("one.dmp");
  EXPECT_NE(one.find("\t0|1|120|" + name + "|" + artist + "\n"),
            std::string::npos) << one;
  EXPECT_EQ(dir.read("two.dmp"), one);
  EXPECT_EQ(r.out.find("Wrong number of fields"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The blanks a line begins with are not part of its first field, so a
// title that begins with one cannot come back: the save says so.
TEST(SaveFileText, TitleStartingWithABlankIsSavedWithAWarning) {
  ScratchDir dir;
  fixture::write_rock_catalogue(
      dir, {{"Blank Artist| Spaced Title|Label|2001|ST-1", " Shine|3:00\n"}});
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "k\na\nblank\n\n1\n\n\nq\ns\none\nX\ny\n", dir.path());
  EXPECT_EQ(r.err, "albums: Warning: title of kept album 1 \" Spaced Title\" "
                   "begins with a blank; the save file will not load back as "
                   "saved.\n");
  EXPECT_EQ(dir.read("one.dmp"),
            head("1|1|4|cat.mst", "1|1|2700|0") +
                album(0, " Spaced Title|Blank Artist|0|1", {"0|Shine|3:00|"}) +
                empty_sides());
}

// "Append" in the save dialogue puts a second working set after the first;
// the load takes the newer one and says so.
TEST(SaveFileText, AppendedSaveLoadsTheLastWorkingSet) {
  ScratchDir dir;
  fixture::write_rock_catalogue(dir, fixture::rock_albums());
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "k\na\n\nnight\n1\n\n\nq\ns\nday\n"
                        "k\na\nred\n\n1\n\n\nq\ns\nday\na\n"
                        "l\nday\ns\nafter\nX\ny\n",
                        dir.path());
  std::string day = dir.read("day.dmp");
  std::string second = day.substr(day.rfind("*\n* This file is a load file"));
  EXPECT_NE(second, day);
  EXPECT_EQ(dir.read("after.dmp"), second);
  EXPECT_NE(r.out.find(kLoadPrompt +
                       "\nThis file holds 2 saved configurations; the last "
                       "one is loaded.\n\nMaster file is cat.mst\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("     2 albums kept.\n"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

// The working set is set up directly: a "|" gets into a text only through
// what the user types on the tape menu.
class SaveFileTables : public testing::Test {
 protected:
  void SetUp() override {
    Prog = "albums";
    init();
  }
  void TearDown() override { init(); }
};

TEST_F(SaveFileTables, TextWithABarIsSavedWithAWarning) {
  tkeep = 1;
  tcuts = 1;
  set_text(&keep[0].ka_name, "Blue|Sky");
  keep[0].ka_end = 1;
  set_text(&cuts[0].cut_name, "Dawn");
  set_text(&cuts[0].cut_art, "Red|Band");
  tapes[2].ts_num = 1;
  set_text(&tapes[2].ts_name, "*Side");
  set_text(&tapes[2].ts_tape[0].t_cname, "A|B");
  FILE *fp = tmpfile();
  ASSERT_NE(fp, nullptr);
  testing::internal::CaptureStderr();
  write_config(fp);
  std::string err = testing::internal::GetCapturedStderr();
  fclose(fp);
  const std::string tail = "; the save file will not load back as saved.\n";
  EXPECT_EQ(err,
            "albums: Warning: title of kept album 1 \"Blue|Sky\" contains "
            "\"|\"" + tail +
            "albums: Warning: artist of cut 1 of kept album 1 \"Red|Band\" "
            "contains \"|\"" + tail +
            "albums: Warning: title of tape side 3 \"*Side\" begins with "
            "\"*\"" + tail +
            "albums: Warning: cut 1 of tape side 3 \"A|B\" contains \"|\"" +
            tail);
}

// No file, however malformed, takes the tables past their limits (the
// sanitizer build checks every store).
TEST_F(SaveFileTables, MalformedFilesStayWithinTheTables) {
  mast_name = getcore("cat.mst");
  ASSERT_NE(freopen("/dev/null", "r", stdin), nullptr);
  const std::string catalogue = "0|0|4|cat.mst\n";
  std::string binary = catalogue + "2|3|";
  binary += std::string("\0\xff\x1a|\r\n", 7);
  const std::vector<std::string> files = {
      "", "\n\n\n", "|||\n", std::string(600, '|') + "\n",
      catalogue + "30|500|32767|3\n" + std::string(3000, 'x'),
      catalogue + "1|500|0|0\n|a|499|500\n499|c|546:08|\n",
      catalogue + "1|2|0|0\nt|a|0|2\n0|c|0:00|\n1|d|-0:01|\n",
      catalogue + "0|0|0|0\n||50|0\n" + std::string(49, '\n'),
      catalogue + "0|0|0|0\n||2|99999999999\n",
      catalogue + "0|0|0|0\n||1|0\n29|99999|0|c|\n",
      binary,
  };
  for (const std::string &text : files) {
    FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size() + 1, "r");
    ASSERT_NE(fp, nullptr);
    testing::internal::CaptureStdout();
    load_from(fp);
    testing::internal::GetCapturedStdout();
    fclose(fp);
    EXPECT_GE(tkeep, 0);
    EXPECT_LE(tkeep, MAXKEEP);
    for (const struct tapestat &ts : tapes) {
      EXPECT_GE(ts.ts_num, 0);
      EXPECT_LE(ts.ts_num, MAXTAPECUTS);
    }
    EXPECT_GE(tapeside, 0);
    EXPECT_LT(tapeside, MAXSIDES);
    zap_all();
  }
  free_up(mast_name);
  mast_name = nullptr;
}

// What another program reads: the same loader, called without a dialogue.
// Its messages are caught in a memory stream.
struct ReadResult {
  int loaded;
  std::string said;
};

ReadResult read_text(const std::string &text, const struct config_check &c) {
  FILE *fp = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  char *buf = nullptr;
  size_t len = 0;
  FILE *msg = open_memstream(&buf, &len);
  struct config_check check = c;
  check.out = msg;
  ReadResult r;
  r.loaded = read_config(fp, &check);
  fclose(msg);
  fclose(fp);
  r.said.assign(buf, len);
  free(buf);
  return r;
}

TEST_F(SaveFileTables, ReadWithoutACatalogueTakesTheFilesMasterName) {
  NewFile f;
  f.catalogue = "7|99|4|elsewhere/music.mst";
  ReadResult r = read_text(f.text(), {0, 0, nullptr, 0, nullptr, 0});
  EXPECT_EQ(r.loaded, 1);
  EXPECT_EQ(r.said, "");
  EXPECT_STREQ(mast_name, "elsewhere/music.mst");
  // And its size, for a program to compare with the catalogue as it is.
  EXPECT_EQ(tot_dat, 7);
  EXPECT_EQ(tot_albums, 99);
  EXPECT_EQ(tkeep, 2);
  EXPECT_EQ(tapes[0].ts_num, 2);
  EXPECT_STREQ(tapes[2].ts_tape[0].t_cname, "Dusk");
  free_up(mast_name);
  mast_name = nullptr;
}

// Working sets are counted by the writer's first comment line; a set
// written by hand without it counts when it comes first.
TEST_F(SaveFileTables, TheLastOfSeveralWorkingSetsIsRead) {
  NewFile older;
  NewFile newer;
  newer.counts = "1|3|3600|0";
  newer.album1 = "";
  std::string newer_text = newer.text();
  newer_text.replace(newer_text.find("* Kept Album 1:"),
                     newer_text.find("*\n* Tape Configuration") -
                         newer_text.find("* Kept Album 1:"),
                     "");
  // The older set without any comment line, as typed by hand.
  std::string bare;
  const std::string all = older.text();
  for (size_t at = 0, end; at < all.size(); at = end + 1) {
    end = all.find('\n', at);
    std::string l = all.substr(at, end - at + 1);
    if (l[l.find_first_not_of(" \t")] != '*')
      bare += l;
  }
  const struct {
    std::string text;
    std::string said;
    int kept;
  } cases[] = {
      {"* my notes\n" + older.text(), "", 2},
      {older.text() + newer_text,
       "\nThis file holds 2 saved configurations; the last one is loaded.\n", 1},
      {bare + newer_text,
       "\nThis file holds 2 saved configurations; the last one is loaded.\n", 1},
      {newer_text + "\n" + bare, "", 1},
  };
  for (const auto &c : cases) {
    ReadResult r = read_text(c.text, {2, 2, "cat.mst", 0, nullptr, 0});
    EXPECT_EQ(r.said, c.said);
    EXPECT_EQ(tkeep, c.kept);
    zap_all();
  }
}

TEST_F(SaveFileTables, ReadWithoutAskingRefusesAMismatchUntouched) {
  NewFile f;
  f.catalogue = "2|3|4|cat.mst";
  // Standard input is never read: a question would find it closed.
  ASSERT_NE(freopen("/dev/null", "r", stdin), nullptr);
  tkeep = 1;
  set_text(&keep[0].ka_name, "Kept");
  ReadResult r = read_text(f.text(), {2, 2, "cat.mst", 0, nullptr, 0});
  EXPECT_EQ(r.loaded, 0);
  EXPECT_EQ(r.said, "Wrong number of albums (3 instead of 2)\n");
  EXPECT_EQ(tkeep, 1);
  EXPECT_STREQ(keep[0].ka_name, "Kept");
}

TEST_F(SaveFileTables, ReadWithoutListingReportsOnlyTheRefusal) {
  NewFile f;
  f.cuts0[2] = "3|Dusk|10:30|";
  ReadResult r = read_text(f.text(), {2, 2, "cat.mst", 0, nullptr, 0});
  EXPECT_EQ(r.loaded, 0);
  EXPECT_EQ(r.said, "\nWrong Cut Number (3) found instead of 2.\n"
                    "\nBad load file.  Clearing configuration.\n");
  EXPECT_EQ(tkeep, 0);
}

}  // namespace

namespace {

// What write_config writes now, as text.
std::string written() {
  char *buf = nullptr;
  size_t len = 0;
  FILE *fp = open_memstream(&buf, &len);
  write_config(fp);
  fclose(fp);
  std::string text(buf, len);
  free(buf);
  return text;
}

// The tape's gap and leader ride in a comment line after the counts line.
// A file without it (every file saved before there were settings, and
// every file saved with the defaults) loads with the defaults, whatever
// the tape had, and saves again byte for byte.
TEST_F(SaveFileTables, TapeSettingsLoadFromTheirCommentLine) {
  const std::string counts = "2|5|3600|1\n";
  struct {
    std::string line;  // put after the counts line; empty: none
    int gap, leader;   // after the load
    std::string said;
    bool same;         // saved again byte for byte
  } cases[] = {
      {"", 2, 4, "", true},
      {"* Tape gap, leader: 0|0\n", 0, 0, "", true},
      {"* Tape gap, leader: 5|10\n", 5, 10, "", true},
      {"* Tape gap, leader: 2|4\n", 2, 4, "", false},  // the defaults: no line
      {"  * Tape gap, leader:  60 | 60\n", 60, 60, "", false},
      {"* Tape gap, leader: 61|4\n", 2, 4,
       "\nTape gap and leader ( 61|4) not understood: they stay 2 and 4 "
       "seconds.\n", false},
      {"* Tape gap, leader: 5\n", 2, 4,
       "\nTape gap and leader ( 5) not understood: they stay 2 and 4 "
       "seconds.\n", false},
      {"* Tape gap, leader: 5|x\n", 2, 4,
       "\nTape gap and leader ( 5|x) not understood: they stay 2 and 4 "
       "seconds.\n", false},
      {"* tape gap, leader: 5|5\n", 2, 4, "", false},  // another comment
  };
  for (auto &c : cases) {
    NewFile f;
    f.cuts0[1] = "1|Noon|3:00|Guest";  // as the writer puts it
    std::string text = f.text();
    text.insert(text.find(counts) + counts.size(), c.line);
    tapegap = 9;
    tapeleader = 9;
    ReadResult r = read_text(text, {2, 2, "cat.mst", 0, nullptr, 0});
    EXPECT_EQ(r.loaded, 1) << c.line;
    EXPECT_EQ(r.said, c.said) << c.line;
    EXPECT_EQ(tapegap, c.gap) << c.line;
    EXPECT_EQ(tapeleader, c.leader) << c.line;
    mast_name = getcore("cat.mst");
    tot_dat = 2;
    tot_albums = 2;
    if (c.same) {
      EXPECT_EQ(written(), text) << c.line;
    }
    free_up(mast_name);
    mast_name = nullptr;
    zap_all();
  }
}

// A settings line in a working set before the last one is not the last
// one's; nor is one before the counts line, where no load has begun.
TEST_F(SaveFileTables, TapeSettingsBelongToTheirWorkingSet) {
  NewFile f;
  std::string older = f.text();
  older.insert(older.find("2|5|3600|1\n") + 11, "* Tape gap, leader: 0|0\n");
  ReadResult r = read_text(older + f.text(), {2, 2, "cat.mst", 0, nullptr, 0});
  EXPECT_EQ(r.loaded, 1);
  EXPECT_EQ(tapegap, 2);
  EXPECT_EQ(tapeleader, 4);
  // Once a file is refused, later reading takes no settings.
  r = read_text("* Tape gap, leader: 0|0\n", {2, 2, "cat.mst", 0, nullptr, 0});
  EXPECT_EQ(r.loaded, 0);
  std::string buf;
  char *flds[10 + 1];
  FILE *fp = fmemopen(const_cast<char *>("* Tape gap, leader: 0|0\n1|2\n"), 29,
                      "r");
  EXPECT_EQ(next_line(buf, fp, flds, 10), 2);
  fclose(fp);
  EXPECT_EQ(tapegap, 2);
  zap_all();
}

}  // namespace
