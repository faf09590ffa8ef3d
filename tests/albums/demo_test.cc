// scripts/demo, run in a copy of the source tree with the built programs:
// it refreshes the sample catalogue and its index in build/demo and leaves
// the files the user made there.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "session.h"

namespace {

const char *const kSamples[] = {"music.mst", "cd.dat", "tapes.dat",
                                "vinyl.dat", "juniper.cas", "card.png"};

class Demo : public testing::Test {
 protected:
  void SetUp() override {
    for (const char *script : {"scripts/demo", "scripts/reindex"})
      dir_.write(script, source_file(script));
    for (const char *name : kSamples)
      dir_.write(std::string("examples/") + name,
                 source_file(std::string("examples/") + name));
    dir_.write("albums/albums.hlp", source_file("albums/albums.hlp"));
    dir_.write("build/.made", "");  // the build folder, as make leaves it
    ASSERT_EQ(symlink(ALBUMS_BIN, dir_.file("build/albums").c_str()), 0);
    ASSERT_EQ(symlink(MKINDEX_BIN, dir_.file("build/mkindex").c_str()), 0);
    chmod(dir_.file("scripts/reindex").c_str(), 0755);
  }

  // The demo with standard input at its end: albums opens the catalogue
  // and ends at its first menu.
  ::Run demo() {
    return run_program("/bin/sh", {"scripts/demo"}, "", dir_.path());
  }

  ScratchDir dir_;
};

TEST_F(Demo, StartsAgainKeepingWhatTheUserMade) {
  ::Run first = demo();
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("30 Albums in database\n"), std::string::npos)
      << first.out;

  // The user saves work, spoils a sample file and leaves an old index.
  dir_.write("build/demo/mytape.dmp", "my work\n");
  dir_.write("build/demo/notes/tsave.cas", "a label\n");
  dir_.write("build/demo/cd.dat", "Broken|Sample|cd|1|x\n");
  dir_.touch("build/demo/cd.dat", 3600);

  ::Run again = demo();
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.out.find("30 Albums in database\n"), std::string::npos)
      << again.out;
  EXPECT_EQ(dir_.read("build/demo/mytape.dmp"), "my work\n");
  EXPECT_EQ(dir_.read("build/demo/notes/tsave.cas"), "a label\n");
  for (const char *name : kSamples)
    EXPECT_EQ(dir_.read(std::string("build/demo/") + name),
              source_file(std::string("examples/") + name))
        << name;
  EXPECT_EQ(again.err.find("out of date"), std::string::npos) << again.err;
}

}  // namespace
