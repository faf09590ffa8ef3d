// scripts/reindex: mkindex and the sort into the .sar, .sti and .scu
// files.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "session.h"

namespace {

// Runs scripts/reindex under /bin/sh with MKINDEX set to the built mkindex.
::Run reindex(const ScratchDir &dir, const std::vector<std::string> &masters) {
  // The "MKINDEX=" prefix is joined to MKINDEX_BIN at compile time, so MKINDEX_BIN must be a
  // string literal; env sets the variable and then runs the script under /bin/sh.
  std::vector<std::string> args = {"MKINDEX=" MKINDEX_BIN, "/bin/sh",
                                   std::string(SOURCE_DIR) + "/scripts/reindex"};
  args.insert(args.end(), masters.begin(), masters.end());
  // The script runs with empty standard input inside the scratch folder, so relative master names
  // such as "cat.mst" are looked up there.
  return run_program("/usr/bin/env", args, "", dir.path());
}

TEST(Reindex, SortedKeyFilesStartWithTheTrailerEvenBeforeAnEmptyKey) {
  ScratchDir dir;
  // The folder and both data file names contain spaces, so the expected output below holds only if
  // each name reaches mkindex as one argument.
  dir.write("my cat/the cat.mst", "a b.dat|cd\nc.dat|cd\n");
  dir.write("my cat/a b.dat",
            "Aaaa|Zed|1|2|3\n"       // artist with an empty key
            "Red~Blue|Abbey|1|2|3\n");
  dir.write("my cat/c.dat", "Kay|Route 66|1|2|3\n");
  ::Run r = reindex(dir, {"my cat/the cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Processing master file my cat/the cat.mst\n"
            "\tProcessing data file a b.dat ... 2 entries found\n"
            "\tProcessing data file c.dat ... 1 entries found\n");
  EXPECT_EQ(r.err,
            "mkindex: Running w/ 1 arguments ...\n"
            "mkindex: Processing complete, 2 files and 3 albums found.\n");
  EXPECT_EQ(dir.read("my cat/the cat.sar"),
            "            |000|003|0\n"
            "            |000|001|0\n"
            "blu         |000|002|15\n"
            "ky          |001|001|0\n"
            "rd          |000|002|15\n");
  // In the .kti file mkindex writes, the trailer is the last line; the sorted copy moves it to the
  // top and orders the rest by bytes: by, rut6, zd.
  EXPECT_EQ(dir.read("my cat/the cat.sti"),
            "            |000|003|0\n"
            "by          |000|002|15\n"
            "rut6        |001|001|0\n"
            "zd          |000|001|0\n");
  // The unsorted files stay as mkindex wrote them.
  EXPECT_EQ(dir.read("my cat/the cat.kti"),
            "zd          |000|001|0\n"
            "by          |000|002|15\n"
            "rut6        |001|001|0\n"
            "            |000|003|0\n");
  // No cuts: an empty sorted cut key file, not a failure.
  EXPECT_EQ(dir.read("my cat/the cat.scu"), "");
}

TEST(Reindex, CutKeysAreSortedWholeInByteOrder) {
  ScratchDir dir;
  dir.write("cat.mst", "a.dat|cd\nb.dat|cd\n");
  dir.write("a.dat",
            "Red|One|1|2|3\n  Zebra|1:00\n  Slow Pilot|2:00\n  99 Red|3:00\n"
            "Blue|Two|1|2|3\n  Slow Pilot|2:00\n");
  dir.write("b.dat", "Kay|Three|1|2|3\n  Slow|1:00\n  Slow Pilot\n");
  ::Run r = reindex(dir, {"cat.mst"});
  EXPECT_EQ(r.status, 0);
  // Whole lines are compared byte by byte. The digit 9 sorts before any letter, and "slw" sorts
  // before "slwplt" because the padding blank sorts below 'p'. The three "slwplt" lines have the
  // same key, so the fields after it decide their order: 000|001, then 000|002, then 001|001.
  EXPECT_EQ(dir.read("cat.scu"),
            "9rd         |000|001|0\n"
            "slw         |001|001|0\n"
            "slwplt      |000|001|0\n"
            "slwplt      |000|002|59\n"
            "slwplt      |001|001|0\n"
            "zbr         |000|001|0\n");
}

TEST(Reindex, StopsWithoutSortingWhenMkindexFails) {
  ScratchDir dir;
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat", "Red|One|1|2|3\n");
  ::Run r = reindex(dir, {"nope.mst", "cat.mst"});
  EXPECT_NE(r.status, 0);
  EXPECT_EQ(r.err,
            "mkindex: Running w/ 2 arguments ...\n"
            "mkindex: Unable to open master file nope.mst\n"
            "mkindex: No such file or directory\n"
            "mkindex: Processing complete, 1 files and 1 albums found.\n"
            "reindex: mkindex failed (status 1); sorted key files not made\n");
  EXPECT_FALSE(dir.exists("cat.sar"));
  EXPECT_FALSE(dir.exists("cat.sti"));
  EXPECT_FALSE(dir.exists("cat.scu"));
}

TEST(Reindex, RefusesOptionsAndAnEmptyCommandLine) {
  ScratchDir dir;
  ::Run none = reindex(dir, {});
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "Usage: reindex [-h] master ...\n");
  EXPECT_EQ(none.status, 1);
  ::Run opt = reindex(dir, {"-d1", "cat.mst"});
  EXPECT_EQ(opt.err,
            "reindex: -d1: master file names only (write ./-d1 for a file so "
            "named)\n");
  EXPECT_EQ(opt.status, 1);
}

// A folder named as a master file fails in mkindex; a sorted key file
// that exists and is not a regular file is not written into or over.
TEST(Reindex, RefusesWhatIsNotARegularFile) {
  ScratchDir dir;
  mkdir(dir.file("d.mst").c_str(), 0755);
  ::Run r = reindex(dir, {"d.mst"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "mkindex: Running w/ 1 arguments ...\n"
                   "mkindex: Unable to open master file d.mst\n"
                   "mkindex: Is a directory\n"
                   "reindex: mkindex failed (status 1); sorted key files not made\n");

  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat", "Red|One|1|2|3\n");
  // A folder stands where the sorted artist key file would be written, while mkindex itself still
  // succeeds on cat.mst.
  mkdir(dir.file("cat.sar").c_str(), 0755);
  r = reindex(dir, {"cat.mst"});
  EXPECT_EQ(r.status, 1);
  // find is used because mkindex's own progress lines come before the script's message in stderr.
  EXPECT_NE(r.err.find("reindex: cat.sar exists and is not a regular file\n"),
            std::string::npos) << r.err;
  // A temporary file exists neither inside the folder nor beside it, so the script wrote nothing
  // for cat.sar.
  EXPECT_FALSE(dir.exists("cat.sar/cat.sar.tmp"));
  EXPECT_FALSE(dir.exists("cat.sar.tmp"));
}

}  // namespace
