// A catalogue means the same albums to mkindex and to albums: a master line
// mkindex passes over takes no file number in albums either, and a data
// file is opened under the name mkindex read it by.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "session.h"

namespace {


// Of the seven master lines, three are bad: one has a wrong type, one has a single field and one
// has three fields. The test checks that both programs skip the same three and read the other
// four.
TEST(MasterLines, EveryDataFileAfterASkippedLineKeepsItsAlbums) {
  ScratchDir dir;
  // The leading blanks before blanks.dat are passed over, and "records" is a type both programs
  // accept.
  dir.write("cat.mst",
            "alder.dat|cd\n"
            "bad.dat|floppy\n"
            "one.txt|cd\n"
            "  blanks.dat|cas\n"
            "short\n"
            "/nowhere/abs|cd|\n"
            "dune.dat|records\n");
  dir.write("alder.dat", "Alder|First|cd|1990|A1\n  Song|1:00\n");
  // Read by neither program: its line is passed over.
  dir.write("bad.dat", "Bravo|Wrong|cd|1990|B1\n");
  // one.txt is listed; one.dat is the file read.
  dir.write("one.txt", "Oak|Wrong Too|cd|1990|T1\n");
  // The two albums here give the "2 entries found" shown for one.txt, making 5 albums from 4 files
  // in all.
  dir.write("one.dat", "Filler|Zero|cd|1990|F0\nCedar|Second|cd|1991|C1\n");
  dir.write("blanks.dat", "Elm|Third|cas|1992|E1\n");
  dir.write("dune.dat", "Dune|Fourth|rec|1993|D1\n");
  ::Run k = index_catalogue(dir, "cat.mst");
  ASSERT_EQ(k.status, 0) << k.err;
  // mkindex names bad.dat before refusing its type, so that line has no count.
  ASSERT_EQ(k.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file alder.dat ... 1 entries found\n"
            "\tProcessing data file bad.dat ... "
            "\tProcessing data file one.txt ... 2 entries found\n"
            "\tProcessing data file blanks.dat ... 1 entries found\n"
            "\tProcessing data file dune.dat ... 1 entries found\n");
  // Both programs print these same skip notices, each putting its own name where %s stands; the
  // master file is named without its ".mst".
  const std::string skipped =
      "Invalid type of file (floppy) for bad.dat in master file cat\n"
      "%s: 1 fields read from master file cat\n"
      "\t(instead of 2) >>short<<\n"
      "%s: 3 fields read from master file cat\n"
      "\t(instead of 2) >>/nowhere/abs<<\n";
  // Replaces every %s, searching from the start each time, which works because the name put in
  // holds no %s.
  auto signed_by = [&](const std::string &prog) {
    std::string s = skipped;
    for (size_t at; (at = s.find("%s")) != std::string::npos;)
      s.replace(at, 2, prog);
    return s;
  };
  EXPECT_EQ(k.err, "mkindex: Running w/ 1 arguments ...\n" + signed_by("mkindex") +
                       "mkindex: Processing complete, 4 files and 5 albums "
                       "found.\n");

  // Each artist is found exactly once, and no album from bad.dat or one.txt, whose titles contain
  // "Wrong", is ever shown.
  struct {
    const char *artist;
    const char *hit;
  } searches[] = {
      {"alder", "   1 - Alder|First|cd|1990|A1\n"},
      {"cedar", "   1 - Cedar|Second|cd|1991|C1\n"},
      {"elm", "   1 - Elm|Third|cas|1992|E1\n"},
      {"dune", "   1 - Dune|Fourth|rec|1993|D1\n"},
  };
  // Each run searches by artist from the keep menu, then leaves and confirms the exit.
  for (const auto &s : searches) {
    ::Run r = run_program(ALBUMS_BIN, {"cat.mst"},
                          std::string("k\na\n") + s.artist + "\n\n\n\n\nq\nx\ny\n",
                          dir.path());
    EXPECT_EQ(r.status, 0) << s.artist;
    EXPECT_EQ(r.err, signed_by("albums")) << s.artist;
    EXPECT_NE(r.out.find("4 Data Files in database\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(std::string("1 matches for key string")),
              std::string::npos) << s.artist << r.out;
    EXPECT_NE(r.out.find(s.hit), std::string::npos) << s.artist << "\n" << r.out;
    EXPECT_EQ(r.out.find("Wrong"), std::string::npos) << s.artist;
  }
}

}  // namespace
