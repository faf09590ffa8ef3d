// -h and --help in every program: the usage on standard output, its first
// line the synopsis of the program's man page, then a line per option;
// status 0, nothing on standard error, and nothing else done.
#include <gtest/gtest.h>
#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "session.h"

namespace {

std::vector<std::string> words_of(const std::string &line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w)
    words.push_back(w);
  return words;
}

// The SYNOPSIS of an mdoc page as it reads on the screen: ".Op" puts its
// line in brackets, "Fl" puts a "-" before the next word, "Nm", "Ar" and
// "Cm" only mark what follows.
std::string synopsis(const std::string &page) {
  std::istringstream in(page);
  std::string line, text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.compare(0, 4, ".Sh ") == 0) {
      if (inside)
        break;
      inside = line == ".Sh SYNOPSIS";
      continue;
    }
    if (!inside)
      continue;
    std::vector<std::string> w = words_of(line);
    if (w.empty())
      continue;
    std::string part;
    bool dash = false;
    for (size_t i = 1; i < w.size(); i++) {
      if (w[i] == "Fl") {
        dash = true;
        continue;
      }
      if (w[i] == "Ar" || w[i] == "Cm" || w[i] == "Nm")
        continue;
      std::string word = w[i] == "\\-help" ? "-help" : w[i];
      if (dash && word != "|")
        word = "-" + word;
      dash = false;
      part += (part.empty() ? "" : " ") + word;
    }
    if (w[0] == ".Op")
      part = "[" + part + "]";
    else if (w[0] == ".Nm" && w.size() == 1)
      part = "";
    text += (text.empty() || part.empty() ? "" : " ") + part;
  }
  return text;
}

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    lines.push_back(line);
  return lines;
}

int entries(const ScratchDir &dir) {
  int n = 0;
  DIR *d = opendir(dir.path().c_str());
  while (struct dirent *e = readdir(d))
    n += strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0;
  closedir(d);
  return n;
}

TEST(Help, EveryProgramPrintsTheSynopsisOfItsManPage) {
  // albums-reindex runs as installed, under its own name.
  ScratchDir bin;
  ASSERT_EQ(symlink((std::string(SOURCE_DIR) + "/scripts/reindex").c_str(),
                    bin.file("albums-reindex").c_str()), 0);
  struct {
    const char *page;
    std::string program;
  } programs[] = {
      {"albums", ALBUMS_BIN},
      {"mkindex", MKINDEX_BIN},
      {"jcard", JCARD_BIN},
      {"albums-import", IMPORT_BIN},
      {"albums-render", RENDER_BIN},
      {"albums-reindex", bin.file("albums-reindex")},
      {"plan-bench", PLAN_BENCH_BIN},
  };
  for (const auto &p : programs) {
    std::string page = source_file(std::string("man/") + p.page + ".1");
    std::string syn = synopsis(page);
    ASSERT_EQ(syn.compare(0, strlen(p.page) + 1, std::string(p.page) + " "), 0)
        << p.page << ": " << syn;
    for (const char *opt : {"-h", "--help"}) {
      SCOPED_TRACE(std::string(p.page) + " " + opt);
      ScratchDir dir;
      ::Run r = run_program(p.program, {opt}, "", dir.path());
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      std::vector<std::string> lines = lines_of(r.out);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "Usage: " + syn);
      // A line for each option of the synopsis, -h with --help.
      for (const std::string &w : words_of(syn)) {
        std::string flag = w.substr(w[0] == '[' ? 1 : 0, 2);
        if (flag.size() < 2 || flag[0] != '-' || flag == "-h")
          continue;
        bool found = false;
        for (size_t i = 1; i < lines.size(); i++)
          found = found || lines[i].compare(0, 4, "  " + flag) == 0;
        EXPECT_TRUE(found) << "no line for " << flag << " in\n" << r.out;
      }
      EXPECT_NE(r.out.find("\n  -h, --help "), std::string::npos) << r.out;
      EXPECT_EQ(entries(dir), 0);
    }
  }
}

// albums takes its first argument as the master file's name unless it
// asks for the help, so a master file named -h is given as ./-h.
TEST(Help, AlbumsTakesAnyOtherArgumentAsTheMasterFile) {
  ScratchDir dir;
  ::Run r = run_program(ALBUMS_BIN, {"./-h"}, "x\ny\n", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.compare(0, 21, "Using mast file ./-h\n"), 0) << r.out;
  EXPECT_EQ(r.err, "albums: Master file must end in .mst\n");
}

}  // namespace
