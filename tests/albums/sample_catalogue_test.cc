// The sample catalogue of examples/ end to end: indexed by scripts/reindex
// with the built mkindex, then opened, searched, kept from and listed by
// albums as a user would.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

#include "catalogue.h"
#include "session.h"

namespace {

using namespace fixture;

const char *const kFiles[] = {"music.mst", "cd.dat", "tapes.dat", "vinyl.dat"};

const std::string kOpened =
    "Using mast file music.mst\n"
    "30 Albums in database\n"
    "3 Data Files in database\n";

class SampleCatalogue : public testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : kFiles)
      dir_.write(name, source_file(std::string("examples/") + name));
    reindex_ = index_catalogue(dir_, "music.mst");
    ASSERT_EQ(reindex_.status, 0) << reindex_.err;
  }

  ::Run albums(const std::string &input) {
    return run_program(ALBUMS_BIN, {"music.mst"}, input, dir_.path());
  }

  ScratchDir dir_;
  ::Run reindex_{};
};

// The title of Mossgrove's album in cd.dat is Greek only: its key is
// Greek, cut to the 12 bytes of its first six letters, and sorts after
// every ASCII key; the header is the trailer.  Typed with or without its
// accents and capitals, the title finds the album.
TEST_F(SampleCatalogue, TheGreekTitleHasAGreekKeyAndIsFound) {
  EXPECT_EQ(reindex_.out,
            "Processing master file music.mst\n"
            "\tProcessing data file cd.dat ... 12 entries found\n"
            "\tProcessing data file tapes.dat ... 9 entries found\n"
            "\tProcessing data file vinyl.dat ... 9 entries found\n");
  EXPECT_EQ(reindex_.err,
            "mkindex: Running w/ 1 arguments ...\n"
            "mkindex: Processing complete, 3 files and 30 albums found.\n");
  std::string cd = dir_.read("cd.dat");
  long mossgrove = static_cast<long>(cd.find("\nMossgrove|") + 1);
  std::string sti = dir_.read("music.sti");
  EXPECT_EQ(sti.substr(0, header(30).size()), header(30));
  // νυχτερ
  std::string greek = "\xce\xbd\xcf\x85\xcf\x87\xcf\x84\xce\xb5\xcf\x81|000|011|" +
                      std::to_string(mossgrove) + "\n";
  ASSERT_GE(sti.size(), greek.size());
  EXPECT_EQ(sti.substr(sti.size() - greek.size()), greek);

  const std::string album =
      "   1 - Mossgrove|\xce\x9d\xcf\x85\xcf\x87\xcf\x84\xce\xb5\xcf\x81\xce\xb9"
      "\xce\xbd\xcf\x8c \xce\xa4\xcf\x81\xce\xad\xce\xbd\xce\xbf|Kite Hill|2002|"
      "KH-330\n";
  // ΝΥΧΤΕΡΙΝΟ, then νυχτερινό τρένο
  ::Run r = albums(
      "k\na\n\n\xce\x9d\xce\xa5\xce\xa7\xce\xa4\xce\x95\xce\xa1\xce\x99\xce\x9d"
      "\xce\x9f\n\n"
      "\n\xce\xbd\xcf\x85\xcf\x87\xcf\x84\xce\xb5\xcf\x81\xce\xb9\xce\xbd\xcf\x8c "
      "\xcf\x84\xcf\x81\xce\xad\xce\xbd\xce\xbf\n\n\n\nq\nx\ny\n");
  EXPECT_EQ(r.out,
            kOpened + kMainMenu + kKeepMenu + kArtistPrompt + kTitlePrompt +
                "1 matches for key string >>\xce\xbd\xcf\x85\xcf\x87\xcf\x84"
                "\xce\xb5\xcf\x81\xce\xb9\xce\xbd\xce\xbf<<\n" +
                album + kSelectPrompt + kArtistPrompt + kTitlePrompt +
                "1 matches for key string >>\xce\xbd\xcf\x85\xcf\x87\xcf\x84"
                "\xce\xb5\xcf\x81\xce\xb9\xce\xbd\xce\xbf\xcf\x84\xcf\x81"
                "\xce\xb5\xce\xbd\xce\xbf<<\n" +
                album + kSelectPrompt + kArtistPrompt + kTitlePrompt +
                kKeepMenu + kMainMenu + kExitQuestion);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// tapes.dat ends every line in CR LF: the positions in the key files count
// both bytes, and albums reads the album and cut lines there without the CR.
TEST_F(SampleCatalogue, AlbumsOfTheCrLfFileAreListedAndKeptWithTheirCuts) {
  std::string tapes = dir_.read("tapes.dat");
  ASSERT_EQ(std::count(tapes.begin(), tapes.end(), '\r'),
            std::count(tapes.begin(), tapes.end(), '\n'));
  long salt_road = static_cast<long>(tapes.find("\r\nDelphine Haverkamp|") + 2);
  long shuttle = static_cast<long>(tapes.find("\r\nMidnight Loom~") + 2);
  EXPECT_NE(dir_.read("music.sar")
                .find(key_line("dlphnhvrkmp", 1, 7, salt_road) +
                      key_line("dlphnhvrkmp", 1, 8, shuttle)),
            std::string::npos);

  ::Run r = albums("k\na\nDelphine Haverkamp\n\n1-2\n\n\nq\nx\ny\n");
  EXPECT_EQ(r.out,
            kOpened + kMainMenu + kKeepMenu + kArtistPrompt +
                "2 matches for key string >>dlphnhvrkmp<<\n"
                "1 more found by a word of an artist's name or by the artist "
                "of a cut\n" + kTitlePrompt +
                "   1 - Delphine Haverkamp|Salt Road Songs|Brightwater|1989|BWC-220\n"
                "   2 - Midnight Loom~Delphine Haverkamp|Shuttle and Weft|"
                "Brightwater|1991|BWC-245\n"
                "   3 - Various Artists|Mixtape for the Night Ferry|"
                "(home recording)|1990|MIX-07\n" +
                kSelectPrompt +
                "Keeping album 1 in position 1\n"
                "\t  1. Salt Road Songs (by Delphine Haverkamp)\n"
                "\t 1.  4:35 Salt Road\n"
                "\t 2.  5:12 The Weaver's Lament\n"
                "\t 3.  3:48 Tidewater Bride\n"
                "\t 4.  4:07 Dune Grass\n"
                "\t 5.  6:21 Lantern on the Jetty\n"
                "\t 6.  3:33 Brine and Barley\n"
                "\t 7.  4:59 Widow's Walk\n"
                "\t 8.  5:44 Homeward, Homeward\n"
                "\t    38:19 Total Time\n"
                "Keeping album 2 in position 2\n"
                "\t  2. Shuttle and Weft (by Midnight Loom~Delphine Haverkamp)\n"
                "\t 1.  5:16 Shuttle and Weft\n"
                "\t 2.  4:02 Warp Thread\n"
                "\t 3.  6:18 Indigo Vat\n"
                "\t 4.  4:47 Loom Room at Midnight\n"
                "\t 5.  3:29 Selvedge\n"
                "\t 6.  7:11 Unravelling\n"
                "\t    31:03 Total Time\n" +
                kArtistPrompt + kTitlePrompt + kKeepMenu + kMainMenu +
                kExitQuestion);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// Juniper Static has albums in all three data files; one kept from each is
// listed by "C" with its cuts and a pause after it.
TEST_F(SampleCatalogue, ListConfigurationShowsAlbumsKeptFromEveryDataFile) {
  const std::string glasshouse =
      "\t  1. Glasshouse Weather (by Juniper Static)\n"
      "\t 1.  4:12 Barometer Falling\n"
      "\t 2.  5:03 Glasshouse Weather\n"
      "\t 3.  3:41 Tin Roof Telegram\n"
      "\t 4.  4:27 Every Window Open\n"
      "\t 5.  6:18 Static on the Ferry Line\n"
      "\t 6.  3:09 Hail in July\n"
      "\t 7.  4:55 Lighthouse Keeper's Radio\n"
      "\t 8.  7:22 Slow Thaw\n"
      "\t    39:07 Total Time\n";
  const std::string four_track =
      "\t  2. Four-Track Winter (by Juniper Static)\n"
      "\t 1.  3:48 Four-Track Winter\n"
      "\t 2.  2:57 Radiator Hum\n"
      "\t 3.  4:14 Frost on the Microphone\n"
      "\t 4.  3:36 Barometer (Demo)\n"
      "\t 5.  5:02 Cassette Snow\n"
      "\t 6.  4:29 Attic Transmission\n"
      "\t    24:06 Total Time\n";
  const std::string driftwood =
      "\t  3. Driftwood Antenna (by Juniper Static)\n"
      "\t 1.  4:33 Driftwood Antenna\n"
      "\t 2.  3:51 Shortwave Shoreline\n"
      "\t 3.  5:19 Beacon\n"
      "\t 4.  3:27 Kite String Static\n"
      "\t 5.  4:44 Tidepool Receiver\n"
      "\t 6.  6:08 Shipping Forecast Lullaby\n"
      "\t    28:02 Total Time\n";

  ::Run r = albums("k\na\nJuniper Static\n\n1,5-6\n\n\nq\nc\n\n\n\nx\ny\n");
  EXPECT_EQ(r.out,
            kOpened + kMainMenu + kKeepMenu + kArtistPrompt +
                "6 matches for key string >>junprstc<<\n"
                "2 more found by a word of an artist's name or by the artist "
                "of a cut\n" + kTitlePrompt +
                "   1 - Juniper Static|Glasshouse Weather|Northlight|1994|NL-2207\n"
                "   2 - Juniper Static|Paper Satellites|Northlight|1997|NL-2291\n"
                "   3 - Juniper Static|Low Tide Radio|Halyard|2001|HAL-118\n"
                "   4 - Juniper Static~Nora Vantreese|Two Rooms, One Lamp|"
                "Halyard|2003|HAL-140\n"
                "   5 - Juniper Static|Four-Track Winter|(self-released)|1991|"
                "JS-C01\n"
                "   6 - Juniper Static|Driftwood Antenna|Northlight|1993|"
                "NL-LP-09\n"
                "   7 - Various Artists|Harbour Nights: A Lowtide Sampler|"
                "Lowtide|1996|LT-0042\n"
                "   8 - Various Artists|Mixtape for the Night Ferry|"
                "(home recording)|1990|MIX-07\n" +
                kSelectPrompt + "Keeping album 1 in position 1\n" + glasshouse +
                "Keeping album 5 in position 2\n" + four_track +
                "Keeping album 6 in position 3\n" + driftwood + kArtistPrompt +
                kTitlePrompt + kKeepMenu + kMainMenu +
                "\n\nMaster file is music.mst\n"
                "\tdatabase has 3 files containing 30 albums\n"
                "\tCurrent tape is 90 minutes (45 per side)\n"
                "albums: 3 albums kept so far:\n"
                "3 Albums selected from database.\n" +
                glasshouse + kPause + four_track + kPause + driftwood + kPause +
                kMainMenu + kExitQuestion);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// The cut search of the README: Hail in July is on an album of cd.dat and
// on the mixtape of tapes.dat (CR LF line ends); the mixtape is kept.  A
// part of a title finds Salt Road on two albums.
TEST_F(SampleCatalogue, CutSearchFindsASongOnTwoAlbums) {
  ::Run r = albums("f\nhail in july\n2\nsalt\n\n\nx\ny\n");
  const std::string prompt = "Enter Cut (ENTER to return): ";
  EXPECT_EQ(r.out,
            kOpened + kMainMenu + prompt +
                "2 matches for key string >>hlnjuly<<\n"
                "   1 - Juniper Static|Glasshouse Weather|Northlight|1994|NL-2207\n"
                "\t 6.  3:09 Hail in July\n"
                "   2 - Various Artists|Mixtape for the Night Ferry|"
                "(home recording)|1990|MIX-07\n"
                "\t 3.  3:09 Hail in July (Juniper Static)\n" +
                kSelectPrompt + "Keeping album 2 in position 1\n"
                "\t  1. Mixtape for the Night Ferry (by Various Artists)\n"
                "\t 1.  3:58 Slow Pilot (Kestrel Avenue)\n"
                "\t 2.  3:41 Porchlight Almanac (Orrin Tabb)\n"
                "\t 3.  3:09 Hail in July (Juniper Static)\n"
                "\t 4.  2:36 Button Jar (Blue Thimble)\n"
                "\t 5.  4:22 Kindling (The Hollow Larches)\n"
                "\t 6.  4:35 Salt Road (Delphine Haverkamp)\n"
                "\t 7.  5:16 Shuttle and Weft (Midnight Loom)\n"
                "\t 8.  3:38 Neon Heron (Kestrel Avenue)\n"
                "\t    31:15 Total Time\n" +
                prompt + "3 matches for key string >>slt<<\n"
                "   1 - Juniper Static|Low Tide Radio|Halyard|2001|HAL-118\n"
                "\t 3.  4:58 Salt on the Dial\n"
                "   2 - Various Artists|Mixtape for the Night Ferry|"
                "(home recording)|1990|MIX-07\n"
                "\t 6.  4:35 Salt Road (Delphine Haverkamp)\n"
                "   3 - Delphine Haverkamp|Salt Road Songs|Brightwater|1989|"
                "BWC-220\n"
                "\t 1.  4:35 Salt Road\n" +
                kSelectPrompt + prompt + kMainMenu + kExitQuestion);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// B counts both sides as they are recorded, leader and gaps included, and
// balances only sides that together last at most twice what a side holds
// (546:07): cuts of Juniper Static's album stretched with E to two sides
// of 546:07 of cuts, then of 544:10.
TEST_F(SampleCatalogue, BalanceLimitCountsSidesAsTheyAreRecorded) {
  ::Run r = albums(
      "k\na\njuniper\n\n1\n\n\n"
      "t\na\n1-2\n\n\n\ne\n1\n\n300:00\n\n2\n\n246:07\n\n\n"
      "n\n2\na\n3-4\n\n\n\ne\n1\n\n300:00\n\n2\n\n246:07\n\n\n"
      // Default gap 2 and leader 4: 2 × (546:07 + 00:02 + 00:04).
      "b\nn\n\n"
      // Gap 0: 2 × (546:07 + 00:04), still past 1092:14.
      "b\nn\n0\n"
      "e\n2\n\n244:10\n\n\nn\n1\ne\n2\n\n244:10\n\n\n"
      // Gap 60 and leader 0: 2 × (544:10 + 01:00) fits.
      "g\n60\n0\nb\nn\n\nn\nx\ny\n");
  EXPECT_EQ(r.err,
            "Sides 1 and 2 last 1092:26 together: too long to balance.\n"
            "Sides 1 and 2 last 1092:22 together: too long to balance.\n");
  EXPECT_EQ(r.status, 0);
  const std::string balanced =
      "Enter Option: Keep the order of the cuts (y or n): Seconds between "
      "cuts (ENTER for 60): \n"
      "Side 1 of tape has 2 cuts for 544:10 so far. *** over by 499:10\n"
      "  1.  1  1 300:00 Barometer Falling\n"
      "  2.  1  2 244:10 Glasshouse Weather\n"
      "\n"
      "Side 2 of tape has 2 cuts for 544:10 so far. *** over by 499:10\n"
      "  1.  1  3 300:00 Tin Roof Telegram\n"
      "  2.  1  4 244:10 Every Window Open\n"
      "Sides 1 and 2 last 545:10 and 545:10 with leader and gaps.\n"
      "Use this layout? (y or n): ";
  EXPECT_NE(r.out.find(balanced), std::string::npos) << r.out;
  // Only the last B proposes a layout.
  size_t first = r.out.find("Use this layout?");
  EXPECT_EQ(r.out.find("Use this layout?", first + 1), std::string::npos);
}

}  // namespace
