// open_mast and the pool of open data files, called directly: which data
// files are open after opening a catalogue and after each open_dat.
#include "open_mast.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "catalogue.h"
#include "define.h"
#include "session.h"

namespace {

// Fixture that resets the program's global state around each test. SetUp runs init and names the
// program. TearDown closes the catalogue and then runs init again, so the next test does not start
// with files left open by this one.
class Pool : public testing::Test {
 protected:
  void SetUp() override {
    init();
    // The refused-name cases expect stderr lines prefixed "albums: ", which matches this value.
    Prog = "albums";
  }
  void TearDown() override {
    close_catalogue();
    init();
  }

  // Opens a catalogue of nfiles data files; returns what it printed.
  std::string open(int nfiles) {
    fixture::write_catalogue(dir_, nfiles);
    // Capturing stdout lets each test compare the album, data-file and pool-size lines that
    // open_mast prints.
    testing::internal::CaptureStdout();
    open_mast(dir_.file("cat.mst").c_str());
    return testing::internal::GetCapturedStdout();
  }

  // The numbers of the data files that are open, in rising order.
  std::vector<int> open_files() {
    std::vector<int> list;
    for (int i = 0; i < MAXDATA; i++) {
      // Checks in each of the MAXDATA slots that an entry has a null df_fp exactly when its
      // df_time is zero. The loop therefore also checks the pool's bookkeeping, not just which
      // files are open.
      EXPECT_EQ(datafile[i].df_fp == nullptr, datafile[i].df_time == 0)
          << "file " << i;
      if (datafile[i].df_fp != nullptr)
        list.push_back(i);
    }
    return list;
  }

