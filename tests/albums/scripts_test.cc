// Searches in every script: a catalogue of Greek, Japanese, full-width,
// mathematical, Czech and Latin-1 texts, indexed by the reindex script
// with the built mkindex, searched by artist, by title and by cut as a
// user types them.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

const std::string kCutPrompt = "Enter Cut (ENTER to return): ";

// The album lines of world.dat, in file order, and their cuts.
const char *const kAlbums[][2] = {
    {"ΑΙΓΑΙΙΣ|Αιγαίο Πέλαγος|Kite|1999|K1", " Θάλασσα|4:00\n"},
    {"キルケ|Kino トランス|Kite|2001|K2", " 夜の島|3:30\n キルケの歌|2:10\n"},
    {"ＤＲＥＡＭＲＯＡＤ|ＤＲＥＡＭＲＯＡＤ|Kite|2003|K3",
     " Ｎｉｇｈｔ Ｄｒｉｖｅ|5:00\n"},
    {"Psalter Choir|𝔓𝔰𝔞𝔩𝔪𝔰|Kite|1990|K4", " 𝔐𝔬𝔯𝔫𝔦𝔫𝔤|2:00\n"},
    {"Dvořák|Symfonie č. 9|Supraphon|1960|S1",
     " Largo|12:00\n Scherzo: Molto vivace|8:00\n"},
};

// latin.dat is Latin-1: Ørsted Quartet, Straßenmusik, Ständchen.
const std::string kLatinAlbum = "\xd8rsted Quartet|Stra\xdf" "enmusik|Oslo|1970|O1";
const std::string kLatinCut = " St\xe4ndchen|3:00\n";

class Scripts : public testing::Test {
 protected:
  void SetUp() override {
    std::string world;
    for (const auto &a : kAlbums) {
      at_.push_back(static_cast<long>(world.size()));
      world += std::string(a[0]) + "\n" + a[1];
    }
    dir_.write("cat.mst", "world.dat|cd\nlatin.dat|cd\n");
    dir_.write("world.dat", world);
    dir_.write("latin.dat", kLatinAlbum + "\n" + kLatinCut);
    ::Run r = index_catalogue(dir_, "cat.mst");
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // The keep menu's "A" with artist and title typed (either may be
  // empty), the hits left unkept; out from the artist prompt to the
  // selection prompt.
  // found tells whether hits are listed, so that an ENTER answers the
  // selection.
  ::Run find_album(const std::string &artist, const std::string &title,
                   bool found = true) {
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                          "k\na\n" + artist + "\n" + title + "\n" +
                              (found ? "\n" : "") + "\n\nq\nx\ny\n",
                          dir_.path());
    return cut_between(r, kKeepMenu + kArtistPrompt,
                       kArtistPrompt + kTitlePrompt + kKeepMenu);
  }

  // The main menu's "F" with the cut title typed, the hits left unkept.
  ::Run find_cut(const std::string &cut) {
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "f\n" + cut + "\n\n\nx\ny\n",
                          dir_.path());
    return cut_between(r, kMainMenu + kCutPrompt, kCutPrompt + kMainMenu);
  }

  static ::Run cut_between(::Run r, const std::string &from,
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
  std::vector<long> at_;
};

std::string hit(int n, const std::string &album) {
  return "   " + std::to_string(n) + " - " + album + "\n";
}

