// Sessions of mkindex on small catalogues: the key files byte for byte,
// both output streams and the exit status.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "session.h"

namespace {

// The short usage that follows every command-line error on stderr. It differs from the help text
// that -h prints on stdout.
const std::string kUsage = "Usage: mkindex [ -d val ] files\n";

// The trailer line of a catalogue of n albums (n of three digits).
std::string trailer(const std::string &n) {
  // The trailer has a blank 12-character key, file number 000, the album count of the whole
  // catalogue and position 0. It ends .kar and .kti, never .kcu.
  return "            |000|" + n + "|0\n";
}

// The first stderr line of every run that is not a help request. It counts the arguments after the
// program name: {"-d", "1", "cat.mst"} gives 3.
std::string running(int args) {
  return "mkindex: Running w/ " + std::to_string(args) + " arguments ...\n";
}

// Each test gets a fresh scratch folder; mkindex runs the binary inside it, where the relative
// names written with dir.write are found.
class Mkindex : public ::testing::Test {
 protected:
  ::Run mkindex(const std::vector<std::string> &args) {
    return run_program(MKINDEX_BIN, args, "", dir.path());
  }
  ScratchDir dir;
};

// Each key line has a 12-byte blank-padded key, the file's number in the master from 000, the
// album's number within that file from 001, and the album line's byte position. Blue Notes sits at
// 39 + 19 + 22 + 1 = 81. The trailer counts all 3 albums of both files.
TEST_F(Mkindex, TwoFileCatalogueGetsNumberedKeysAndTrailer) {
  dir.write("cat.mst", "a.dat|cd\nb.dat|cass\n");
  dir.write("a.dat",
            "Rolling Hills|Summer Hill|Rock|1971|A1\n"
            "  Night Train|4:35\n"
            "\tBook Club|3:10|Guest\n"
            "\n"
            "The Blue Notes|Symphony No. 9|Jazz|1959|A2\n"
            "  Route 66|2:00\n");
  dir.write("b.dat", "Yes|Abbey|Pop|1969|B1\n  Queue|1:00\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file a.dat ... 2 entries found\n"
            "\tProcessing data file b.dat ... 1 entries found\n");
  EXPECT_EQ(r.err, running(1) +
                       "mkindex: Processing complete, 2 files and 3 albums "
                       "found.\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"),
            "rlnghls     |000|001|0\n"
            "thblunts    |000|002|81\n"
            "ys          |001|001|0\n" +
                trailer("003"));
  EXPECT_EQ(dir.read("cat.kti"),
            "sumrhl      |000|001|0\n"
            "symphnyn9   |000|002|81\n"
            "by          |001|001|0\n" +
                trailer("003"));
  // Each cut key comes from the title field alone; the time and the guest are not used. Cuts carry
  // their album's number and position.
  EXPECT_EQ(dir.read("cat.kcu"),
            "nghtrn      |000|001|0\n"
            "bkclub      |000|001|0\n"
            "rut6        |000|002|81\n"
            "qu          |001|001|0\n");
}

// One cut key line per cut line, carrying the numbers of the album it
// follows; no trailer.  Cut lines before the first album line, and titles
// whose key is empty, give none.
TEST_F(Mkindex, CutKeysNameTheAlbumTheyFollow) {
  dir.write("cat.mst", "a.dat|cd\nb.dat|rec\n");
  // Adding up the bytes, CR included: 17 + 15 + 18 + 14 + 9 + 37 + 2 + 16 + 2 + 24 puts Blue at
  // 154.
  dir.write("a.dat",
            "  Stray Cut|1:00\n"                      // before any album
            "Red|One|1|2|3\r\n"                       // at 17
            " Slow Pilot|3:58\r\n"
            "\t\t Aeio|2:00\r\n"                      // empty key
            "  |2:00\r\n"                            // empty title
            " A Very Long Song Title Indeed|9:00\r\n" // key cut to 12
            "\r\n"
            "  Hail in July\r\n"                      // no time
            "\x1a\n"                                  // not an album line
            "  Odd|1:00|Guest|extra\r\n"              // still Red's
            "Blue|Two|1|2|3\n"                        // at 154
            "  Slow Pilot|4:00|Kestrel\n");
  // "slow-pilot" in file 001 gets the same key as "Slow Pilot".
  dir.write("b.dat", "Green|Three|1|2|3\n  slow-pilot\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kcu"),
            "slwplt      |000|001|17\n"
            "vrylngsngtln|000|001|17\n"
            "hlnjuly     |000|001|17\n"
            "d           |000|001|17\n"
            "slwplt      |000|002|154\n"
            "slwplt      |001|001|0\n");
  EXPECT_EQ(dir.read("cat.kar"),
            "rd          |000|001|17\n"
            "blu         |000|002|154\n"
            "grn         |001|001|0\n" +
                trailer("003"));
}

