// Adding cuts to the current side: album choice, cut ranges, the side's
// limit, missing times, cuts typed in by hand, and the side's artist and
// title, with the side invariants after every answer.
#include "add_tape.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "define.h"
#include "listings.h"
#include "tape_tables.h"

namespace {

using namespace tape_tables;

// Ten Cuts by Tape Band: cut k lasts k minutes; cut 2 has its own artist.
void keep_ten_cuts() {
  std::vector<Cut> list;
  static const char *names[] = {"Cut 1", "Cut 2", "Cut 3", "Cut 4", "Cut 5",
                                "Cut 6", "Cut 7", "Cut 8", "Cut 9", "Cut 10"};
  for (int k = 1; k <= 10; k++)
    list.push_back({names[k - 1], k, 0, k == 2 ? "Guest" : nullptr});
  add_kept("Ten Cuts", "Tape Band", list);
}

// What list_album shows of Ten Cuts, kept at position pos.
std::string ten_cuts_shown(int pos) {
  std::string s = "\t  " + std::to_string(pos) + ". Ten Cuts (by Tape Band)\n";
  for (int k = 1; k <= 10; k++) {
    // Numbers below 10 get a leading blank so the columns line up: k = 3 gives "\t 3.  3:00 Cut 3"
    // and k = 10 gives "\t10. 10:00 Cut 10".
    std::string num = (k < 10 ? " " : "") + std::to_string(k);
    s += "\t" + num + ". " + num + ":00 Cut " + std::to_string(k) +
         (k == 2 ? " (Guest)" : "") + "\n";
  }
  // The total is 1 + 2 + ... + 10 = 55 minutes.
  return s + "\t    55:00 Total Time\n";
}

// These two prompts come only after the first cut lands on an empty side, and each shows its
// default.
std::string side_questions(const std::string &artist, const std::string &title) {
  return "Enter ARTIST for tape (default " + artist +
         ", ? for `Various')\n"
         "Enter TITLE for tape side (default " +
         title + ", ? for `Various')\n";
}

// An empty side has 45 minutes free, so each remaining figure below is 45:00 less the side's time.
const std::string kEmptySide =
    "\nSide 1 of tape has 0 cuts for 00:00 so far. (45:00 remaining)\n";

// The cut numbers on side 0, from 1, joined by blanks.
std::string cut_numbers() {
  std::string s;
  // tape_cut counts from 0, so a stored cut 0 prints as 1.
  for (int i = 0; i < tapes[0].ts_num; i++)
    s += (i > 0 ? " " : "") + std::to_string(tapes[0].ts_tape[i].tape_cut + 1);
  return s;
}

using AddTape = TapeTables;

// One album kept: no album question, and one answer ends the dialogue.
TEST_F(AddTape, CutRanges) {
  const std::string guest = side_questions("Tape Band", "Ten Cuts");
  std::string fifty_one;
  // This builds "1,1,...,1" with 51 ranges, and the last comma becomes the line end. An answer
  // this long stores no cut and prints nothing after the prompt.
  for (int i = 0; i < 51; i++)
    fifty_one += "1,";
  fifty_one.back() = '\n';
  // Ranges are checked in order and numbered from 0 in the messages. In "12,1-2,0", range #0 fails
  // before the side questions, the questions follow the first stored cut, and range #2 fails after
  // them. A single number n is the range n to n.
  struct {
    std::string answers;
    std::string shown;  // after the cut prompt
    const char *cuts;   // stored, in order
  } cases[] = {
      {"1-3\n\n\n", guest, "1 2 3"},
      {"3-4, 1\n\n\n", guest, "3 4 1"},
      {"2,2\n\n\n", side_questions("Guest", "Ten Cuts"), "2 2"},
      {"0-2\n", "Invalid range #0 (0 to 2)\n", ""},
      {"5-3\n", "Invalid range #0 (5 to 3)\n", ""},
      {"11\n", "Invalid range #0 (11 to 11)\n", ""},
      {"1,12\n\n\n", guest + "Invalid range #1 (12 to 12)\n", "1"},
      {"12,1-2,0\n\n\n",
       "Invalid range #0 (12 to 12)\n" + guest + "Invalid range #2 (0 to 0)\n",
       "1 2"},
      {"x\n", "", ""},
      {"1-\n", "", ""},
      {fifty_one, "", ""},
      {"\n", "", ""},
  };
  for (auto &c : cases) {
    // init clears the side before each case, so every case starts empty with the album kept again
    // at position 1.
    init();
    keep_ten_cuts();
    Said said = run_dialogue(c.answers, add_tape);
    EXPECT_EQ(said.out, kEmptySide + ten_cuts_shown(1) +
                            "Enter cut number(s) (1 to 10): " + c.shown)
        << c.answers;
    EXPECT_EQ(said.err, "") << c.answers;
    EXPECT_EQ(cut_numbers(), c.cuts) << c.answers;
    long time = 0;
    for (int i = 0; i < tapes[0].ts_num; i++) {
      const struct tape &t = tapes[0].ts_tape[i];
      // With one album kept, every cut comes from album index 0.
      EXPECT_EQ(t.tape_rec, 0);
      EXPECT_EQ(t.tape_sec, (t.tape_cut + 1) * 60);
      EXPECT_EQ(std::string(t.t_cname), "Cut " + std::to_string(t.tape_cut + 1));
      time += t.tape_sec;
    }
    // The side's total must equal the sum of its cuts: "1-3" gives 60 + 120 + 180 = 360 seconds.
    EXPECT_EQ(tapes[0].ts_time, time);
    check_side(0);
  }
}

// With two albums the dialogue goes on album after album, showing the
// side each time, until an empty answer.
TEST_F(AddTape, AlbumAfterAlbum) {
  // First is kept before Ten Cuts, so it sits at position 1 and Ten Cuts at 2.
  add_kept("First", "Band", {{"Opener", 2, 5, nullptr}});
  keep_ten_cuts();
  // The answers 3, " 0" and abc are refused and echoed as typed. Then 2 picks Ten Cuts, 1-2 stores
  // its first two cuts, and Solo and ? answer the side questions. Album 1 cut 1 adds Opener, and
  // album 2 is shown again. The empty answer to its cut prompt is followed by no further output.
  Said said = run_dialogue("3\n 0\nabc\n2\n1-2\nSolo\n?\n1\n1\n2\n\n", add_tape);
  const std::string ask = "\nEnter position number of album or ENTER to end: ";
  const std::string first =
      "\t  1. First (by Band)\n\t 1.  2:05 Opener\n\t    02:05 Total Time\n";
  // 1:00 + 2:00 = 03:00 leaves 42:00, and adding Opener's 2:05 gives 05:05 with 39:55 left.
  EXPECT_EQ(
      said.out,
      kEmptySide + ask + "Invalid album position (3).  Try again.\n" +
          kEmptySide + ask + "Invalid album position ( 0).  Try again.\n" +
          kEmptySide + ask + "Invalid album position (abc).  Try again.\n" +
          kEmptySide + ask + ten_cuts_shown(2) +
          "Enter cut number(s) (1 to 10): " +
          side_questions("Tape Band", "Ten Cuts") +
          "\nSide 1 of tape has 2 cuts for 03:00 so far. (42:00 remaining)\n" +
          ask + first + "Enter cut number(s) (1 to 1): " +
          "\nSide 1 of tape has 3 cuts for 05:05 so far. (39:55 remaining)\n" +
          ask + ten_cuts_shown(2) + "Enter cut number(s) (1 to 10): ");
  EXPECT_EQ(said.err, "");
  EXPECT_EQ(order(0), "Cut 1 Cut 2 Opener");
  // tape_rec is the album's position less one: Ten Cuts at 2 gives 1, and First at 1 gives 0.
  EXPECT_EQ(tapes[0].ts_tape[0].tape_rec, 1);
  EXPECT_EQ(tapes[0].ts_tape[2].tape_rec, 0);
  EXPECT_STREQ(tapes[0].ts_art, "Solo");
  EXPECT_STREQ(tapes[0].ts_name, "Various");
  check_side(0);
}

TEST_F(AddTape, SideArtistAndTitle) {
  struct {
    const char *answers;
    const char *artist, *title;  // null for none
  } cases[] = {
      {"1\n\n\n", "Tape Band", "Ten Cuts"},
      {"2\n\n\n", "Guest", "Ten Cuts"},
      {"1\n?\n?x\n", "Various", "Various"},
      {"1\nSolo\n  Mixed Tape\n", "Solo", "Mixed Tape"},
  };
  // "?x" still gives Various, and blanks before a typed title are dropped.
  for (auto &c : cases) {
    init();
    keep_ten_cuts();
    run_dialogue(c.answers, add_tape);
    EXPECT_STREQ(tapes[0].ts_art, c.artist) << c.answers;
    EXPECT_STREQ(tapes[0].ts_name, c.title) << c.answers;
  }
}

TEST_F(AddTape, NoDefaultsShowNullAndLeaveNone) {
  // With no album name or artist, the prompts print their defaults as "(null)", and empty answers
  // leave both side fields null.
  add_kept(nullptr, nullptr, {{"Nameless", 1, 0, nullptr}});
  Said said = run_dialogue("1\n\n\n", add_tape);
  EXPECT_NE(said.out.find(side_questions("(null)", "(null)")),
            std::string::npos)
      << said.out;
  EXPECT_EQ(tapes[0].ts_art, nullptr);
  EXPECT_EQ(tapes[0].ts_name, nullptr);
  EXPECT_EQ(tapes[0].ts_num, 1);
}

// A side whose cuts were all deleted asks again; one holding cuts does
// not ask at all.
TEST_F(AddTape, QuestionsOnlyForTheFirstCutOfASide) {
  keep_ten_cuts();
  // A title set while the side has no cuts does not stop the questions. The first cut stored asks
  // them again and replaces both fields.
  set_text(&tapes[0].ts_name, "Old Title");
  set_text(&tapes[0].ts_art, "Old Artist");
  run_dialogue("1\nNew Artist\nNew Title\n", add_tape);
  EXPECT_STREQ(tapes[0].ts_art, "New Artist");
  EXPECT_STREQ(tapes[0].ts_name, "New Title");

  // The side now holds a cut, so "not asked" is never taken as an artist and the earlier artist
  // stays.
  Said said = run_dialogue("3\nnot asked\n", add_tape);
  EXPECT_EQ(said.out.find("Enter ARTIST"), std::string::npos) << said.out;
  EXPECT_STREQ(tapes[0].ts_art, "New Artist");
  EXPECT_EQ(order(0), "Cut 1 Cut 3");
  check_side(0);
}

TEST_F(AddTape, FiftyCutsPerSide) {
  keep_ten_cuts();
  // 48 cuts leave room for two. "1-5" stores cuts 1 and 2 and refuses 3, 4 and 5 with one message
  // each.
  numbered_side(0, 48);
  Said said = run_dialogue("1-5\n", add_tape);
  std::string full = "You can only store 50 cuts per tape\n";
  EXPECT_EQ(said.err, full + full + full);
  EXPECT_EQ(tapes[0].ts_num, 50);
  EXPECT_STREQ(tapes[0].ts_tape[48].t_cname, "Cut 1");
  EXPECT_STREQ(tapes[0].ts_tape[49].t_cname, "Cut 2");
  check_side(0);
}

TEST_F(AddTape, MissingTimeIsAskedForAndNeverNegative) {
  add_kept("First", "Band", {{"Opener", 1, 0, nullptr}});
  add_kept("Quiet", "Band", {{"Silent", 0, 0, nullptr}, {"Timed", 2, 30, nullptr}});
  numbered_side(0, 4);
  // Album 2 cuts 1-2 come first. Silent has no time, so the prompt calls it cut 5, its place after
  // the four cuts already on the side. The prompt refuses abc and -1:00 and takes 3:05 = 185
  // seconds, while Timed brings its own 2:30 = 150. Then album 2 cut 1 comes again with an empty
  // time, and an empty album answer ends.
  Said said = run_dialogue("2\n1-2\nabc\n-1:00\n3:05\n2\n1\n\n\n", add_tape);
  const std::string missing =
      "No time given for cut 5 on album 2.  Enter in MM:SS format: ";
  EXPECT_NE(said.out.find("Enter cut number(s) (1 to 2): " + missing +
                          missing + missing +
                          "\nSide 1 of tape has 6 cuts for 07:15 so far."),
            std::string::npos)
      << said.out;
  EXPECT_EQ(said.err, "Invalid time (abc).  Try again.\n"
                      "Invalid time (-1:00).  Try again.\n");
  EXPECT_EQ(tapes[0].ts_tape[4].tape_sec, 185);
  EXPECT_EQ(tapes[0].ts_tape[5].tape_sec, 150);
  // An empty answer takes no time at all.
  EXPECT_NE(said.out.find("Enter cut number(s) (1 to 2): " +
                          std::string("No time given for cut 7 on album 2.  "
                                      "Enter in MM:SS format: ") +
                          "\nSide 1 of tape has 7 cuts for 07:15 so far."),
            std::string::npos)
      << said.out;
  // An empty time answer stores 0 seconds, so the side holds seven cuts and still 07:15.
  EXPECT_EQ(tapes[0].ts_tape[6].tape_sec, 0);
  check_side(0);
}

TEST_F(AddTape, AlbumWithoutCutsIsTypedInByHand) {
  add_kept("Blank", "Band", {});
  // An album without cuts asks a name, artist and time for each number. Cut 1 is First Song by
  // Singer at 3:00, after bad is refused, and the side questions then default to Singer and Blank.
  // An empty name drops cut 2 without more questions, and cut 3 gets a name but its empty artist
  // answer leaves it unstored.
  Said said = run_dialogue(
      "1-3\nFirst Song\nSinger\nbad\n3:00\n\n\n\nThird\n\n", add_tape);
  EXPECT_EQ(said.out,
            kEmptySide + "\t  1. Blank (by Band)\n\t    00:00 Total Time\n" +
                "Album has no cuts defined.\n"
                "You will have to enter the information manually.\n"
                "I will ask you for the information as I need it.\n"
                "\nEnter cut number(s) to tape: "
                "Enter name of cut 1: Enter Artist for cut 1: "
                "Enter time for cut 1: Enter time for cut 1: " +
                side_questions("Singer", "Blank") +
                "Enter name of cut 2: "
                "Enter name of cut 3: Enter Artist for cut 3: ");
  EXPECT_EQ(said.err, "Invalid time (bad).  Try again.\n");
  ASSERT_EQ(tapes[0].ts_num, 1);
  const struct tape &t = tapes[0].ts_tape[0];
  EXPECT_EQ(t.tape_rec, 0);
  // tape_cut holds the typed cut number less one.
  EXPECT_EQ(t.tape_cut, 0);
  EXPECT_EQ(t.tape_sec, 180);
  EXPECT_STREQ(t.t_cname, "First Song");
  EXPECT_STREQ(t.t_cart, "Singer");
  EXPECT_STREQ(tapes[0].ts_art, "Singer");
  EXPECT_STREQ(tapes[0].ts_name, "Blank");
  check_side(0);
}

TEST_F(AddTape, TypedCutWithoutTimeTakesNone) {
  add_kept("Blank", "Band", {});
  // The side already holds a cut, so no side questions are asked. Cut 4 is stored as 3, and its
  // empty time answer gives 0 seconds.
  numbered_side(0, 1);
  run_dialogue("4\nSong\nSinger\n\n", add_tape);
  ASSERT_EQ(tapes[0].ts_num, 2);
  EXPECT_EQ(tapes[0].ts_tape[1].tape_cut, 3);
  EXPECT_EQ(tapes[0].ts_tape[1].tape_sec, 0);
  check_side(0);
}

TEST_F(AddTape, NothingKeptIsRefused) {
  // With nothing kept, only the error is printed and the side gets nothing from these answers.
  Said said = run_dialogue("1\nName\nArtist\n1:00\n\n\n", add_tape);
  EXPECT_EQ(said.out, "");
  EXPECT_EQ(said.err, "No albums kept yet.  Use K to keep albums first.\n");
  EXPECT_EQ(tapes[0].ts_num, 0);
  check_side(0);
}

// Three mixes of 500 minutes pass what 16 bits hold; the side's total and
// its excess are still true.
TEST_F(AddTape, LongMixesDoNotWrap) {
  // 3 × 500 minutes is 1500 minutes, or 90000 seconds, above the 65535 that 16 unsigned bits hold.
  // The excess is 1500 − 45 = 1455 minutes.
  add_kept("Mixes", "DJ", {{"Mix", 500, 0, nullptr}});
  run_dialogue("1,1,1\n\n\n", add_tape);
  EXPECT_EQ(tapes[0].ts_time, 90000);
  // tape_used prints side 0's summary to stdout, which run_dialogue catches as said.out.
  Said said = run_dialogue("", [] { tape_used(stdout, 0); });
  EXPECT_EQ(said.out, "\nSide 1 of tape has 3 cuts for 1500:00 so far. "
                      "*** over by 1455:00\n");
}

}  // namespace