  // Holds the catalogue and data files that fixture::write_catalogue writes. file() gives the path
  // of a name inside this directory.
  ScratchDir dir_;
};

TEST_F(Pool, SmallCatalogueOpensEveryFileAndShrinksThePool) {
  EXPECT_EQ(open(3), "3 Albums in database\n3 Data Files in database\n");
  EXPECT_EQ(open_files(), (std::vector<int>{0, 1, 2}));
  // With 3 data files the pool holds all 3. The 5- and 8-file tests below show it stops at 5.
  EXPECT_EQ(max_open, 3);
  EXPECT_EQ(tot_dat, 3);
  EXPECT_EQ(tot_albums, 3);
  EXPECT_NE(art_file, nullptr);
  EXPECT_NE(tit_file, nullptr);
  EXPECT_EQ(std::string(datafile[2].df_fname), dir_.file("d2.dat"));
}

TEST_F(Pool, FiveFilesAreAllOpenAtOneTime) {
  EXPECT_EQ(open(5), "5 Albums in database\n5 Data Files in database\n"
                     "5 data files open at one time.\n");
  EXPECT_EQ(open_files(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(max_open, 5);
}

TEST_F(Pool, LeastRecentlyUsedFileIsClosedFirst) {
  EXPECT_EQ(open(8), "8 Albums in database\n8 Data Files in database\n"
                     "5 data files open at one time.\n");
  EXPECT_EQ(open_files(), (std::vector<int>{0, 1, 2, 3, 4}));
  open_dat(6);
  // File 0 was opened first, so it is the one closed to make room for 6. The next open, of 7, then
  // closes file 1.
  EXPECT_EQ(open_files(), (std::vector<int>{1, 2, 3, 4, 6}));
  open_dat(7);
  EXPECT_EQ(open_files(), (std::vector<int>{2, 3, 4, 6, 7}));
  open_dat(2);  // open already: nothing closes
  EXPECT_EQ(open_files(), (std::vector<int>{2, 3, 4, 6, 7}));
}

TEST_F(Pool, UsingAnOpenFileMakesItTheNewest) {
  open(8);
  // The catalogue was opened a while ago.
  for (int i = 0; i < 5; i++)
    datafile[i].df_time -= 100;
  // Trace of the least-recently-used order: 6 and 7 push out 0 and 1. Reusing 2 refreshes its
  // time, so opening 0 closes 3, now the oldest. Opening 1 then closes 4.
  open_dat(6);
  open_dat(7);
  EXPECT_EQ(open_files(), (std::vector<int>{2, 3, 4, 6, 7}));
  open_dat(2);
  open_dat(0);
  EXPECT_EQ(open_files(), (std::vector<int>{0, 2, 4, 6, 7}));
  open_dat(1);
  EXPECT_EQ(open_files(), (std::vector<int>{0, 1, 2, 6, 7}));
}

TEST_F(Pool, OpenDataFileCanBeReadAtAnAlbumPosition) {
  open(8);
  open_dat(7);
  char buf[LINELEN];
  // Rewinding and reading the first line shows that entry 7 holds d7.dat's contents.
  ASSERT_EQ(fseek(datafile[7].df_fp, 0, SEEK_SET), 0);
  ASSERT_NE(fgets(buf, sizeof buf, datafile[7].df_fp), nullptr);
  EXPECT_STREQ(buf, "Artist 7|Title 7|cd|1990|x\n");
}

TEST_F(Pool, KeyFilesStandAfterTheirHeaders) {
  open(2);
  char buf[LINELEN];
  // The first read after opening already returns a key line, so the header has been skipped.
  ASSERT_NE(fgets(buf, sizeof buf, art_file), nullptr);
  EXPECT_STREQ(buf, fixture::key_line("rtst0", 0, 1, 0).c_str());
  ASSERT_NE(fgets(buf, sizeof buf, tit_file), nullptr);
  EXPECT_STREQ(buf, fixture::key_line("tl0", 0, 1, 0).c_str());
}

TEST_F(Pool, CloseCatalogueClosesEverything) {
  open(8);
  open_dat(6);
  close_catalogue();
  // No slot keeps a stream after the close, and each entry's time must be zero too, because
  // open_files checks both.
  EXPECT_EQ(open_files(), std::vector<int>{});
  EXPECT_EQ(art_file, nullptr);
  EXPECT_EQ(tit_file, nullptr);
  // The names stay for the next opening.
  EXPECT_EQ(std::string(datafile[6].df_fname), dir_.file("d6.dat"));
}

// Opens the same catalogue a second time after close_catalogue, with no init between. This time
// the pool-size line is printed.
TEST_F(Pool, ReopeningWithoutResetReplacesTheNames) {
  open(2);
  close_catalogue();
  testing::internal::CaptureStdout();
  open_mast(dir_.file("cat.mst").c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "2 Albums in database\n2 Data Files in database\n"
            "2 data files open at one time.\n");
  EXPECT_EQ(open_files(), (std::vector<int>{0, 1}));
}

TEST_F(Pool, RefusedNameLeavesTheStateAsItWas) {
  open(3);
  close_catalogue();
  // A name without .mst and a missing file. In both cases nothing reaches stdout, tot_dat keeps
  // the 3 from the earlier opening, and no key or data file opens.
  struct {
    std::string name, err;
  } cases[] = {
      {"cat", "albums: Master file must end in .mst\n"},
      {dir_.file("none.mst"), "Can't open master file " + dir_.file("none.mst") +
                                  "\nalbums: No such file or directory\n"},
  };
  for (auto &c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    open_mast(c.name.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(tot_dat, 3);
    EXPECT_EQ(art_file, nullptr);
    EXPECT_EQ(open_files(), std::vector<int>{});
  }
}

using PoolDeath = Pool;

TEST_F(PoolDeath, FileNumberOutsideTheCatalogueEndsWithStatusTwo) {
  open(3);
  // The check covers both ends: 3 is one past the last file, and -1 is below the first.
  EXPECT_EXIT(open_dat(3), testing::ExitedWithCode(2),
              "^Can't open data file number 3: the catalogue has 3 data "
              "files.\n$");
  EXPECT_EXIT(open_dat(-1), testing::ExitedWithCode(2),
              "^Can't open data file number -1: the catalogue has 3 data "
              "files.\n$");
}

TEST_F(PoolDeath, VanishedDataFileEndsWithStatusTwo) {
  open(8);
  // Removing d6.dat after the catalogue names it makes the open in open_dat fail, and the program
  // exits with status 2.
  dir_.write("d6.dat", "");
  ASSERT_EQ(remove(dir_.file("d6.dat").c_str()), 0);
  std::string path = dir_.file("d6.dat");
  EXPECT_EXIT(open_dat(6), testing::ExitedWithCode(2),
              "^open_dat: No such file or directory\nCan't open data file " +
                  path + ".\n$");
}

TEST_F(PoolDeath, EmptyPoolEndsWithStatusTwo) {
  open(3);
  close_catalogue();
  // With every file closed there is nothing for age_dat to close, so it exits with status 2.
  EXPECT_EXIT(age_dat(), testing::ExitedWithCode(2),
              "^age_dat: No data files to close!\n$");
}

}  // namespace