// Old key files are overwritten, not extended. An empty master still writes both trailers with
// count 000, and writes an empty .kcu.
TEST_F(Mkindex, KeyFilesReplaceOldOnesAndEmptyMasterGivesZeroTrailer) {
  dir.write("cat.mst", "");
  dir.write("cat.kar", "old\n");
  dir.write("cat.kcu", "old\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"), trailer("000"));
  EXPECT_EQ(dir.read("cat.kti"), trailer("000"));
  EXPECT_EQ(dir.read("cat.kcu"), "");
}

// The type word must match exactly. A refused entry is still announced on stdout, without a count
// or newline, and named on stderr with the master's name cut at its extension. It takes no file
// number, so b.dat is 000.
TEST_F(Mkindex, InvalidTypeIsSkippedAndTakesNoFileNumber) {
  dir.write("cat.mst", "a.dat|CD\nb.dat|records\nc.dat|cd \n");
  dir.write("a.dat", "Red|One|1|2|3\n");
  dir.write("b.dat", "Blue|Two|1|2|3\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file a.dat ... "
            "\tProcessing data file b.dat ... 1 entries found\n"
            "\tProcessing data file c.dat ... ");
  EXPECT_EQ(r.err, running(1) +
                       "Invalid type of file (CD) for a.dat in master file cat\n"
                       "Invalid type of file (cd ) for c.dat in master file cat\n"
                       "mkindex: Processing complete, 1 files and 1 albums "
                       "found.\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"), "blu         |000|001|0\n" + trailer("001"));
}

// A data file that cannot be opened gives 0 entries and no message. It still counts as a file and
// takes number 000, so b.dat becomes 001.
TEST_F(Mkindex, MissingDataFileFindsNothingButUsesAFileNumber) {
  dir.write("cat.mst", "gone.dat|cd\nb.dat|rec\n");
  dir.write("b.dat", "Blue|Two|1|2|3\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file gone.dat ... 0 entries found\n"
            "\tProcessing data file b.dat ... 1 entries found\n");
  EXPECT_EQ(r.err, running(1) +
                       "mkindex: Processing complete, 2 files and 1 albums "
                       "found.\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"), "blu         |001|001|0\n" + trailer("001"));
}

// Empty and blank master lines are passed over silently. Leading blanks and the CR of "
// b.dat|cd\r\n" do not stop it from being read. "lonely" and "x.dat|cd|" are reported with their
// field count and first field, then skipped.
TEST_F(Mkindex, MasterLinesWithoutTwoFieldsAreReportedAndSkipped) {
  dir.write("cat.mst",
            "\n"
            "   \n"
            "lonely\n"
            "x.dat|cd|\n"
            "   b.dat|cd\r\n"
            "c.dat|cd|ignored\n");
  dir.write("b.dat", "Blue|Two|1|2|3\n");
  dir.write("c.dat", "Red|One|1|2|3\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file b.dat ... 1 entries found\n"
            "\tProcessing data file c.dat ... 1 entries found\n");
  EXPECT_EQ(r.err, running(1) +
                       "mkindex: 1 fields read from master file cat\n"
                       "\t(instead of 2) >>lonely<<\n"
                       "mkindex: 3 fields read from master file cat\n"
                       "\t(instead of 2) >>x.dat<<\n"
                       "mkindex: Processing complete, 2 files and 2 albums "
                       "found.\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"),
            "blu         |000|001|0\n"
            "rd          |001|001|0\n" +
                trailer("002"));
}

