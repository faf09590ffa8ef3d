// The tape planner on the sample catalogue of examples/, as a user meets
// it: F counts as on a side only the entries that hold a kept cut, a
// mistyped output name loses no work, the loader takes only the numbers a
// session makes, and wrong answers at F and E are told why.
#include <gtest/gtest.h>
#include <string>

#include "session.h"

namespace {

const char *const kFiles[] = {"music.mst", "cd.dat", "tapes.dat", "vinyl.dat"};

// Kept from the sample: "Glasshouse Weather" (Juniper Static, 8 cuts, the
// first "Barometer Falling" 4:12) and "Northbound Signals" (Kestrel
// Avenue, 8 cuts, 33:59 together).
const char kKeepJuniper[] = "k\na\njuniper\n\n1\n\n\n";
const char kKeepKestrel[] = "k\na\nkestrel\n\n1\n\n\n";
const char kFirstCutOnSide1[] = "t\na\n1\n\n\n";

class PlannerSession : public testing::Test {
 protected:
  void SetUp() override {
    for (const char *name : kFiles)
      dir_.write(name, source_file(std::string("examples/") + name));
    ::Run r = index_catalogue(dir_, "music.mst");
    ASSERT_EQ(r.status, 0) << r.err;
  }

  ::Run albums(const std::string &input) {
    return run_program(ALBUMS_BIN, {"music.mst"}, input, dir_.path());
  }

