// Main menu "F": finding albums by a cut title in the sorted cut key file,
// listing each with the cut found, keeping the chosen ones, and what a
// missing, out-of-date or damaged cut key file does.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

// The cut prompt; each "F" case shows it again after each search until ENTER, and the missing-file
// test checks that a refused "F" never prints it.
const std::string kCutPrompt = "Enter Cut (ENTER to return): ";
// What opening cat.mst prints: the four albums are rock.dat's three and jazz.dat's one.
const std::string kOpened = "Using mast file cat.mst\n"
                            "4 Albums in database\n"
                            "2 Data Files in database\n";

// Night Train is on three albums, twice on The Blue Notes' one; a line of
// blanks among those cuts is no cut.  Aeio has an empty key.
const Album kSummer = {"Rolling Hills|Summer Hill|cd|1990|A1",
                       " Summer Hill|4:35\n Night Train|3:05|Guest\n Aeio|1:00\n"};
// The line of blanks is the album's third cut line, so Night Train (Live) is listed as cut 3;
// keeping this album reports "Line for Cut 3 has 0 fields" on stderr.
const Album kBlue = {"The Blue Notes|Blue Train|cd|1992|A2",
                     " Night Train|4:10\n Night Owl|2:00\n   \n"
                     " Night Train|5:55|Live\n"};
const Album kRoute = {"Red Band|Route 66|cd|1995|A3", " Route 66|6:06\n"};
// The only album of jazz.dat, so its key lines name data file 1, album 1, position 0.
const Album kNights = {"Kay|Nights|cd|1999|B1", " Night Train|3:00\n"};

// Bytes an album takes in its data file: the album line, its line end, then its cut lines. For
// kSummer the album line is 36 bytes, so its first cut line starts at 37, the position the
// damaged-file test uses.
long size_of(const Album &a) {
  return static_cast<long>(a.line.size() + 1 + a.cuts.size());
}
// Positions in rock.dat, with albums following each other directly: Blue Train starts where Summer
// Hill ends, Route 66 after it.
const long kBlueAt = size_of(kSummer);
const long kRouteAt = kBlueAt + size_of(kBlue);
// The whole size of rock.dat, a position just past its last byte where no album line can stand.
const long kRockSize = kRouteAt + size_of(kRoute);

// The cut key lines of the catalogue, as mkindex writes them.
std::vector<std::string> cut_lines() {
  // Left unsorted here, since write_lines sorts them. Blue Train has two nghtrn lines with the
  // same file, album and position, one per Night Train cut, so it is listed twice; Aeio has no
  // line because its key is empty.
  return {key_line("sumrhl", 0, 1, 0),      key_line("nghtrn", 0, 1, 0),
          key_line("nghtrn", 0, 2, kBlueAt), key_line("nghtwl", 0, 2, kBlueAt),
          key_line("nghtrn", 0, 2, kBlueAt), key_line("rut6", 0, 3, kRouteAt),
          key_line("nghtrn", 1, 1, 0)};
}

// The cut word key lines: the further words of the titles, the cuts'
// artists, and Aeio, whose key is empty, as its letters.
std::vector<std::string> cut_word_lines() {
  // The fifth argument is the cut's number as listed: trn at cut 2 of Summer Hill, and at cuts 1
  // and 3 of Blue Train, where lv comes from the artist field "Live".
  return {word_line("hl", 0, 1, 0, 1, 0),          word_line("trn", 0, 1, 0, 2, 0),
          word_line("gust", 0, 1, 0, 2, 0),        word_line("aeio", 0, 1, 0, 3, 0),
          word_line("trn", 0, 2, kBlueAt, 1, 0),   word_line("wl", 0, 2, kBlueAt, 2, 0),
          word_line("trn", 0, 2, kBlueAt, 3, 0),   word_line("lv", 0, 2, kBlueAt, 3, 0),
          word_line("6", 0, 3, kRouteAt, 1, 0),    word_line("trn", 1, 1, 0, 1, 0)};
}

