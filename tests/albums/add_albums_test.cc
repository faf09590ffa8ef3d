// Keep menu "A": searching by artist and title, the combined hit list,
// the selection of ranges and keeping albums with their cuts.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

// Short names for the three prompts, so that each expected output reads as the sequence of
// questions asked.
const std::string &A = kArtistPrompt;
const std::string &T = kTitlePrompt;
const std::string &S = kSelectPrompt;

// The four hits for Rolling Hills as listed, numbered from 1; A3 is missing because it is The Blue
// Notes' Summer Hill, and the fourth line's title field is empty.
const std::string rolling_hits =
    "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
    "   2 - Rolling Hills|Night Train|cd|1991|A2\n"
    "   3 - Rolling Hills|Book Club|cd|1993|A4\n"
    "   4 - Rolling Hills||cd|1994|A5\n";
// The artist answer's hit count is printed before the title question; the hit list itself comes
// only after that question.
const std::string rolling = A + "4 matches for key string >>rlnghls<<\n" + T;

// The cuts of album 1 once it is kept; the total 07:40 is 4:35 plus 3:05.
const std::string kept_summer_hill =
    "\t 1.  4:35 Summer Hill\n"
    "\t 2.  3:05 Night Train (Guest)\n"
    "\t    07:40 Total Time\n";

TEST(AddAlbums, SearchSelectAndKeep) {
  // Most expected outputs end with the artist and title prompts: after a search the keep menu asks
  // both again, and blank answers, as in the blank case, return to it.
  struct {
    const char *label;
    std::string input;  // after "a" at the keep menu
    std::string shown;  // between the first keep menu and the next one
    std::string err;
  } cases[] = {
      {"artist only lists its hits in key-file order",
       "Rolling Hills\n\n\n\n\n", rolling + rolling_hits + S + A + T, ""},
      {"title only", "\nsummer hill\n\n\n\n",
       A + T + "2 matches for key string >>sumrhl<<\n" +
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "   2 - The Blue Notes|Summer Hill|cd|1992|A3\n" + S + A + T,
       ""},
      {"both keys list the albums they have in common",
       "Rolling Hills\nSummer Hill\n1\n\n\n",
       rolling + "2 matches for key string >>sumrhl<<\n" +
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n" + S +
           "Keeping album 1 in position 1\n"
           "\t  1. Summer Hill (by Rolling Hills)\n" + kept_summer_hill + A + T,
       ""},
      {"both keys without an album in common",
       "The Blue Notes\nNight Train\n\n\n",
       A + "1 matches for key string >>thblunts<<\n" + T +
           "1 matches for key string >>nghtrn<<\n" +
           "No matches found for both keys\n" + A + T,
       ""},
      {"an artist without hits does not narrow the title hits",
       "Zorro\nSummer Hill\n\n\n\n",
       A + "0 matches for key string >>zr<<\n" + T +
           "2 matches for key string >>sumrhl<<\n" +
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "   2 - The Blue Notes|Summer Hill|cd|1992|A3\n" + S + A + T,
       ""},
      {"no hits at all", "Zorro\n\n\n\n",
       A + "0 matches for key string >>zr<<\n" + T + "albums: No matches found\n" +
           A + T,
       ""},
      {"an album on two artist key lines is listed once when combined",
       "Red Band\nRoute 66\n\n\n\n",
       A + "2 matches for key string >>rdbnd<<\n" + T +
           "1 matches for key string >>rut6<<\n" +
           "   1 - Red Band~Red Band Live|Route 66|cd|1995|A6\n" + S + A + T,
       ""},
      {"the artist alone lists every key line", "Red Band\n\n\n\n\n",
       A + "2 matches for key string >>rdbnd<<\n" + T +
           "   1 - Red Band~Red Band Live|Route 66|cd|1995|A6\n"
           "   2 - Red Band~Red Band Live|Route 66|cd|1995|A6\n" + S + A + T,
       ""},
      {"blank answers skip both keys", "   \n \t\n", A + T, ""},
      {"a range keeps its hits in order", "Rolling Hills\n\n2-3\n\n\n",
       rolling + rolling_hits + S +
           "Keeping album 2 in position 1\n"
           "\t  1. Night Train (by Rolling Hills)\n"
           "\t 1.  5:00 Long Road\n"
           "\t    05:00 Total Time\n"
           "Keeping album 3 in position 2\n"
           "\t  2. Book Club (by Rolling Hills)\n"
           "\t    00:00 Total Time\n" + A + T,
       ""},
      {"a reversed range returns to the keep menu", "Rolling Hills\n\n3-2\n",
       rolling + rolling_hits + S + "Range 1 is invalid\n", ""},
      {"ranges before an invalid one are kept", "Rolling Hills\n\n1, 9\n",
       rolling + rolling_hits + S + "Keeping album 1 in position 1\n" +
           "\t  1. Summer Hill (by Rolling Hills)\n" + kept_summer_hill +
           "Range 2 is invalid\n",
       ""},
      {"range 0 is invalid", "Rolling Hills\n\n0-1\n",
       rolling + rolling_hits + S + "Range 1 is invalid\n", ""},
      {"more than 30 entries are ignored",
       "Rolling Hills\n\n1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n\n\n",
       rolling + rolling_hits + S + A + T, ""},
      {"a selection that is not a list is ignored", "Rolling Hills\n\n1x\n\n\n",
       rolling + rolling_hits + S + A + T, ""},
      {"an empty title field and no cuts", "Rolling Hills\n\n4\n\n\n",
       rolling + rolling_hits + S +
           "Keeping album 4 in position 1\n"
           "\t  1. (null) (by Rolling Hills)\n"
           "\t    00:00 Total Time\n" + A + T,
       ""},
  };
  // One catalogue serves all cases; each case runs a session of its own, and every case that keeps
  // an album starts at position 1.
  ScratchDir dir;
  write_rock_catalogue(dir, rock_albums());
  for (auto &c : cases) {
    ::Run r = keep_session(dir, "a\n" + c.input + "q\n");
    // "q" leaves the keep menu, so the main menu is the last thing written.
    EXPECT_EQ(r.out, kKeepMenu + c.shown + kKeepMenu + kMainMenu) << c.label;
    // Every case expects empty standard error: even "albums: No matches found" goes to standard
    // output.
    EXPECT_EQ(r.err, c.err) << c.label;
    EXPECT_EQ(r.status, 0) << c.label;
  }
}

