// The installed programs: "cmake --install" into a scratch prefix puts
// every file in its place, and the installed commands index and open a
// catalogue from any folder without the source or build tree.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "session.h"

namespace {

bool executable(const std::string &path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         (st.st_mode & S_IXUSR) != 0;
}

TEST(Install, InstalledCommandsIndexAndOpenACatalogue) {
  ScratchDir dir;
  const std::string prefix = dir.file("prefix");
  ::Run inst = run_program("/usr/bin/env",
                           {"cmake", "--install", BUILD_DIR, "--prefix", prefix},
                           "", dir.path());
  ASSERT_EQ(inst.status, 0) << inst.out << inst.err;
  for (const char *prog : {"albums", "mkindex", "albums-reindex", "albums-import"})
    EXPECT_TRUE(executable(prefix + "/bin/" + prog)) << prog;
  for (const char *file : {"share/albums/albums.hlp", "share/man/man1/albums.1",
                           "share/man/man1/mkindex.1", "share/man/man1/albums-import.1",
                           "share/man/man1/albums-reindex.1"})
    EXPECT_TRUE(dir.exists(std::string("prefix/") + file)) << file;

  // Only the installed commands: no MKINDEX, no build tree on the path.
  dir.write("music/cat.mst", "rock.dat|cd\n");
  dir.write("music/rock.dat", "Red Band|Route 66|cd|1990|x\n Route 66|3:00\n");
  ::Run index = run_program(
      "/usr/bin/env",
      {"-u", "MKINDEX", "PATH=/usr/bin:/bin", prefix + "/bin/albums-reindex",
       "cat.mst"},
      "", dir.file("music"));
  EXPECT_EQ(index.status, 0) << index.err;
  EXPECT_EQ(dir.read("music/cat.sti"),
            "            |000|001|0\n"
            "rut6        |000|001|0\n");

  ::Run run = run_program(prefix + "/bin/albums", {"cat.mst"},
                          "?\n\n\nX\ny\n", dir.file("music"));
  EXPECT_NE(run.out.find("1 Albums in database\n"), std::string::npos);
  EXPECT_NE(run.out.find("The main menu."), std::string::npos) << run.out;
  // Find Cuts names the installed command first.
  EXPECT_NE(run.out.find("(music.scu) that albums-reindex makes"),
            std::string::npos);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);

  // A data file changed since: the refusal names the installed command.
  dir.touch("music/rock.dat", 100);
  ::Run stale = run_program(prefix + "/bin/albums", {"cat.mst"}, "",
                            dir.file("music"));
  EXPECT_EQ(stale.err,
            "Index files out of date for mast file cat.mst!\n"
            "Run mkindex to rebuild keys.\n"
            "mkindex alone is not enough: run albums-reindex cat.mst, which "
            "runs mkindex and sorts the keys.\n");
  EXPECT_EQ(stale.status, 1);
}

TEST(Install, MakeInstallPutsEveryFileUnderPrefix) {
  // What a user types: make install PREFIX=..., from the source folder.
  ScratchDir dir;
  const std::string prefix = dir.file("prefix");
  ::Run inst = run_program(
      "/usr/bin/env",
      {"-u", "MAKEFLAGS", "-u", "MFLAGS", "-u", "MAKELEVEL", "make", "-C",
       SOURCE_DIR, "BUILD=" BUILD_DIR, "PREFIX=" + prefix, "install"},
      "", dir.path());
  ASSERT_EQ(inst.status, 0) << inst.out << inst.err;
  for (const char *prog : {"albums", "mkindex", "albums-reindex", "jcard",
                           "albums-import", "albums-render"})
    EXPECT_TRUE(executable(prefix + "/bin/" + prog)) << prog;
  EXPECT_TRUE(dir.exists("prefix/share/albums/albums.hlp"));
  for (const char *page : {"albums", "mkindex", "albums-reindex", "jcard",
                           "albums-import", "albums-render"})
    EXPECT_TRUE(dir.exists(std::string("prefix/share/man/man1/") + page + ".1"))
        << page;
}

}  // namespace