  ScratchDir dir_;
};

const std::string kNorthbound =
    "  2.  1  1 04:05 Northbound Signals\n"
    "  3.  1  2 03:32 Streetcar Static\n"
    "  4.  1  3 04:18 Pay Phone at the Depot\n"
    "  5.  1  4 03:47 Concrete Swallows\n"
    "  6.  1  5 04:44 Avenue of Kites\n"
    "  7.  1  6 03:59 Blue Hour Shuttle\n"
    "  8.  1  7 05:08 Crosstown Semaphore\n"
    "  9.  1  8 04:26 Last Call for Tram 9\n"
    "Add these cuts? (y or n): ";

// Side 1 keeps cut 1 of Glasshouse Weather while the keep list is cleared
// (Z), the catalogue opened again (M) or a load fails half-way; the new
// album 1's cut 1 is another cut and must be offered with the rest.
TEST_F(PlannerSession, FillOffersAKeptCutThatAStaleEntryOnlyNumbers) {
  // The save file of side 1 with Glasshouse Weather's first cut, its
  // second side line spoilt so that the load stops after side 1.
  ::Run saved = albums(std::string(kKeepJuniper) + kFirstCutOnSide1 +
                       "q\ns\nstale\nx\ny\n");
  ASSERT_EQ(saved.status, 0) << saved.err;
  std::string stale = dir_.read("stale.dmp");
  size_t side2 = stale.find("\n||0|0\n");
  ASSERT_NE(side2, std::string::npos) << stale;
  dir_.write("stale.dmp", stale.replace(side2, 7, "\nspoilt\n"));

  struct {
    const char *road;
    std::string answers;
  } cases[] = {
      {"Z", std::string(kKeepJuniper) + kFirstCutOnSide1 + "k\nz\ny\n" +
                kKeepKestrel},
      {"M", std::string(kKeepJuniper) + kFirstCutOnSide1 + "q\nm\n" +
                kKeepKestrel},
      {"failed load", std::string("l\nstale\n") + kKeepKestrel},
  };
  for (auto &c : cases) {
    ::Run r = albums(c.answers + "t\nf\n\n0\nn\nq\nx\ny\n");
    EXPECT_NE(r.out.find("Proposed for side 1: 8 cuts for 33:59, leaving "),
              std::string::npos)
        << c.road << "\n" << r.out;
    EXPECT_NE(r.out.find(kNorthbound), std::string::npos) << c.road;
    EXPECT_EQ(r.status, 0) << c.road;
  }
}

// A name the system cannot open, at W or at S, is reported and the menu
// comes back: the plan is still there to save under a good name.
TEST_F(PlannerSession, UnopenableOutputNameGoesBackToTheMenu) {
  const std::string too_long(300, 'n');
  struct {
    const char *name;
    std::string reported;
  } cases[] = {
      {"nosuch/x", "No such file or directory"},
      {too_long.c_str(), "File name too long"},
  };
  const std::string formats =
      "\nEnter Output Format, or press ENTER for list (c,l,a,q,?): ";
  for (auto &c : cases) {
    ::Run r = albums(std::string(kKeepJuniper) + kFirstCutOnSide1 + "w\n" +
                     c.name + "\nc\na\nq\nq\ns\n" + c.name + "\ns\nkept\nx\ny\n");
    std::string unable = std::string("albums: Unable to open output file ") +
                         c.name;
    std::string why = "\nalbums: " + c.reported + "\n";
    EXPECT_EQ(r.err, unable + ".cut" + why + unable + ".alb" + why + unable +
                         ".dmp" + why)
        << c.name;
    EXPECT_NE(r.out.find(formats + formats + formats), std::string::npos)
        << c.name;
    EXPECT_EQ(r.status, 0) << c.name;
    std::string kept = dir_.read("kept.dmp");
    EXPECT_NE(kept.find("Glasshouse Weather|Juniper Static|0|8\n"),
              std::string::npos)
        << kept;
    EXPECT_NE(kept.find("\t0|0|252|Barometer Falling|\n"), std::string::npos)
        << kept;
  }
}

// The label asks its questions before it opens its file: a name it cannot
// open loses those answers, not the session.
TEST_F(PlannerSession, UnopenableLabelNameGoesBackToTheMenu) {
  ::Run r = albums(std::string(kKeepJuniper) + kFirstCutOnSide1 +
                   "w\nnosuch/x\nl\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
                   "q\nq\nx\ny\n");
  EXPECT_EQ(r.err, "albums: Unable to open output file nosuch/x.cas\n"
                   "albums: No such file or directory\n");
  EXPECT_EQ(r.status, 0);
}

// A tape cut line is loaded only with numbers a session can make; any
// other is a bad line and the kept albums are cleared.
TEST_F(PlannerSession, LoadRefusesTapeCutNumbersNoSessionMakes) {
  ::Run saved = albums(std::string(kKeepJuniper) + kFirstCutOnSide1 +
                       "q\ns\ngood\nx\ny\n");
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string good = dir_.read("good.dmp");
  const std::string line = "\t0|0|252|Barometer Falling|\n";
  ASSERT_NE(good.find(line), std::string::npos) << good;
  struct {
    const char *bad;
    const char *said;
  } cases[] = {
      {"\t0|-1|252|Barometer Falling|\n",
       "\nCut number (-1) out of range (0 to 32766) in Tape Cut Line.\n"},
      {"\t0|32767|252|Barometer Falling|\n",
       "\nCut number (32767) out of range (0 to 32766) in Tape Cut Line.\n"},
      {"\t-1|0|252|Barometer Falling|\n",
       "\nAlbum position (-1) out of range (0 to 29) in Tape Cut Line.\n"},
      {"\t30|0|252|Barometer Falling|\n",
       "\nAlbum position (30) out of range (0 to 29) in Tape Cut Line.\n"},
  };
  for (auto &c : cases) {
    std::string text = good;
    dir_.write("bad.dmp", text.replace(text.find(line), line.size(), c.bad));
    ::Run r = albums("l\nbad\nc\n\nx\ny\n");
    EXPECT_NE(r.out.find(std::string(c.said) + "Corrupted Load File.\n"),
              std::string::npos)
        << c.bad << r.out;
    // The kept albums are cleared: the listing shows none.
    EXPECT_NE(r.out.find("No albums kept yet\n"), std::string::npos)
        << c.bad;
  }
}

// What sessions make loads back: a side naming an album after the keep
// list was cleared, and the highest cut number typed by hand on an album
// without cuts (Live at the Grange Hall).
TEST_F(PlannerSession, LoadTakesTheNumbersSessionsMake) {
  struct {
    const char *what;
    std::string answers;
    const char *entry;
  } cases[] = {
      {"cleared", std::string(kKeepJuniper) + kFirstCutOnSide1 + "k\nz\ny\n",
       "\t0|0|252|Barometer Falling|\n"},
      {"typed", "k\na\ncopper\n\n2\n\n\nt\na\n32767\nOdd One\nSolo\n3:00\n\n\n",
       "\t0|32766|180|Odd One|Solo\n"},
  };
  for (auto &c : cases) {
    std::string name = c.what;
    ::Run r = albums(c.answers + "q\ns\n" + name + "\nl\n" + name + "\ns\n" +
                     name + "2\nx\ny\n");
    std::string first = dir_.read(name + ".dmp");
    EXPECT_NE(first.find(c.entry), std::string::npos) << c.what << first;
    EXPECT_EQ(dir_.read(name + "2.dmp"), first) << c.what;
    EXPECT_EQ(r.out.find("Corrupted"), std::string::npos) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
  }
}

// F's album range: a reversed range and an answer that is no range are
// told, in the keep menu's words, and nothing is proposed.
TEST_F(PlannerSession, FillTellsAWrongAlbumRange) {
  ::Run r = albums("k\na\njuniper\n\n1-3\n\n\nt\nf\n3-1\nf\nabc\nf\n1,0-2\n"
                   "q\nx\ny\n");
  const std::string which =
      "Fill side 1 from which kept albums (1 to 3, ENTER for all): ";
  for (const char *said : {"Invalid range entered (3 to 1).\n",
                           "Invalid range entered (abc).\n",
                           "Invalid range entered (0 to 2).\n"})
    EXPECT_NE(r.out.find(which + said), std::string::npos) << said << r.out;
  EXPECT_EQ(r.out.find("Seconds between cuts"), std::string::npos) << r.out;
  EXPECT_EQ(r.status, 0);
}

// E says why a time is refused: seconds of 60 or more, or a side that
// would last past 546:07 (with cut 2's 5:03, 546:00 would); with no
// artist its prompt offers none.
TEST_F(PlannerSession, EditSaysWhyATimeIsRefused) {
  ::Run r = albums(std::string(kKeepJuniper) + "t\na\n1-2\n\n\n" +
                   "e\n1\n\n99:99\n546:00\nx\n540:00\n\n\nq\nx\ny\n");
  EXPECT_EQ(r.err,
            "Invalid time (99:99): the seconds must be below 60.  Try again.\n"
            "Invalid time (546:00): the side would last longer than 546:07.  "
            "Try again.\n"
            "Invalid time (x).  Try again.\n");
  EXPECT_NE(r.out.find("Time (ENTER keeps 04:12): Time (ENTER keeps 04:12): "
                       "Time (ENTER keeps 04:12): Time (ENTER keeps 04:12): "
                       "Artist (ENTER for none): "
                       "  1.  1  1 540:00 Barometer Falling\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 0);
}

}  // namespace