// 29 albums are kept first (seven times 1-4, then 1); the next selection
// keeps one more and is refused once per range that reaches the limit.
TEST(AddAlbums, KeepListLimitRefusesPerRange) {
  // Album 1 at position 30 comes from the first range of the second selection; "1-3" is then
  // refused once as a single range, while "1, 2, 3" is refused once for 2 and once for 3.
  struct {
    const char *selection;
    std::string err;
  } cases[] = {
      {"1-3", "albums: Only 30 albums may be kept\n"},
      {"1, 2, 3",
       "albums: Only 30 albums may be kept\nalbums: Only 30 albums may be kept\n"},
  };
  ScratchDir dir;
  write_rock_catalogue(dir, rock_albums());
  // Seven times 1-4 keeps 28 albums and the final 1 makes 29, all before the second search.
  for (auto &c : cases) {
    ::Run r = keep_session(dir, "a\nRolling Hills\n\n1-4,1-4,1-4,1-4,1-4,1-4,1-4,1\n"
                              "Rolling Hills\n\n" + std::string(c.selection) +
                                  "\n\n\nq\n");
    EXPECT_EQ(r.err, c.err) << c.selection;
    EXPECT_NE(r.out.find("Keeping album 1 in position 29\n"), std::string::npos);
    // The same album may be kept twice: album 1 sits at both 29 and 30.
    EXPECT_NE(r.out.find("Keeping album 1 in position 30\n"
                         "\t 30. Summer Hill (by Rolling Hills)\n"),
              std::string::npos)
        << c.selection;
    // No range, however refused, puts an album past 30.
    EXPECT_EQ(r.out.find("position 31"), std::string::npos) << c.selection;
    EXPECT_EQ(r.status, 0);
  }
}

TEST(AddAlbums, UnseekableHitIsLeftOutOfTheListing) {
  std::vector<Album> albums = rock_albums();
  // The offset of the second album's line: the first album's line, its newline and its cut text
  // come before it, and the listing shows Night Train.
  std::string second =
      std::to_string(albums[0].line.size() + 1 + albums[0].cuts.size());
  ScratchDir dir;
  write_rock_catalogue(dir, albums,
                       {"zbd         |000|001|-5\n",
                        "zbd         |000|002|" + second + "\n"});
  ::Run r = keep_session(dir, "a\nzbd\n\n\n\n\nq\n");
  // The unreachable hit 1 is left out but keeps its number, so the listed hit is 2.
  EXPECT_EQ(r.out, kKeepMenu + A + "2 matches for key string >>zbd<<\n" + T +
                       "   2 - Rolling Hills|Night Train|cd|1991|A2\n" + S + A +
                       T + kKeepMenu + kMainMenu);
  // The offset -5 is shown as the 32-bit fffffffb; the failure is reported on standard error and
  // the session still ends with status 0.
  EXPECT_EQ(r.err,
            "I/O error: could not seek to record 1 in data file 0.\n"
            "albums: Invalid argument\n"
            "Seek location fffffffb, return code -1.\n");
  EXPECT_EQ(r.status, 0);
}