// Writes name: lines in byte order, newer than the data files.
void write_lines(const ScratchDir &dir, const std::string &name,
                 std::vector<std::string> lines) {
  // Byte order is what the bisecting search in find_cut relies on.
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string &l : lines)
    text += l;
  dir.write(name, text);
  // A positive age puts the file after the data files; the out-of-date test gives -100 instead.
  dir.touch(name, 5);
}

// Writes the catalogue and its sorted cut key file (the lines of the cut
// key file and extra lines) and cut word key file.
void write_cuts_catalogue(const ScratchDir &dir,
                          const std::vector<std::string> &extra = {}) {
  // rock.dat becomes data file 0 and jazz.dat data file 1, matching the file numbers in the key
  // lines.
  write_catalogue(dir, {{"rock.dat", {kSummer, kBlue, kRoute}},
                        {"jazz.dat", {kNights}}});
  std::vector<std::string> lines = cut_lines();
  // The extra lines are sorted in with the good ones, so a damaged line starting "zbd" ends up
  // last.
  lines.insert(lines.end(), extra.begin(), extra.end());
  write_lines(dir, "cat.scu", lines);
  write_lines(dir, "cat.scw", cut_word_lines());
}

::Run albums(const ScratchDir &dir, const std::string &input) {
  // Each run starts the program afresh in the scratch directory, opening cat.mst from there.
  return run_program(ALBUMS_BIN, {"cat.mst"}, input, dir.path());
}

// Hits follow the sorted key file: file 0 album 1, then Blue Train's two lines, then file 1 album
// 1. Each hit shows the matching cut with its number, time and, in parentheses, its artist.
const std::string kNightTrain =
    "4 matches for key string >>nghtrn<<\n"
    "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
    "\t 2.  3:05 Night Train (Guest)\n"
    "   2 - The Blue Notes|Blue Train|cd|1992|A2\n"
    "\t 1.  4:10 Night Train\n"
    "   3 - The Blue Notes|Blue Train|cd|1992|A2\n"
    "\t 3.  5:55 Night Train (Live)\n"
    "   4 - Kay|Nights|cd|1999|B1\n"
    "\t 1.  3:00 Night Train\n" +
    kSelectPrompt;

const std::string kRoute66 = "1 matches for key string >>rut6<<\n"
                             "   1 - Red Band|Route 66|cd|1995|A3\n"
                             "\t 1.  6:06 Route 66\n" +
                             kSelectPrompt;

// The blank cut line takes no number and adds nothing: 4:10 + 2:00 + 5:55 = 12:05.
const std::string kKeptBlue =
    "\t 1.  4:10 Night Train\n"
    "\t 2.  2:00 Night Owl\n"
    "\t 3.  5:55 Night Train (Live)\n"
    "\t    12:05 Total Time\n";

