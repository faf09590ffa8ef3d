// Finding a song the way it is remembered: by a later word of an artist's
// name or of a title, by the artist of a cut, by a name of vowels alone;
// the count of all when more match than are shown; and a catalogue
// indexed before there were word keys, searched as it always was.  The
// catalogues are indexed by the reindex script with the built mkindex.
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

const std::string kCutPrompt = "Enter Cut (ENTER to return): ";
const std::string kArtistMore =
    " more found by a word of an artist's name or by the artist of a cut\n";

const char *const kDvorak =
    "Anton\xc3\xadn Dvo\xc5\x99\xc3\xa1k|Symphony No. 9|Supraphon|1960|S1";
const char *const kSwan = "Pyotr Tchaikovsky|Swan Lake|Melodiya|1970|M1";
const char *const kJupiter =
    "Wolfgang Amadeus Mozart|Symphony No. 41 Jupiter|Philips|1975|P1";
const char *const kNightRadio = "Various Artists|Night Radio|Comp|1995|V1";
const char *const kMoons = "Moons|Io|Space|2000|X1";
const char *const kIoBand = "Io Band|Kara|Space|2001|X2";

class WordSearch : public testing::Test {
 protected:
  void SetUp() override {
    dir_.write("cat.mst", "classics.dat|cd\n");
    dir_.write("classics.dat",
               std::string(kDvorak) + "\n Largo|12:00\n" + kSwan +
                   "\n Scene|3:00\n" + kJupiter + "\n Allegro vivace|11:00\n" +
                   kNightRadio +
                   "\n Summer Hill|4:35|Guest Star\n"
                   " Long Road|3:00|Paula Quinn\n" +
                   kMoons + "\n Io|3:00\n" + kIoBand + "\n Oi|2:00\n");
    dir_.write("albums.hlp", source_file("albums/albums.hlp"));
    ::Run r = index_catalogue(dir_, "cat.mst");
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // The keep menu's "A" with artist and title typed, nothing kept; the
  // output from the first artist prompt to the second.
  ::Run find_album(const std::string &artist, const std::string &title,
                   bool found = true) {
    return between(run("k\na\n" + artist + "\n" + title + "\n" +
                       (found ? "\n" : "") + "\n\nq\nx\ny\n"),
                   kKeepMenu + kArtistPrompt, kArtistPrompt + kTitlePrompt);
  }

  // Main menu "F" with a cut typed, nothing kept; the output from the
  // first cut prompt to the second.
  ::Run find_cut(const std::string &cut, bool found = true) {
    return between(run("f\n" + cut + "\n" + (found ? "\n" : "") + "\nx\ny\n"),
                   kMainMenu + kCutPrompt, kCutPrompt + kMainMenu);
  }

  ::Run run(const std::string &input) {
    return run_program(ALBUMS_BIN, {"cat.mst"}, input, dir_.path());
  }

  static ::Run between(::Run r, const std::string &from,
                       const std::string &to) {
    size_t b = r.out.find(from);
    size_t e = r.out.rfind(to);
    if (b == std::string::npos || e == std::string::npos || e < b + from.size())
      r.out = "<unexpected session>\n" + r.out;
    else
      r.out = r.out.substr(b + from.size(), e - b - from.size());
    return r;
  }

  ScratchDir dir_;
};

std::string listed(int n, const std::string &album) {
  char num[8];
  snprintf(num, sizeof num, "%4d", n);
  return std::string(num) + " - " + album + "\n";
}

// Each way in: the hit list a typed name gives at "Enter Artist" or
// "Enter Title".
TEST_F(WordSearch, NamesAreFoundByAnyWord) {
  struct {
    const char *label;
    std::string artist, title;
    std::string shown;  // from the count lines to the selection prompt
  } cases[] = {
      {"a surname", "dvorak", "",
       "0 matches for key string >>dvrk<<\n1" + kArtistMore + kTitlePrompt +
           listed(1, kDvorak)},
      {"a title word", "", "lake",
       kTitlePrompt + "0 matches for key string >>lk<<\n"
           "1 more found by a word of a title\n" + listed(1, kSwan)},
      {"a title's striking last word", "", "Jupiter",
       kTitlePrompt + "0 matches for key string >>juptr<<\n"
           "1 more found by a word of a title\n" + listed(1, kJupiter)},
      {"the artist of a cut lists the compilation", "paula quinn", "",
       "0 matches for key string >>pulqun<<\n1" + kArtistMore + kTitlePrompt +
           listed(1, kNightRadio)},
      {"a later word of a cut's artist", "quinn", "",
       "0 matches for key string >>qun<<\n1" + kArtistMore + kTitlePrompt +
           listed(1, kNightRadio)},
      {"a vowel-only title finds that album and nothing else", "", "Io",
       kTitlePrompt + "0 matches for key string >>io<<\n"
           "1 more found by a word of a title\n" + listed(1, kMoons)},
      {"a vowel-only word of a name", "io", "",
       "0 matches for key string >>io<<\n1" + kArtistMore + kTitlePrompt +
           listed(1, kIoBand)},
      {"both keys, each through a word", "tchaikovsky", "lake",
       "0 matches for key string >>tchkvsky<<\n1" + kArtistMore + kTitlePrompt +
           "0 matches for key string >>lk<<\n"
           "1 more found by a word of a title\n" + listed(1, kSwan)},
      {"both keys, one album between them", "mozart", "swan",
       "0 matches for key string >>mzrt<<\n1" + kArtistMore + kTitlePrompt +
           "1 matches for key string >>swn<<\n"
           "No matches found for both keys\n"},
  };
  for (const auto &c : cases) {
    bool found = c.shown.find("No matches") == std::string::npos;
    ::Run r = find_album(c.artist, c.title, found);
    std::string expect = c.shown + (found ? kSelectPrompt : "");
    EXPECT_EQ(r.out, expect) << c.label;
    EXPECT_EQ(r.err, "") << c.label;
    EXPECT_EQ(r.status, 0) << c.label;
  }
}

// Find Cuts finds a cut by its artist's name and by a later word of its
// title, and a name of vowels alone by its letters.
TEST_F(WordSearch, CutsAreFoundByTheirArtistAndAnyWord) {
  struct {
    const char *label;
    std::string typed;
    std::string shown;
  } cases[] = {
      {"a cut's artist", "guest star",
       "0 matches for key string >>guststr<<\n"
       "1 more found by a word of a cut's title or by its artist\n" +
           listed(1, kNightRadio) + "\t 1.  4:35 Summer Hill (Guest Star)\n"},
      {"a later word of a cut's artist", "star",
       "0 matches for key string >>str<<\n"
       "1 more found by a word of a cut's title or by its artist\n" +
           listed(1, kNightRadio) + "\t 1.  4:35 Summer Hill (Guest Star)\n"},
      {"a later word of a title", "vivace",
       "0 matches for key string >>vc<<\n"
       "1 more found by a word of a cut's title or by its artist\n" +
           listed(1, kJupiter) + "\t 1. 11:00 Allegro vivace\n"},
      {"a vowel-only cut", "io",
       "0 matches for key string >>io<<\n"
       "1 more found by a word of a cut's title or by its artist\n" +
           listed(1, kMoons) + "\t 1.  3:00 Io\n"},
  };
  for (const auto &c : cases) {
    ::Run r = find_cut(c.typed);
    EXPECT_EQ(r.out, c.shown + kSelectPrompt) << c.label;
    EXPECT_EQ(r.err, "") << c.label;
    EXPECT_EQ(r.status, 0) << c.label;
  }
}

// Indexed before there were word keys (no word key files), a catalogue
// answers as it always did, the empty key of a vowel-only name matching
// everything, and is told once that indexing it again finds more.
TEST_F(WordSearch, CatalogueIndexedBeforeSearchesAsEverAndSaysSoOnce) {
  for (const char *f : {"cat.saw", "cat.stw", "cat.scw"})
    ASSERT_EQ(unlink(dir_.file(f).c_str()), 0) << f;
  ::Run r = run("k\na\ndvorak\nlake\nantonin\n\n\nio\n\n\n\n\nq\nf\nguest\n\nx\ny\n");
  const std::string hint =
      "albums: cat.mst was indexed before word keys: indexing it again "
      "(scripts/reindex cat.mst) finds names by any word and cuts by their "
      "artist\n";
  EXPECT_EQ(r.err, hint);
  EXPECT_EQ(r.status, 0);
  const std::string expect =
      kKeepMenu + kArtistPrompt + "0 matches for key string >>dvrk<<\n" +
      kTitlePrompt + "0 matches for key string >>lk<<\n" +
      "albums: No matches found\n" + kArtistPrompt +
      "1 matches for key string >>ntn<<\n" + kTitlePrompt +
      listed(1, kDvorak) + kSelectPrompt + kArtistPrompt +
      "6 matches for key string >><<\n" + kTitlePrompt + listed(1, kIoBand) +
      listed(2, kMoons) + listed(3, kDvorak) + listed(4, kSwan) +
      listed(5, kNightRadio) + listed(6, kJupiter) + kSelectPrompt +
      kArtistPrompt +
      kTitlePrompt + kKeepMenu + kMainMenu + kCutPrompt +
      "0 matches for key string >>gust<<\nalbums: No matches found\n" +
      kCutPrompt + kMainMenu;
  size_t at = r.out.find(kKeepMenu);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(at, expect.size()), expect);