// An album line without five fields has its fields listed on stdout and a warning with its album
// and file numbers on stderr, but it is indexed anyway. "Kay" has no second field, so it gets no
// title key. Tom is at 11 and Kay at 11 + 15 = 26.
TEST_F(Mkindex, AlbumLinesWithOtherThanFiveFieldsAreListedAndStillIndexed) {
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat",
            "Red|Blue|x\n"
            "Tom|Jim|1|2|3|\n"
            "Kay\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file a.dat ... "
            "flds[0] >>Red<<\nflds[1] >>Blue<<\nflds[2] >>x<<\n"
            "flds[0] >>Tom<<\nflds[1] >>Jim<<\nflds[2] >>1<<\n"
            "flds[3] >>2<<\nflds[4] >>3<<\nflds[5] >><<\n"
            "flds[0] >>Kay<<\n"
            "3 entries found\n");
  EXPECT_EQ(r.err, running(1) +
                       "mkindex: Album 1 for file 0 (a.dat) has 3 fields "
                       "instead of 5\n"
                       "mkindex: Album 2 for file 0 (a.dat) has 6 fields "
                       "instead of 5\n"
                       "mkindex: Album 3 for file 0 (a.dat) has 1 fields "
                       "instead of 5\n"
                       "mkindex: Processing complete, 1 files and 3 albums "
                       "found.\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"),
            "rd          |000|001|0\n"
            "tm          |000|002|11\n"
            "ky          |000|003|26\n" +
                trailer("003"));
  EXPECT_EQ(dir.read("cat.kti"),
            "blu         |000|001|0\n"
            "jm          |000|002|11\n" +
                trailer("003"));
}

// The artist and title fields are split at '~', and at most five parts of each get a key line, so
// seven artists give five. Empty parts give lines with a blank key, but album 4's empty artist
// field gives none. Title keys are cut to 12 bytes.
TEST_F(Mkindex, EachArtistAndTitleGetsAKeyLineUpToFive) {
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat",
            "Red~Tom~Jim~Kay|One~Two|1|2|3\n"         // at 0
            "Red~Tom~Jim~Kay~Lux~Max~Ned|T|1|2|3\n"   // at 30
            "~Rolling Hills|Aaaa~|1|2|3\n"            // at 66
            "|The Grand Canyon Suite Orchestra|1|2|3\n"  // at 93
            "Red~Tom~Jim~Kay~Lux~|T|1|2|3\n");        // at 133
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"),
            "rd          |000|001|0\n"
            "tm          |000|001|0\n"
            "jm          |000|001|0\n"
            "ky          |000|001|0\n"
            "rd          |000|002|30\n"
            "tm          |000|002|30\n"
            "jm          |000|002|30\n"
            "ky          |000|002|30\n"
            "lux         |000|002|30\n"
            "            |000|003|66\n"
            "rlnghls     |000|003|66\n"
            "rd          |000|005|133\n"
            "tm          |000|005|133\n"
            "jm          |000|005|133\n"
            "ky          |000|005|133\n"
            "lux         |000|005|133\n" +
                trailer("005"));
  EXPECT_EQ(dir.read("cat.kti"),
            "n           |000|001|0\n"
            "tw          |000|001|0\n"
            "t           |000|002|30\n"
            "            |000|003|66\n"
            "            |000|003|66\n"
            "thgrndcnynsu|000|004|93\n"
            "t           |000|005|133\n" +
                trailer("005"));
}

// With a nonzero trace value, every album line is traced with its file, position and the count of
// albums before it. The 0x1A line at 14 + 11 = 25 is traced as an empty album line but is not
// counted, so Blue at 27 is album 002.
TEST_F(Mkindex, DebugSwitchTracesEveryAlbumLine) {
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat", "Red|One|1|2|3\n  cut|1:00\n\x1a\nBlue|Two|1|2|3\n");
  const std::string trace =
      "mkindex: file 0, loc 0, album 0 \n>>Red|One|1|2|3<<\n"
      "mkindex: file 0, loc 25, album 1 \n>><<\n"
      "mkindex: file 0, loc 27, album 1 \n>>Blue|Two|1|2|3<<\n";
  const std::string done =
      "mkindex: Processing complete, 1 files and 2 albums found.\n";
  struct {
    std::vector<std::string> args;
    // -d takes its value attached or as the next argument; -3 and 99999 trace like 1. "-debug"
    // gives no error and no trace.
    bool traced;
  } cases[] = {
      {{"-d1", "cat.mst"}, true},
      {{"-d", "1", "cat.mst"}, true},
      {{"-d", "-3", "cat.mst"}, true},
      {{"-d99999", "cat.mst"}, true},
      {{"-debug", "cat.mst"}, false},
      {{"-d0", "cat.mst"}, false},
      {{"-d", "x", "cat.mst"}, false},
  };
  for (auto &c : cases) {
    ::Run r = mkindex(c.args);
    std::string what = c.args[0] + " " + c.args[1];
    // The first stderr line counts every argument, the trace value included.
    EXPECT_EQ(r.err, running(static_cast<int>(c.args.size())) +
                         (c.traced ? trace : "") + done)
        << what;
    EXPECT_EQ(r.status, 0) << what;
    EXPECT_EQ(dir.read("cat.kar"),
              "rd          |000|001|0\nblu         |000|002|27\n" +
                  trailer("002"))
        << what;
  }
}