// Every input follows "f" at the main menu and is followed by "x\ny\n", which asks to exit and
// confirms. An empty answer at the selection prompt keeps nothing, and ENTER at the cut prompt
// returns. A bad range returns straight to the main menu, without another cut prompt.
TEST(FindCuts, SearchListAndKeep) {
  const std::string &P = kCutPrompt;
  struct {
    const char *label;
    std::string input;  // after "f" at the main menu
    std::string shown;  // between the first main menu and the next one
    std::string err;
  } cases[] = {
      {"ENTER returns at once", "\n", P, ""},
      {"a song on three albums, one kept from the second data file",
       "night train\n4\n\n",
       P + kNightTrain +
           "Keeping album 4 in position 1\n"
           "\t  1. Nights (by Kay)\n"
           "\t 1.  3:00 Night Train\n"
           "\t    03:00 Total Time\n" + P,
       ""},
      {"an album listed for each of its cuts is kept with all of them",
       "NIGHT-TRAIN\n3\n\n",
       P + kNightTrain + "Keeping album 3 in position 1\n"
           "\t  1. Blue Train (by The Blue Notes)\n" + kKeptBlue + P,
       "Line for Cut 3 has 0 fields\n"},
      {"a reversed range returns to the main menu", "night train\n2-1\n",
       P + kNightTrain + "Range 1 is invalid\n", ""},
      {"a range past the hits returns to the main menu",
       "night train\n1, 5\n",
       P + kNightTrain + "Keeping album 1 in position 1\n"
           "\t  1. Summer Hill (by Rolling Hills)\n"
           "\t 1.  4:35 Summer Hill\n"
           "\t 2.  3:05 Night Train (Guest)\n"
           "\t 3.  1:00 Aeio\n"
           "\t    08:40 Total Time\n"
           "Range 2 is invalid\n",
       ""},
      {"a prefix finds every cut beginning with it", "night\n\n\n",
       P + "5 matches for key string >>nght<<\n"
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "\t 2.  3:05 Night Train (Guest)\n"
           "   2 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 1.  4:10 Night Train\n"
           "   3 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 3.  5:55 Night Train (Live)\n"
           "   4 - Kay|Nights|cd|1999|B1\n"
           "\t 1.  3:00 Night Train\n"
           "   5 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 2.  2:00 Night Owl\n" + kSelectPrompt + P,
       ""},
      {"no match", "zorro\nroute 66\n\n\n",
       P + "0 matches for key string >>zr<<\n"
           "albums: No matches found\n" + P + kRoute66 + P,
       ""},
      {"M closes the cut key file and the next F opens it again",
       "route 66\n\n\nm\nf\nroute 66\n\n\n",
       P + kRoute66 + P + kMainMenu + "4 Albums in database\n"
           "2 Data Files in database\n2 data files open at one time.\n" +
           kMainMenu + P + kRoute66 + P,
       ""},
      {"a cut whose key is empty is found by its letters", "A.E.I.O.\n\n\n",
       P + "0 matches for key string >>aeio<<\n"
           "1 more found by a word of a cut's title or by its artist\n"
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "\t 3.  1:00 Aeio\n" + kSelectPrompt + P,
       ""},
      {"a later word finds the cuts, each once; a whole title comes first",
       "train\n\n\n",
       P + "0 matches for key string >>trn<<\n"
           "4 more found by a word of a cut's title or by its artist\n"
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "\t 2.  3:05 Night Train (Guest)\n"
           "   2 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 1.  4:10 Night Train\n"
           "   3 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 3.  5:55 Night Train (Live)\n"
           "   4 - Kay|Nights|cd|1999|B1\n"
           "\t 1.  3:00 Night Train\n" + kSelectPrompt + P,
       ""},
      {"a cut's artist finds the cut, and it is kept with its album",
       "guest\n1\n\n",
       P + "0 matches for key string >>gust<<\n"
           "1 more found by a word of a cut's title or by its artist\n"
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "\t 2.  3:05 Night Train (Guest)\n" + kSelectPrompt +
           "Keeping album 1 in position 1\n"
           "\t  1. Summer Hill (by Rolling Hills)\n"
           "\t 1.  4:35 Summer Hill\n"
           "\t 2.  3:05 Night Train (Guest)\n"
           "\t 3.  1:00 Aeio\n"
           "\t    08:40 Total Time\n" + P,
       ""},
      {"punctuation alone still matches every cut", "?!\n\n\n",
       P + "7 matches for key string >><<\n"
           "   1 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "\t 2.  3:05 Night Train (Guest)\n"
           "   2 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 1.  4:10 Night Train\n"
           "   3 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 3.  5:55 Night Train (Live)\n"
           "   4 - Kay|Nights|cd|1999|B1\n"
           "\t 1.  3:00 Night Train\n"
           "   5 - The Blue Notes|Blue Train|cd|1992|A2\n"
           "\t 2.  2:00 Night Owl\n"
           "   6 - Red Band|Route 66|cd|1995|A3\n"
           "\t 1.  6:06 Route 66\n"
           "   7 - Rolling Hills|Summer Hill|cd|1990|A1\n"
           "\t 1.  4:35 Summer Hill\n" + kSelectPrompt + P,
       ""},
  };
  // One directory serves every case, since no case changes the files and each run starts a new
  // program.
  ScratchDir dir;
  write_cuts_catalogue(dir);
  for (auto &c : cases) {
    ::Run r = albums(dir, "f\n" + c.input + "x\ny\n");
    // The shown part begins with the first cut prompt and ends where the second main menu begins.
    EXPECT_EQ(r.out, kOpened + kMainMenu + c.shown + kMainMenu + kExitQuestion)
        << c.label;
    // Only the case that keeps Blue Train writes to stderr, for its line of blanks.
    EXPECT_EQ(r.err, c.err) << c.label;
    EXPECT_EQ(r.status, 0) << c.label;
  }
}

