// read_master_line and the names of a catalogue's files: how every program
// reads a line of a master file.
#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "define.h"
#include "master_line.h"

namespace {

TEST(MasterLine, KindsAndPaths) {
  struct {
    const char *line;
    master_kind kind;
    const char *path;  // for a data line
    const char *dat;   // the file read
  } cases[] = {
      {"rock.dat|cd\n", MASTER_DATA, "cat/rock.dat", "cat/rock.dat"},
      {"rock.txt|cassette\r\n", MASTER_DATA, "cat/rock.txt", "cat/rock.dat"},
      {"rock|records", MASTER_DATA, "cat/rock", "cat/rock.dat"},
      {"  \tsoft.dat|cd\n", MASTER_DATA, "cat/soft.dat", "cat/soft.dat"},
      {"/abs/x.y/z|cd\n", MASTER_DATA, "/abs/x.y/z", "/abs/x.y/z.dat"},
      {"\\dos\\a.dat|cd\n", MASTER_DATA, "\\dos\\a.dat", "\\dos\\a.dat"},
      {"a.dat|cd|more\n", MASTER_DATA, "cat/a.dat", "cat/a.dat"},
      {"\n", MASTER_EMPTY, "", ""},
      {"   \t\n", MASTER_EMPTY, "", ""},
      {"junk\n", MASTER_FIELDS, "", ""},
      {"a.dat|cd|\n", MASTER_FIELDS, "", ""},
      {"bad.dat|floppy\n", MASTER_TYPE, "", ""},
      {"bad.dat|CD\n", MASTER_TYPE, "", ""},
      {"bad.dat|cd \n", MASTER_TYPE, "", ""},
  };
  // read_master_line gets a writable copy of each line, and "cat/" is the folder that relative
  // names are joined to.
  for (const auto &c : cases) {
    char buf[LINELEN];
    strcpy(buf, c.line);
    struct master_line ml;
    // Leading blanks are skipped; paths starting with "/" or "\\" are kept as given; the type must
    // match exactly, so "CD" and "cd " are rejected; a third field is allowed, but an empty
    // trailing field is a field error.
    master_kind kind = read_master_line(buf, "cat/", &ml);
    EXPECT_EQ(kind, c.kind) << c.line;
    // A path is compared only for data lines. dat_path replaces the final extension with ".dat",
    // and a dot in a folder name such as "x.y" is not taken as an extension.
    if (kind == MASTER_DATA) {
      EXPECT_EQ(ml.path, c.path) << c.line;
      EXPECT_EQ(dat_path(ml.path), c.dat) << c.line;
    }
  }
}

// master_base drops only a ".mst" ending; master_folder keeps everything up to and including the
// last "/" or "\\", and gives "" when there is none.
TEST(MasterLine, BaseAndFolder) {
  struct {
    const char *master;
    const char *base;
    const char *folder;
  } cases[] = {
      {"cat.mst", "cat", ""},
      {"cat", "cat", ""},
      {"my.music/cat", "my.music/cat", "my.music/"},
      {"a/b.c/cat.mst", "a/b.c/cat", "a/b.c/"},
      {"/cat.mst", "/cat", "/"},
      {"c:\\music\\cat.mst", "c:\\music\\cat", "c:\\music\\"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(master_base(c.master), c.base) << c.master;
    // The folder is taken from the base, not from the master name itself.
    EXPECT_EQ(master_folder(master_base(c.master)), c.folder) << c.master;
  }
}

}  // namespace