  // Made again, the word keys are there and the hint is not.
  ::Run again = index_catalogue(dir_, "cat.mst");
  ASSERT_EQ(again.status, 0) << again.err;
  r = find_album("dvorak", "");
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find(listed(1, kDvorak)), std::string::npos) << r.out;
}

// More hits than the 20 listed: the count line keeps its 20, and a line
// says how many match in all and how to narrow them; the album search's
// own hits come first, in their order.
TEST(WordSearchMany, MoreThanTwentyAreCountedAndNarrowed) {
  ScratchDir dir;
  std::string data;
  for (int i = 1; i <= 22; i++)
    data += "Harbour Lights|Album " + std::to_string(i) + "|x|2000|H" +
            std::to_string(i) + "\n Harbour Song|3:00\n";
  for (int i = 1; i <= 3; i++)
    data += "Old Harbour|Tune " + std::to_string(i) + "|x|2001|O" +
            std::to_string(i) + "\n Old Harbour Song|3:00\n";
  dir.write("cat.mst", "port.dat|cd\n");
  dir.write("port.dat", data);
  dir.write("albums.hlp", source_file("albums/albums.hlp"));
  ::Run idx = index_catalogue(dir, "cat.mst");
  ASSERT_EQ(idx.status, 0) << idx.err;

  std::string twenty;
  for (int i = 1; i <= 20; i++)
    twenty += listed(i, "Harbour Lights|Album " + std::to_string(i) + "|x|2000|H" +
                            std::to_string(i));
  const std::string narrow =
      "25 match; the first 20 are shown: type more of the name to narrow "
      "them\n";
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "k\na\nharbour\n\n\n\n\nq\nx\ny\n", dir.path());
  EXPECT_NE(r.out.find(kArtistPrompt + "20 matches for key string >>hrbur<<\n"
                       "3" + kArtistMore + kTitlePrompt + narrow + twenty +
                       kSelectPrompt),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");

  std::string cuts;
  for (int i = 1; i <= 20; i++)
    cuts += listed(i, "Harbour Lights|Album " + std::to_string(i) + "|x|2000|H" +
                          std::to_string(i)) +
            "\t 1.  3:00 Harbour Song\n";
  r = run_program(ALBUMS_BIN, {"cat.mst"}, "f\nharbour\n\n\nx\ny\n",
                  dir.path());
  EXPECT_NE(r.out.find(kCutPrompt + "20 matches for key string >>hrbur<<\n"
                       "3 more found by a word of a cut's title or by its "
                       "artist\n" + narrow + cuts + kSelectPrompt),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "");

  // Narrowed, the line is gone.
  r = run_program(ALBUMS_BIN, {"cat.mst"}, "k\na\nold harbour\n\n\n\n\nq\nx\ny\n",
                  dir.path());
  EXPECT_EQ(r.out.find(" match; the first "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("3 matches for key string >>ldhrbur<<\n" + kTitlePrompt),
            std::string::npos) << r.out;
}

}  // namespace
