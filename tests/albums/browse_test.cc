// The browser: paging through the data-file list and an album list, entry
// numbers, one album with its cuts and pauses, and what it shows for index
// lines that place no album properly.
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "browse.h"
#include "catalogue.h"
#include "session.h"

namespace {

using fixture::key_line;

const std::string kPrompt = "Enter command (#,n,p,t,b,q,?): ";
const std::string &kMenu = fixture::kMainMenu;
const std::string &kPause = fixture::kPause;

// The unsorted title key file of the catalogue fixture::write_catalogue(dir,
// nfiles) writes: one album at byte 0 of every data file, then the trailer.
void write_title_index(const ScratchDir &dir, int nfiles) {
  std::string text;
  for (int i = 0; i < nfiles; i++)
    text += key_line("ttl " + std::to_string(i), i, 1, 0);
  dir.write("cat.kti", text + key_line("", 0, nfiles, 0));
}

// A page of the data-file list from entry top (from 0), n entries.
std::string files_page(int top, int n) {
  std::string text;
  for (int i = 0; i < n; i++)
    text += std::to_string(i + 1) + ". d" + std::to_string(top + i) + ".dat\n";
  return text + kPrompt;
}

// The output from the first browser page to the main menu after it.
std::string browsed(const std::string &out) {
  size_t beg = out.find(kMenu) + kMenu.size();
  size_t end = out.find(kMenu, beg);
  return out.substr(beg, end - beg);
}

struct PagingCase {
  int nfiles;
  std::string commands;
  std::vector<int> tops;  // first entry of each page shown
};

TEST(Browse, PagingOverTheDataFiles) {
  const std::vector<PagingCase> cases = {
      {45, "n\nn\nn\nb\np\nt\n", {0, 20, 40, 25, 25, 5, 0}},
      {40, "n\nn\np\nb\n", {0, 20, 20, 0, 20}},
      {12, "n\np\nb\nt\n", {0, 0, 0, 0, 0}},
  };
  for (const PagingCase &c : cases) {
    SCOPED_TRACE(c.nfiles);
    ScratchDir dir;
    fixture::write_catalogue(dir, c.nfiles);
    write_title_index(dir, c.nfiles);
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                          "b\n" + c.commands + "q\nX\ny\n", dir.path());
    std::string expected;
    for (int top : c.tops)
      expected += files_page(top, std::min(20, c.nfiles - top));
    EXPECT_EQ(browsed(r.out), expected);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(Browse, EntryNumbersHelpAndInvalidCommands) {
  ScratchDir dir;
  fixture::write_catalogue(dir, 45);
  write_title_index(dir, 45);
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "b\n21\n0\n-1\nx\nN\n\n?\n 3\nq\n3abc\nq\nq\nX\ny\n",
                        dir.path());
  const std::string page = files_page(0, 20);
  const std::string album2 = "1. Artist 2 -- Title 2\n" + kPrompt;
  EXPECT_EQ(browsed(r.out),
            page + page + page + page + page + page + page +
                "Enter a number from 1 to 20 to inspect an item on the screen.\n"
                "Enter 'n' for next, or 'p' for previous screen.\n"
                "Enter 't' for top of list, or 'b' for bottom.\n" +
                page + album2 + page + album2 + page);
  EXPECT_EQ(r.err, "Invalid option (21).  Type '?' for help.\n"
                   "Invalid option (0).  Type '?' for help.\n"
                   "Invalid option (-1).  Type '?' for help.\n"
                   "Invalid option (x).  Type '?' for help.\n"
                   "Invalid option (N).  Type '?' for help.\n");
  EXPECT_EQ(r.status, 0);
}

// Writes cat.mst with the one data file rock.dat holding data, and its title
// key file kti (the sorted key files only have to be there).
void write_one_file(const ScratchDir &dir, const std::string &data,
                    const std::string &kti) {
  fixture::write_rock_catalogue(dir, {{"A|B|c|d|e", ""}});
  dir.write("rock.dat", data);
  dir.touch("rock.dat", -5);
  dir.write("cat.kti", kti);
}

TEST(Browse, AlbumPagesAndAnAlbumWithItsCuts) {
  std::string data, kti;
  std::vector<long> locs;
  for (int a = 1; a <= 23; a++) {
    locs.push_back(static_cast<long>(data.size()));
    std::string n = std::to_string(a);
    if (a == 22)
      data += std::string(40, 'R') + "|" + std::string(40, 'T') + "|cd|1|x\n";
    else
      data += "Band " + n + "|Album " + n + "|cd|1|x\n";
    if (a == 2)
      for (int c = 1; c <= 45; c++)
        data += " Cut " + std::to_string(c) + "|1:00\n";
    if (a == 3)
      data += "\n\tOnly|2:00|Guest\r\n";
    kti += key_line("k", 0, a, locs.back());
  }
  ScratchDir dir;
  write_one_file(dir, data, kti + key_line("", 0, 23, 0));
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                        "b\n1\n2\n\n\n\n3\n\nn\n2\n\nq\nq\nX\ny\n", dir.path());
  std::string page1;
  for (int a = 1; a <= 20; a++)
    page1 += std::to_string(a) + ". Band " + std::to_string(a) + " -- Album " +
             std::to_string(a) + "\n";
  page1 += kPrompt;
  std::string cuts45 = "Band 2|Album 2|cd|1|x\n";
  for (int c = 1; c <= 45; c++) {
    char line[40];
    snprintf(line, sizeof line, "%2d. Cut %d|1:00\n\r", c, c);
    cuts45 += line;
    if (c % 20 == 0)
      cuts45 += kPause;
  }
  cuts45 += kPause;
  // The display line is cut to 75 characters.
  std::string page2 = "1. Band 21 -- Album 21\n2. " + std::string(40, 'R') +
                      " -- " + std::string(31, 'T') + "\n3. Band 23 -- Album 23\n" +
                      kPrompt;
  EXPECT_EQ(browsed(r.out),
            "1. rock.dat\n" + kPrompt + page1 + cuts45 + page1 +
                "Band 3|Album 3|cd|1|x\n 1. \r 2. Only|2:00|Guest\r\n\r" + kPause +
                page1 + page2 + std::string(40, 'R') + "|" +
                std::string(40, 'T') + "|cd|1|x\n" + kPause + page2 +
                "1. rock.dat\n" + kPrompt);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// A display line is cut at 75 characters as they show, never inside one:
// in UTF-8 a character is its bytes, a letter with its accent or an emoji
// of several code points; a line that is not UTF-8 is Latin-1, a byte a
// character.
TEST(Browse, DisplayLinesAreCutAtCharactersNotBytes) {
  auto times = [](int n, const std::string &s) {
    std::string out;
    for (int i = 0; i < n; i++)
      out += s;
    return out;
  };
  const std::string alpha = "\xce\xb1", beta = "\xce\xb2";
  const std::string script_a = "\xf0\x9d\x92\x9c";  // a 4-byte letter
  const std::string e_acute = "e\xcc\x81";           // e, combining acute
  const std::string family =  // man, joiner, woman, joiner, girl
      "\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d"
      "\xf0\x9f\x91\xa7";
  const struct {
    std::string artist, title, shown;
  } cases[] = {
      {times(40, alpha), times(40, beta),
       times(40, alpha) + " -- " + times(31, beta)},
      {"Band", times(80, script_a), "Band -- " + times(67, script_a)},
      {times(70, "a"), times(3, e_acute), times(70, "a") + " -- " + e_acute},
      {times(69, "a"), times(3, family), times(69, "a") + " -- " + times(2, family)},
      {times(40, "\xe9"), times(40, "\xe8"),
       times(40, "\xe9") + " -- " + times(31, "\xe8")},
      {"Short", "One", "Short -- One"},
  };
  std::string data, kti, page;
  int a = 0;
  for (const auto &c : cases) {
    kti += key_line("k", 0, ++a, static_cast<long>(data.size()));
    data += c.artist + "|" + c.title + "|cd|1|x\n";
    page += std::to_string(a) + ". " + c.shown + "\n";
  }
  ScratchDir dir;
  write_one_file(dir, data, kti + key_line("", 0, a, 0));
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "b\n1\nq\nq\nX\ny\n",
                        dir.path());
  EXPECT_EQ(browsed(r.out), "1. rock.dat\n" + kPrompt + page + kPrompt +
                                "1. rock.dat\n" + kPrompt);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(Browse, IndexLinesThatPlaceNoAlbumProperly) {
  ScratchDir dir;
  std::string data = "A|One|cd|1|x\n c|1:00\nOnlyOneField\nThree|Third|cd|3|z\n";
  std::string kti = key_line("n", 0, 1, 0) + key_line("", 0, 2, 21) +
                    key_line("x", 0, 501, 0) +       // past the table
                    key_line("fr", 0, 4, 99999) +    // past the file's end
                    key_line("", 0, 5, 0);           // the trailer
  write_one_file(dir, data, kti);
  ::Run r = run_program(ALBUMS_BIN, {"cat.mst"}, "b\n1\n3\n4\n2\n\nq\nq\nX\ny\n",
                        dir.path());
  // Album 3 has no line in the index; the trailer is not taken for an
  // album 5 at byte 0.
  std::string page =
      "1. A -- One\n2. OnlyOneField -- \n3. (album 3 is not in the title key "
      "file)\n4. (album 4: no album line at byte 99999)\n" +
      kPrompt;
  EXPECT_EQ(browsed(r.out), "1. rock.dat\n" + kPrompt + page + page + page +
                                "OnlyOneField\n" + kPause + page + "1. rock.dat\n" +
                                kPrompt);
  EXPECT_EQ(r.err,
            "albums: rock.dat has albums numbered above 500; only albums 1 to "
            "500 are shown.\n"
            "br_alb: Album 3 is not in the title key file.\n"
            "br_alb: Can't read album line!\n");
  EXPECT_EQ(r.status, 0);
}

TEST(Browse, MissingIndexFileAndEmptyLists) {
  ScratchDir dir;
  fixture::write_catalogue(dir, 1, "c.m");
  ::Run missing = run_program(ALBUMS_BIN, {"c.m"}, "b\nX\ny\n", dir.path());
  EXPECT_EQ(missing.err, "browse: No such file or directory\n"
                         "Can't open index file c.kti.\n");
  EXPECT_EQ(browsed(missing.out), "");

  // A data file without albums, and a master name without an extension,
  // whose index file is named as mkindex names it.
  dir.write("c.kti", key_line("", 0, 0, 0));
  ::Run empty = run_program(ALBUMS_BIN, {"c.m"}, "b\n1\nq\nX\ny\n", dir.path());
  EXPECT_EQ(browsed(empty.out), "1. d0.dat\n" + kPrompt + "1. d0.dat\n" + kPrompt);
  EXPECT_EQ(empty.err, "Internal error (br_list).  Num=0.\n");
  dir.write("cat.kti", "");
  ::Run none = run_program(ALBUMS_BIN, {"cat"}, "b\nX\ny\n", dir.path());
  EXPECT_EQ(none.err, "albums: Master file must end in .mst\n"
                      "Internal error (br_list).  Num=0.\n");
  EXPECT_EQ(none.status, 0);
}

struct NdxCase {
  const char *name;
  std::string kti;
  int16_t num;
  int count;
  std::map<int, int32_t> placed;  // album number -> position
  int over;
};

TEST(LoadNdx, ReadsOneDataFilesAlbums) {
  const std::string trailer = key_line("", 0, 9, 0);
  const std::vector<NdxCase> cases = {
      {"Grouped", key_line("a", 0, 1, 5) + key_line("b", 1, 1, 7) +
                      key_line("c", 1, 2, 70) + key_line("d", 2, 1, 9) + trailer,
       1, 2, {{1, 7}, {2, 70}}, 0},
      {"SecondTitleSetsTheSameEntry",
       key_line("a", 0, 1, 5) + key_line("b", 0, 1, 5) + trailer, 0, 1,
       {{1, 5}}, 0},
      {"BlankKeyAlbumKeptTrailerPassedOver",
       key_line("", 0, 1, 0) + key_line("b", 0, 2, 30) + trailer, 0, 2,
       {{1, 0}, {2, 30}}, 0},
      {"TrailerOnlyCountsAtTheEnd", key_line("", 0, 3, 0), 0, 0, {}, 0},
      {"NumbersOutsideTheTable",
       key_line("a", 0, 0, 1) + key_line("b", 0, -2, 1) + key_line("c", 0, 500, 4) +
           key_line("d", 0, 501, 1) + key_line("e", 0, 70000, 1) + trailer,
       0, 500, {{500, 4}}, 2},
      {"BadPositionsLeaveTheAlbumUnplaced",
       key_line("a", 0, 1, -4) + "b           |000|002|99999999999\n" + trailer,
       0, 2, {}, 0},
      {"ShortAndGarbledLinesSkipped",
       "\n|\nx|000\n" + std::string("\0zz|000|003|3\n", 14) +
           "\xff\x01|000|001|3\n" + std::string(600, '|') + "\n" +
           key_line("a", 0, 2, 8) + trailer,
       0, 2, {{1, 3}, {2, 8}}, 0},
      {"NoLinesForTheFile", key_line("a", 0, 1, 5) + trailer, 3, 0, {}, 0},
  };
  for (const NdxCase &c : cases) {
    SCOPED_TRACE(c.name);
    FILE *fp = fmemopen(const_cast<char *>(c.kti.data()), c.kti.size(), "r");
    ASSERT_NE(fp, nullptr);
    int32_t NdxLoc[MAXNDX];
    int over = -1;
    EXPECT_EQ(load_ndx(NdxLoc, c.num, fp, &over), c.count);
    // Read again from wherever the file stands: the table is rebuilt.
    EXPECT_EQ(load_ndx(NdxLoc, c.num, fp, &over), c.count);
    fclose(fp);
    EXPECT_EQ(over, c.over);
    for (int n = 1; n <= MAXNDX; n++) {
      auto it = c.placed.find(n);
      EXPECT_EQ(NdxLoc[n - 1], it == c.placed.end() ? NO_LOC : it->second)
          << "album " << n;
    }
  }
}

}  // namespace