// A missing or out-of-date cut key file is reported, and the program goes
// on with its kept albums as they were.
TEST(FindCuts, MissingOrOutOfDateCutKeysAreReported) {
  struct {
    const char *label;
    // An age of 0 deletes cat.scu instead of setting its time.
    long age;  // of cat.scu against now; 0 for no file
    std::string err;
  } cases[] = {
      {"missing", 0,
       "albums: Unable to open cut key file cat.scu\n"
       "albums: No such file or directory\n"
       "Run the reindex script on cat.mst to make it.\n"},
      {"older than a data file", -100,
       "albums: Cut key file cat.scu is out of date\n"
       "Run the reindex script on cat.mst to rebuild it.\n"},
  };
  for (auto &c : cases) {
    // Each case needs its own directory, because it deletes or ages cat.scu.
    ScratchDir dir;
    write_cuts_catalogue(dir);
    if (c.age == 0)
      unlink(dir.file("cat.scu").c_str());
    else
      dir.touch("cat.scu", c.age);
    // Keep an album, try "F" twice, list the configuration.
    ::Run r = albums(dir, "k\na\nred band\n\n1\n\n\nq\nf\nf\nc\n\nx\ny\n");
    // Both "F" attempts write the same message, so it appears twice.
    EXPECT_EQ(r.err, c.err + c.err) << c.label;
    // A refused "F" goes straight back to the main menu: "q", then "f" twice, give three menus in
    // a row before "c" lists the configuration.
    EXPECT_NE(r.out.find(kMainMenu + kMainMenu + kMainMenu +
                         "\n\nMaster file is cat.mst\n"),
              std::string::npos)
        << c.label;
    // The album kept before the failed searches is still listed.
    EXPECT_NE(r.out.find("albums: 1 albums kept so far:\n"
                         "1 Albums selected from database.\n"
                         "\t  1. Route 66 (by Red Band)\n"),
              std::string::npos)
        << c.label;
    EXPECT_EQ(r.out.find(kCutPrompt), std::string::npos) << c.label;
    EXPECT_EQ(r.status, 0) << c.label;
  }
}

// Lines of a damaged cut key file give a message; none ends the program,
// none is listed, none can be chosen.
TEST(FindCuts, DamagedCutKeyLinesAreReportedAndNeverKept) {
  // Printed after each damaged line that find_cut accepts but the data files cannot back.
  const std::string rebuild =
      "Run the reindex script on cat.mst to rebuild the cut keys.\n";
  // A line that find_cut reads cleanly is counted as a match even when it leads to no album, so
  // the count is 1 with nothing listed.
  const std::string none = "1 matches for key string >>zbd<<\n";
  // A line that find_cut rejects is never counted.
  const std::string no_match =
      "0 matches for key string >>zbd<<\nalbums: No matches found\n";
  // The damaged line sorts after the good ones.
  size_t good = 0;
  for (const std::string &l : cut_lines())
    good += l.size();
  const std::string at = std::to_string(good);
  struct {
    const char *label;
    std::string line;
    std::string shown;  // after the count
    std::string err;
  } cases[] = {
      {"wrong shape", "zbd         |000|001\n", no_match,
       "find_cut: cut key line at byte " + at + " contains 3 fields\n"
       "\t(should be 4) >>zbd         <<\n"},
      {"binary bytes", std::string("zbd\0\x01\xff", 6) + "      |000|001|0\n",
       no_match, "find_cut: cut key line at byte " + at + " is not a key line\n"},
      {"a number out of range", "zbd         |000|001|-1\n", no_match,
       "find_cut: cut key line at byte " + at + " holds a number out of range "
       ">>zbd         <<\n"},
      {"a data file the catalogue lacks", "zbd         |002|001|0\n", none,
       "albums: Cut key names data file 2; the catalogue has 2\n" + rebuild},
      {"a position past the end of the data file",
       "zbd         |000|003|99999\n", none,
       "albums: No album line at location 99999 in data file 0\n" + rebuild},
      {"the end of the data file",
       key_line("zbd", 0, 3, kRockSize), none,
       "albums: No album line at location " + std::to_string(kRockSize) +
           " in data file 0\n" + rebuild},
      {"a position inside an album line", "zbd         |000|001|5\n", none,
       "albums: No album line at location 5 in data file 0\n" + rebuild},
      {"a position at a cut line",
       key_line("zbd", 0, 1, static_cast<long>(kSummer.line.size() + 1)), none,
       "albums: No album line at location 37 in data file 0\n" + rebuild},
      {"an album without the cut", "zbd         |000|002|" +
           std::to_string(kBlueAt) + "\n", none,
       "albums: No cut with key >>zbd<< in album 2 of data file 0\n" + rebuild},
  };
  for (auto &c : cases) {
    ScratchDir dir;
    // A fresh directory per case, so each damaged line is the only one.
    write_cuts_catalogue(dir, {c.line});
    // "1" answers the cut prompt when no selection is asked.
    ::Run r = albums(dir, "f\nzbd\n1\n\nx\ny\n");
    // With no hit listed, no selection is asked, so "1" reaches the cut prompt as a title; its key
    // 1 matches nothing, and ENTER then returns.
    EXPECT_EQ(r.out, kOpened + kMainMenu + kCutPrompt + c.shown + kCutPrompt +
                         "0 matches for key string >>1<<\n"
                         "albums: No matches found\n" +
                         kCutPrompt + kMainMenu + kExitQuestion)
        << c.label;
    EXPECT_EQ(r.err, c.err) << c.label;
    EXPECT_EQ(r.status, 0) << c.label;
  }
}