// A hit whose position cannot be reached is left out of the listing, and
// its number cannot be chosen: it would end the program.
TEST(AddAlbums, UnlistedHitCannotBeChosen) {
  // The same three lines as in the unseekable-hit test, for the key line at -5.
  const std::string seek_error =
      "I/O error: could not seek to record 1 in data file 0.\n"
      "albums: Invalid argument\n"
      "Seek location fffffffb, return code -1.\n";
  // The second key line points at offset 0, the first album, so the one listed hit is Summer Hill,
  // numbered 2.
  const std::string two_hits = A + "2 matches for key string >>zbd<<\n" + T +
                               "   2 - Rolling Hills|Summer Hill|cd|1990|A1\n" +
                               S;
  // Choosing the unlisted 1, alone or in a range, is refused as an invalid range and returns to
  // the keep menu; choosing 2 keeps Summer Hill at position 1.
  struct {
    const char *choice;  // with what follows it up to the keep menu
    std::string after;
  } cases[] = {
      {"1\n", "Range 1 is invalid\n"},
      {"1-2\n", "Range 1 is invalid\n"},
      {"2\n\n\n", "Keeping album 2 in position 1\n"
            "\t  1. Summer Hill (by Rolling Hills)\n" + kept_summer_hill + A + T},
  };
  for (auto &c : cases) {
    // Each case builds its own catalogue.
    ScratchDir dir;
    write_rock_catalogue(dir, rock_albums(),
                         {"zbd         |000|001|-5\n", "zbd         |000|001|0\n"});
    ::Run r = keep_session(dir, std::string("a\nzbd\n\n") + c.choice + "q\n");
    EXPECT_EQ(r.out, kKeepMenu + two_hits + c.after + kKeepMenu + kMainMenu)
        << c.choice;
    EXPECT_EQ(r.err, seek_error) << c.choice;
    EXPECT_EQ(r.status, 0) << c.choice;
  }
}

// With no hit that could be listed, the selection question is not asked.
TEST(AddAlbums, NoListedHitAsksNoSelection) {
  ScratchDir dir;
  write_rock_catalogue(dir, rock_albums(), {"zbd         |000|001|-5\n"});
  ::Run r = keep_session(dir, "a\nzbd\n\n\n\nq\n");
  // The count is printed, but no hit list and no selection prompt follow: the artist prompt comes
  // straight after the title prompt.
  EXPECT_EQ(r.out, kKeepMenu + A + "1 matches for key string >>zbd<<\n" + T + A +
                       T + kKeepMenu + kMainMenu);
  EXPECT_EQ(r.status, 0);
}

TEST(AddAlbums, UnreadableAlbumLineEndsWithStatus3) {
  ScratchDir dir;
  // An offset at which no album line can be read; the read fails while the hits are being listed.
  write_rock_catalogue(dir, rock_albums(), {"zbd         |000|001|99999\n"});
  ::Run r = keep_session(dir, "a\nzbd\n\n1\n");
  // Output stops at the title prompt: the program ends before any hit is listed, so the selection
  // 1 is never read.
  EXPECT_EQ(r.out, kKeepMenu + A + "1 matches for key string >>zbd<<\n" + T);
  std::string first = "albums: Unable to read record at location 99999 in file 0\n";
  std::string last = "Return code was 0.\n";
  // Only the first and last lines of standard error are pinned; the size check keeps both substr
  // calls in range.
  ASSERT_GE(r.err.size(), first.size() + last.size());
  EXPECT_EQ(r.err.substr(0, first.size()), first);
  EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last);
  // Status 3 belongs to this failure, not the 0 of a session that quits.
  EXPECT_EQ(r.status, 3);
}

// An album line with too few fields is refused, naming it; the albums
// before and after it are kept and the session goes on.
TEST(AddAlbums, AlbumLineWithTooFewFieldsIsRefused) {
  ScratchDir dir;
  // The middle album's line has only two fields, Solo Artist and Lonely.
  write_rock_catalogue(dir, {{"Solo Artist|Early|cd|1990|x", " Dawn|2:00\n"},
                             {"Solo Artist|Lonely", " Alone|3:00\n"},
                             {"Solo Artist|Late|cd|1999|y", " Dusk|4:00\n"}});
  ::Run r = keep_session(dir, "a\nSolo Artist\n\n1-3\n\n\nl\n\nq\n");
  // The short line is still listed as a hit and announced at position 2, then refused; album 3
  // takes position 2, and "l" lists only the two kept albums before the pause.
  EXPECT_EQ(r.out, kKeepMenu + A + "3 matches for key string >>slrtst<<\n" + T +
                       "   1 - Solo Artist|Early|cd|1990|x\n"
                       "   2 - Solo Artist|Lonely\n"
                       "   3 - Solo Artist|Late|cd|1999|y\n" + S +
                       "Keeping album 1 in position 1\n"
                       "\t  1. Early (by Solo Artist)\n"
                       "\t 1.  2:00 Dawn\n"
                       "\t    02:00 Total Time\n"
                       "Keeping album 2 in position 2\n"
                       "Keeping album 3 in position 2\n"
                       "\t  2. Late (by Solo Artist)\n"
                       "\t 1.  4:00 Dusk\n"
                       "\t    04:00 Total Time\n" + A + T + kKeepMenu +
                       "2 Albums selected from database.\n"
                       "\t  1. Early (by Solo Artist)\n"
                       "\t  2. Late (by Solo Artist)\n" + kPause + kKeepMenu +
                       kMainMenu);
  // The refusal names the album's hit number and its line as written.
  EXPECT_EQ(r.err, "albums: Album 2 (Solo Artist|Lonely) has only 2 fields; "
                   "it is not kept.\n");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