// Every spelling of the help, wherever it stands among the options, prints
// the usage and does nothing else.
TEST_F(Mkindex, HelpOptionEndsAtOnce) {
  // None of these runs may create cat.kar.
  dir.write("cat.mst", "");
  // Help is recognized even after "-d 2" or before a master that does not exist. It is handled
  // before the "Running" line, so stderr stays empty.
  const std::vector<std::string> cases[] = {
      {"-h", "cat.mst"}, {"-help"}, {"--help", "cat.mst"}, {"-d", "2", "-h"},
      {"-d1", "-h", "nope.mst"}};
  for (const std::vector<std::string> &args : cases) {
    ::Run r = mkindex(args);
    EXPECT_EQ(r.out, "Usage: mkindex [-d val] [-h] master ...\n"
                     "  -d val      trace every album line read when val is "
                     "not 0\n"
                     "  -h, --help  print this help and exit\n")
        << args[0];
    EXPECT_EQ(r.err, "") << args[0];
    EXPECT_EQ(r.status, 0) << args[0];
    EXPECT_FALSE(dir.exists("cat.kar")) << args[0];
  }
  // After -d, -h is the value of the trace switch.
  ::Run r = mkindex({"-d", "-h", "cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(dir.exists("cat.kar"));
}

// Each bad command line prints the Running line, its reason and the short usage on stderr, exits
// with status 1 and writes nothing. In "-d cat.mst" the master name is taken as the value, which
// leaves no file names.
TEST_F(Mkindex, BadCommandLinesGiveTheUsageAndStatusOne) {
  dir.write("cat.mst", "");
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-x", "cat.mst"}, "Invalid option (-x)\n"},
      {{"-d1", "-verbose", "cat.mst"}, "Invalid option (-verbose)\n"},
      {{"-", "cat.mst"}, "Invalid option (-)\n"},
      {{"-d"}, "mkindex: option -d needs a value\n"},
      {{}, "No file names given\n"},
      {{"-d", "2"}, "No file names given\n"},
      {{"-d", "cat.mst"}, "No file names given\n"},
  };
  for (auto &c : cases) {
    ::Run r = mkindex(c.args);
    std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(r.out, "") << what;
    EXPECT_EQ(r.err, running(static_cast<int>(c.args.size())) + c.err + kUsage)
        << what;
    EXPECT_EQ(r.status, 1) << what;
    EXPECT_FALSE(dir.exists("cat.kar")) << what;
  }
}

// A master that cannot be opened is reported with the system's reason, and the next master is
// still processed. Each master reports its own totals. Data files are looked for next to their
// master, so one.mst reads a/x.dat. The status is 1 because one master failed.
TEST_F(Mkindex, MissingMasterDoesNotStopTheOthers) {
  dir.write("a/one.mst", "x.dat|cd\n");
  dir.write("a/x.dat", "Red|One|1|2|3\nBlue|Two|1|2|3\n");
  dir.write("two.mst", "y.dat|cd\n");
  dir.write("y.dat", "Kay|Three|1|2|3\n");
  ::Run r = mkindex({"nope.mst", "a/one.mst", "two.mst"});
  EXPECT_EQ(r.out,
            "Processing master file nope.mst\n"
            "Processing master file a/one.mst\n"
            "\tProcessing data file x.dat ... 2 entries found\n"
            "Processing master file two.mst\n"
            "\tProcessing data file y.dat ... 1 entries found\n");
  EXPECT_EQ(r.err, running(3) +
                       "mkindex: Unable to open master file nope.mst\n"
                       "mkindex: No such file or directory\n"
                       "mkindex: Processing complete, 1 files and 2 albums "
                       "found.\n"
                       "mkindex: Processing complete, 1 files and 1 albums "
                       "found.\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(dir.exists("nope.kar"));
  EXPECT_EQ(dir.read("a/one.kar"),
            "rd          |000|001|0\nblu         |000|002|14\n" +
                trailer("002"));
  EXPECT_EQ(dir.read("two.kti"), "thr         |000|001|0\n" + trailer("001"));
  EXPECT_EQ(dir.read("a/one.kcu"), "");
  EXPECT_EQ(dir.read("two.kcu"), "");
}

// The key files take the master path cut at its last '.' after the final '/'. A dot in a folder
// name is no extension.
TEST_F(Mkindex, KeyFileNamesComeFromTheMasterPathCutAtItsExtension) {
  struct {
    std::string master, base;
  } cases[] = {
      {"cat", "cat"},
      {"./cat", "./cat"},
      {"my.music/cat", "my.music/cat"},
      {"my.music/cat.v2.mst", "my.music/cat.v2"},
  };
  for (auto &c : cases) {
    ScratchDir d;
    d.write(c.master, "rock|cd\n");
    // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the folder is empty.
    std::string folder = c.master.substr(0, c.master.rfind('/') + 1);
    d.write(folder + "rock.dat", "Red|One|1|2|3\n");
    ::Run r = run_program(MKINDEX_BIN, {c.master}, "", d.path());
    EXPECT_EQ(r.status, 0) << c.master;
    EXPECT_EQ(d.read(c.base + ".kar"), "rd          |000|001|0\n" + trailer("001"))
        << c.master;
    EXPECT_EQ(d.read(c.base + ".kti"), "n           |000|001|0\n" + trailer("001"))
        << c.master;
    EXPECT_EQ(d.read(c.base + ".kcu"), "") << c.master;
  }
}

// The data file is read under its master name with any extension replaced by .dat: rock.txt is
// read as rock.dat and gives Red, never Wrong. The name shown on stdout stays as written in the
// master.
TEST_F(Mkindex, DataFilesAreReadUnderTheExtensionDat) {
  dir.write("cat.mst", "rock.txt|cd\nrock|cassette\nsub.d/jazz|rec\n");
  dir.write("rock.dat", "Red|One|1|2|3\n");
  dir.write("rock.txt", "Wrong|Wrong|1|2|3\n");
  dir.write("sub.d/jazz.dat", "Blue|Two|1|2|3\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file rock.txt ... 1 entries found\n"
            "\tProcessing data file rock ... 1 entries found\n"
            "\tProcessing data file sub.d/jazz ... 1 entries found\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"),
            "rd          |000|001|0\n"
            "rd          |001|001|0\n"
            "blu         |002|001|0\n" +
                trailer("003"));
}

// An absolute data path is not joined to the master's folder sub/.
TEST_F(Mkindex, AbsoluteDataFileNamesAreUsedAsTheyAre) {
  dir.write("sub/cat.mst", dir.file("elsewhere/rock.dat") + "|cd\n");
  dir.write("elsewhere/rock.dat", "Red|One|1|2|3\n");
  ::Run r = mkindex({"sub/cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("sub/cat.kar"), "rd          |000|001|0\n" + trailer("001"));
}

// Carriage returns count: Blue sits at 15 + 12 + 2 = 29. A CRLF master line is read like a plain
// one.
TEST_F(Mkindex, CrlfDataFilePositionsCountBothBytes) {
  dir.write("cat.mst", "a.dat|cd\r\n");
  dir.write("a.dat",
            "Red|One|1|2|3\r\n"
            "  cut|1:00\r\n"
            "\r\n"
            "Blue|Two|1|2|3\r\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("cat.kar"),
            "rd          |000|001|0\nblu         |000|002|29\n" + trailer("002"));
  EXPECT_EQ(dir.read("cat.kti"),
            "n           |000|001|0\ntw          |000|002|29\n" + trailer("002"));
}

// Lines are read in pieces of at most 511 bytes. The first 511 bytes of the 603-byte cut are a cut
// piece, and the other 92 bytes start an album line at 511. The NUL byte ends the text of the
// album at 603. The 0x1A line at 620 is not an album, so Kay is at 630. The master's 515 blanks
// are passed over in pieces, leaving "cd" as a line of one field.
TEST_F(Mkindex, LongLinesAndBinaryBytesAreReadInPieces) {
  std::string long_cut = "  " + std::string(600, 'c') + "\n";  // 603 bytes
  std::string bin("\xff\x01\x00Red|One|1|2|3\n", 17);          // 17 bytes
  dir.write("cat.mst", "a.dat|cd\n" + std::string(515, ' ') + "cd\n");
  dir.write("a.dat", long_cut + bin + "\x1a" "Blue|Two\n" + "Kay|T|1|2|3");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "Processing master file cat.mst\n"
            "\tProcessing data file a.dat ... "
            "flds[0] >>" + std::string(91, 'c') + "<<\n"
            "flds[0] >>\xff\x01<<\n"
            "3 entries found\n");
  // The piece after 511 bytes of the cut line counts as an album line.
  // The bytes of the second are no UTF-8: 0xFF is the Latin-1 y with
  // diaeresis.
  EXPECT_EQ(dir.read("cat.kar"),
            "c           |000|001|511\n"
            "y           |000|002|603\n"
            "ky          |000|003|630\n" +
                trailer("003"));
  EXPECT_EQ(r.err, running(1) +
                       "mkindex: Album 1 for file 0 (a.dat) has 1 fields "
                       "instead of 5\n"
                       "mkindex: Album 2 for file 0 (a.dat) has 1 fields "
                       "instead of 5\n"
                       "mkindex: 1 fields read from master file cat\n"
                       "\t(instead of 2) >>cd<<\n"
                       "mkindex: Processing complete, 1 files and 3 albums "
                       "found.\n");
}

// The output files are opened before any data file is read, so stdout stops after the master's own
// line.
TEST_F(Mkindex, KeyFileThatCannotBeOpenedEndsWithStatusOne) {
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("cat.kti/inside", "");  // a folder where the file should be
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.out, "Processing master file cat.mst\n");
  EXPECT_EQ(r.err, running(1) +
                       "mkindex: Unable to open output file cat.kti\n"
                       "mkindex: Is a directory\n");
  EXPECT_EQ(r.status, 1);
}

// The write failure surfaces only after the totals, named by key file and reason, and it makes the
// status 1.
TEST_F(Mkindex, KeyFileThatCannotBeWrittenEndsWithStatusOne) {
  dir.write("cat.mst", "a.dat|cd\n");
  dir.write("a.dat", "Red|One|1|2|3\n");
  ASSERT_EQ(symlink("/dev/full", dir.file("cat.kar").c_str()), 0);
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.err, running(1) +
                       "mkindex: Processing complete, 1 files and 1 albums "
                       "found.\n"
                       "mkindex: Unable to write cat.kar\n"
                       "mkindex: No space left on device\n");
  EXPECT_EQ(r.status, 1);
}