TEST_F(Scripts, AlbumsAreFoundByArtistAndTitleAsTyped) {
  struct {
    const char *artist, *title;
    std::string shown;
  } cases[] = {
      // Greek vowels are kept; capitals and accents fold.
      {"αιγαιισ", "",
       "1 matches for key string >>αιγαισ<<\n" + kTitlePrompt + hit(1, kAlbums[0][0])},
      {"", "ΑΙΓΑΊΟ",
       kTitlePrompt + "1 matches for key string >>αιγαιο<<\n" + hit(1, kAlbums[0][0])},
      // A beginning of the key finds it, as in ASCII.
      {"キル", "",
       "1 matches for key string >>キル<<\n" + kTitlePrompt + hit(1, kAlbums[1][0])},
      // The stored title key is knトラン and a blank: ス would not fit
      // whole in 12 bytes.  A typed key is compared on as many whole
      // characters.
      {"", "KINO・トランス",
       kTitlePrompt + "1 matches for key string >>knトランス<<\n" +
           hit(1, kAlbums[1][0])},
      // Full-width and mathematical letters are found by plain ones.
      {"dreamroad", "DREAM ROAD",
       "1 matches for key string >>drmrd<<\n" + kTitlePrompt +
           "1 matches for key string >>drmrd<<\n" + hit(1, kAlbums[2][0])},
      {"", "psalms",
       kTitlePrompt + "1 matches for key string >>pslms<<\n" + hit(1, kAlbums[3][0])},
      {"", "𝕻𝖘𝖆𝖑𝖒𝖘",
       kTitlePrompt + "1 matches for key string >>pslms<<\n" + hit(1, kAlbums[3][0])},
      // Czech without its accents, and with them.
      {"dvorak", "symfonie c. 9",
       "1 matches for key string >>dvrk<<\n" + kTitlePrompt +
           "1 matches for key string >>symfnc9<<\n" + hit(1, kAlbums[4][0])},
      {"DVOŘÁK", "",
       "1 matches for key string >>dvrk<<\n" + kTitlePrompt + hit(1, kAlbums[4][0])},
      // A Latin-1 data file is found by UTF-8 typing, and shown as it is.
      {"orsted", "strassenmusik",
       "1 matches for key string >>rstd<<\n" + kTitlePrompt +
           "1 matches for key string >>strsnmusk<<\n" + hit(1, kLatinAlbum)},
  };
  for (const auto &c : cases) {
    ::Run r = find_album(c.artist, c.title);
    std::string label = std::string(c.artist) + "|" + c.title;
    EXPECT_EQ(r.out, c.shown + kSelectPrompt) << label;
    EXPECT_EQ(r.err, "") << label;
    EXPECT_EQ(r.status, 0) << label;
  }
}

TEST_F(Scripts, CutsAreFoundByTheirTitlesAsTyped) {
  struct {
    const char *typed;
    std::string shown;
  } cases[] = {
      {"θαλασσα", "1 matches for key string >>θαλασα<<\n" + hit(1, kAlbums[0][0]) +
                      "\t 1.  4:00 Θάλασσα\n"},
      {"キルケ", "1 matches for key string >>キルケ<<\n" + hit(1, kAlbums[1][0]) +
                    "\t 2.  2:10 キルケの歌\n"},
      {"night drive", "1 matches for key string >>nghtdrv<<\n" + hit(1, kAlbums[2][0]) +
                          "\t 1.  5:00 Ｎｉｇｈｔ Ｄｒｉｖｅ\n"},
      {"MORNING", "1 matches for key string >>mrng<<\n" + hit(1, kAlbums[3][0]) +
                      "\t 1.  2:00 𝔐𝔬𝔯𝔫𝔦𝔫𝔤\n"},
      {"scherzo", "1 matches for key string >>schrz<<\n" + hit(1, kAlbums[4][0]) +
                      "\t 2.  8:00 Scherzo: Molto vivace\n"},
      {"Ständchen", "1 matches for key string >>stndchn<<\n" + hit(1, kLatinAlbum) +
                        "\t 1.  3:00 " + kLatinCut.substr(1, kLatinCut.find('|') - 1) +
                        "\n"},
  };
  for (const auto &c : cases) {
    ::Run r = find_cut(c.typed);
    EXPECT_EQ(r.out, c.shown + kSelectPrompt) << c.typed;
    EXPECT_EQ(r.err, "") << c.typed;
    EXPECT_EQ(r.status, 0) << c.typed;
  }
}

// Blanks and punctuation alone, in any script, give the empty key, which
// matches every entry; vowels are searched as their letters, folded as
// keys are (none of these titles has them); a letter of another script
// has a key of its own.
TEST_F(Scripts, OnlyVowelsAndPunctuationGiveTheEmptyKey) {
  ::Run r = find_album("", "« — »");
  std::string all = kTitlePrompt + "6 matches for key string >><<\n";
  EXPECT_EQ(r.out.substr(0, all.size()), all);
  EXPECT_EQ(r.status, 0);
  r = find_album("", "« Æ — é »", false);
  EXPECT_EQ(r.out, kTitlePrompt + "0 matches for key string >>ae<<\n" +
                       "albums: No matches found\n");
  r = find_album("", "Ω", false);
  EXPECT_EQ(r.out, kTitlePrompt + "0 matches for key string >>ω<<\n" +
                       "albums: No matches found\n");
}

}  // namespace
