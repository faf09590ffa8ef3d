// "cmake --install" puts the renderer and its man page in place, and the
// installed program runs on its own.
#include <gtest/gtest.h>
#include <string>

#include "session.h"

namespace {

TEST(Install, RendererAndItsManPageAreInstalled) {
  ScratchDir dir;
  const std::string prefix = dir.file("prefix");
  ::Run inst = run_program("/usr/bin/env",
                           {"cmake", "--install", BUILD_DIR, "--prefix", prefix},
                           "", dir.path());
  ASSERT_EQ(inst.status, 0) << inst.out << inst.err;
  EXPECT_TRUE(dir.exists("prefix/share/man/man1/albums-render.1"));
  ::Run run = run_program(prefix + "/bin/albums-render", {}, "", dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "Usage: albums-render [-h] [-a] [-g seconds] [-l seconds] [-o dir] "
      "save.dmp\n");
}

}  // namespace