// What is not a regular file is refused at once: a FIFO would block the
// open, /dev/zero would be read without end, and a folder would pass for
// an empty file.
TEST_F(Mkindex, FilesThatAreNotRegularAreRefused) {
  // Each kind of file is tried first as the master, which is refused with status 1, then as a data
  // file, which gives 0 entries while b.dat is still indexed and the status stays 0.
  struct {
    const char *label;
    void (*make)(const std::string &path);
    const char *reason;
  } kinds[] = {
      {"folder", [](const std::string &p) { mkdir(p.c_str(), 0755); },
       "Is a directory"},
      {"fifo", [](const std::string &p) { mkfifo(p.c_str(), 0644); },
       "No such device"},
      {"zero", [](const std::string &p) { (void)!symlink("/dev/zero", p.c_str()); },
       "No such device"},
  };
  for (auto &k : kinds) {
    ScratchDir d;
    k.make(d.file("cat.mst"));
    ::Run r = run_program(MKINDEX_BIN, {"cat.mst"}, "", d.path());
    EXPECT_EQ(r.out, "Processing master file cat.mst\n") << k.label;
    EXPECT_EQ(r.err, running(1) + "mkindex: Unable to open master file cat.mst\n" +
                         "mkindex: " + k.reason + "\n")
        << k.label;
    EXPECT_EQ(r.status, 1) << k.label;
    EXPECT_FALSE(d.exists("cat.kar")) << k.label;

    ScratchDir e;
    e.write("cat.mst", "a.dat|cd\nb.dat|cd\n");
    e.write("b.dat", "Red|One|1|2|3\n");
    k.make(e.file("a.dat"));
    r = run_program(MKINDEX_BIN, {"cat.mst"}, "", e.path());
    EXPECT_EQ(r.out, "Processing master file cat.mst\n"
                     "\tProcessing data file a.dat ... 0 entries found\n"
                     "\tProcessing data file b.dat ... 1 entries found\n")
        << k.label;
    EXPECT_EQ(r.status, 0) << k.label;
  }
}