// A bad line among good hits is left out of the listing and its number
// cannot be chosen.
TEST(FindCuts, HitLeftOutCannotBeChosen) {
  ScratchDir dir;
  // It points at byte 1, inside Summer Hill's album line. Album 001 sorts before Route 66's album
  // 003, so it is hit 1.
  write_cuts_catalogue(dir, {key_line("rut6", 0, 1, 1)});
  ::Run r = albums(dir, "f\nroute\n1\nx\ny\n");
  // Hit 1 is dropped from the listing, so it starts at 2 and choosing 1 is an invalid range that
  // returns to the main menu.
  EXPECT_EQ(r.out, kOpened + kMainMenu + kCutPrompt +
                       "2 matches for key string >>rut<<\n"
                       "   2 - Red Band|Route 66|cd|1995|A3\n"
                       "\t 1.  6:06 Route 66\n" +
                       kSelectPrompt + "Range 1 is invalid\n" + kMainMenu +
                       kExitQuestion);
  EXPECT_EQ(r.err, "albums: No album line at location 1 in data file 0\n"
                   "Run the reindex script on cat.mst to rebuild the cut "
                   "keys.\n");
  EXPECT_EQ(r.status, 0);
}

// Input ending at the cut prompt or at the selection prompt leaves the output right after that
// prompt, with status 0 and nothing on stderr.
TEST(FindCuts, EndOfInputAtItsPromptsEndsTheProgram) {
  ScratchDir dir;
  write_cuts_catalogue(dir);
  struct {
    const char *input;
    std::string out;
  } cases[] = {
      {"f\n", kOpened + kMainMenu + kCutPrompt},
      {"f\nnight train\n", kOpened + kMainMenu + kCutPrompt + kNightTrain},
  };
  for (auto &c : cases) {
    ::Run r = albums(dir, c.input);
    EXPECT_EQ(r.out, c.out) << c.input;
    EXPECT_EQ(r.err, "") << c.input;
    EXPECT_EQ(r.status, 0) << c.input;
  }
}

// A master file name without .mst opens no catalogue, so "F" is refused and the program still
// exits with status 0.
TEST(FindCuts, NeedsAnOpenCatalogue) {
  ScratchDir dir;
  write_cuts_catalogue(dir);
  ::Run r = run_program(ALBUMS_BIN, {"cat"}, "f\nx\ny\n", dir.path());
  EXPECT_EQ(r.err, "albums: Master file must end in .mst\n"
                   "albums: No catalogue is open\n");
  EXPECT_EQ(r.status, 0);
}

}  // namespace