// "y.mst/" names a folder: no hidden key files are written inside it.
TEST_F(Mkindex, MasterNamedWithATrailingSlashWritesNothing) {
  // The master path ends in '/', so the base cut at the extension is "y.mst/" itself; the run
  // fails instead of writing y.mst/.kar.
  mkdir(dir.file("y.mst").c_str(), 0755);
  ::Run r = mkindex({"y.mst/"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(dir.exists("y.mst/.kar"));
}

}  // namespace

// The sample catalogue indexes as the earlier builds indexed it: the key
// files in sample-keys are theirs, byte for byte.  The one text that is
// not ASCII, the Greek title of Mossgrove's album, had the empty key and
// now has its own.
TEST(MkindexSample, KeysOfTheSampleCatalogueAreUnchangedSaveTheGreekTitle) {
  // The sample catalogue is copied into a fresh folder and indexed, then compared with the stored
  // key files.
  ScratchDir dir;
  for (const char *name : {"music.mst", "cd.dat", "tapes.dat", "vinyl.dat"})
    dir.write(name, source_file(std::string("examples/") + name));
  ::Run r = run_program(MKINDEX_BIN, {"music.mst"}, "", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::string old_kti = source_file("tests/mkindex/sample-keys/music.kti");
  const std::string empty = "            |000|011|";
  const std::string greek = "\xce\xbd\xcf\x85\xcf\x87\xcf\x84\xce\xb5\xcf\x81|000|011|";
  // Makes sure the blank-key line of album 011 exists before editing: replace at npos would throw
  // std::out_of_range.
  ASSERT_NE(old_kti.find(empty), std::string::npos);
  std::string kti = old_kti;
  kti.replace(kti.find(empty), empty.size(), greek);
  EXPECT_EQ(dir.read("music.kar"), source_file("tests/mkindex/sample-keys/music.kar"));
  EXPECT_EQ(dir.read("music.kti"), kti);
  EXPECT_EQ(dir.read("music.kcu"), source_file("tests/mkindex/sample-keys/music.kcu"));
}

// Keys of other scripts are cut to whole characters within 12 bytes and
// filled with blanks; the same words in UTF-8 and in Latin-1 bytes get
// the same keys.
TEST_F(Mkindex, KeysOfEveryScriptAreWholeCharactersAndEncodingsAgree) {
  dir.write("cat.mst", "a.dat|cd\n");
  // Keys are cut to whole characters within 12 bytes and filled with blanks: "b" plus three 3-byte
  // characters is 10 bytes, plus 2 blanks. The second and third lines hold the same words in UTF-8
  // and in Latin-1 bytes.
  const std::string first = "b総会屋総|キルケ~総会屋総|x|y|z\n";
  const std::string second = "Caf\xc3\xa9|M\xc3\xbcller|x|y|z\n";
  const std::string third = "Caf\xe9|M\xfcller|x|y|z\n";
  const std::string cuts1 = "  総会屋総会屋|1:00\n  Ｎｉｇｈｔ|1:00\n";
  const std::string cuts2 = "  Stra\xc3\x9f" "e|1:00\n";
  dir.write("a.dat", first + cuts1 + second + cuts2 + third + "  Stra\xdf" "e|1:00\n");
  ::Run r = mkindex({"cat.mst"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, running(1) + "mkindex: Processing complete, 1 files and 3 "
                                "albums found.\n");
  // Positions are byte counts, so they are computed from the sizes of the multi-byte strings
  // rather than written out.
  const size_t at2 = first.size() + cuts1.size();
  const size_t at3 = at2 + second.size() + cuts2.size();
  const std::string p2 = std::to_string(at2), p3 = std::to_string(at3);
  EXPECT_EQ(dir.read("cat.kar"), "b総会屋  |000|001|0\n"
                                 "cf          |000|002|" + p2 + "\n"
                                 "cf          |000|003|" + p3 + "\n" +
                                     trailer("003"));
  EXPECT_EQ(dir.read("cat.kti"), "キルケ   |000|001|0\n"
                                 "総会屋総|000|001|0\n"
                                 "mulr        |000|002|" + p2 + "\n"
                                 "mulr        |000|003|" + p3 + "\n" +
                                     trailer("003"));
  EXPECT_EQ(dir.read("cat.kcu"), "総会屋総|000|001|0\n"
                                 "nght        |000|001|0\n"
                                 "strs        |000|002|" + p2 + "\n"
                                 "strs        |000|003|" + p3 + "\n");
}
