// Sessions of albums-render without audio: the playlists byte for byte,
// the line per side, and every refusal with its message, its exit status
// and no partial file.
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tape_fixture.h"

namespace {

using tape::Side;

TEST_F(RenderTape, WritesAPlaylistPerSideThatHoldsCuts) {
  // Side 2 is left empty, so no playlist is written for it. Low has no cut artist, so its album's
  // artists "Tone Band~Nora" appear with "~" shown as ", ". High keeps its own artist, Guest.
  save({{"Side A", "Tone Band", {low, high}}, {}, {"", "", {high}}});
  ::Run r = render({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Side 1 holds 3 s of cuts plus a 4 s leader and one 2 s gap, which makes 00:09, leaving 2700 -
  // 9 = 2691 s, shown as 44:51. Side 3 has one cut, so no gap: 1 + 4 = 00:05.
  EXPECT_EQ(r.out,
            "Side 1: 2 cuts, 00:09 with gaps and leader, 44:51 left on a "
            "45:00 side\n"
            "Side 3: 1 cuts, 00:05 with gaps and leader, 44:55 left on a "
            "45:00 side\n");
  EXPECT_EQ(dir.read("t-side1.m3u8"),
            "#EXTM3U\n"
            "#EXTINF:2,Tone Band, Nora - Low\n" +
                dir.file("low.wav") +
                "\n"
                "#EXTINF:1,Guest - High\n" +
                dir.file("high.flac") + "\n");
  EXPECT_EQ(dir.read("t-side3.m3u8"),
            "#EXTM3U\n#EXTINF:1,Guest - High\n" + dir.file("high.flac") + "\n");
  // Without -a no audio is rendered, and any name beginning with "." would be a temporary file
  // left behind.
  EXPECT_FALSE(dir.exists("t-side2.m3u8"));
  EXPECT_FALSE(dir.exists("t-side1.wav"));
  EXPECT_FALSE(tape::temp_left(dir));
}

TEST_F(RenderTape, SideLineCountsLeaderGapsAndTheTapeLength) {
  struct {
    std::vector<std::string> args;
    int tapelen;
    std::string line;
  } cases[] = {
      {{}, 2700,
       "Side 1: 2 cuts, 00:09 with gaps and leader, 44:51 left on a 45:00 "
       "side\n"},
      {{"-g", "0", "-l", "0"}, 3,
       "Side 1: 2 cuts, 00:03 with gaps and leader, 00:00 left on a 00:03 "
       "side\n"},
      {{"-g", "5", "-l", "10"}, 10,
       "Side 1: 2 cuts, 00:18 with gaps and leader, *** over by 00:08\n"},
  };
  for (const auto &c : cases) {
    // Each save overwrites cat.imp and t.dmp, so every case renders only its own tape length.
    save({{"", "", {low, high}}}, c.tapelen);
    ::Run r = render(c.args);
    EXPECT_EQ(r.status, 0) << c.line;
    EXPECT_EQ(r.out, c.line);
  }
}

TEST_F(RenderTape, AppendedSaveFileRendersItsLastWorkingSet) {
  save({{"", "", {low}}});
  std::string first = dir.read("t.dmp");
  save({{"", "", {high}}});
  // Concatenating two save files gives one holding two configurations. The renderer warns on
  // standard error and renders the second, so side 1 holds only High.
  dir.write("t.dmp", first + dir.read("t.dmp"));
  ::Run r = render({});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "\nThis file holds 2 saved configurations; the last one is "
            "loaded.\n");
  EXPECT_EQ(dir.read("t-side1.m3u8"),
            "#EXTM3U\n#EXTINF:1,Guest - High\n" + dir.file("high.flac") + "\n");
}

TEST_F(RenderTape, FilesGoBesideTheSaveFileOrToTheOutputFolder) {
  save({{"", "", {low}}});
  // From another folder: the master file is found, and the playlist
  // written, beside the save file.
  ::Run r = run_program(RENDER_BIN, {dir.file("t.dmp")}, "", "/");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.exists("t-side1.m3u8"));
  // The folder given to -o must already exist (see the "output folder missing" refusal), and the
  // playlist written into it must match the one written beside the save file.
  dir.write("out/keep", "");
  r = render({"-o", "out"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("out/t-side1.m3u8"), dir.read("t-side1.m3u8"));
}

TEST_F(RenderTape, BadOptionsAreRefused) {
  save({{"", "", {low}}});
  const std::string usage =
      "Usage: albums-render [-h] [-a] [-g seconds] [-l seconds] [-o dir] "
      "save.dmp\n";
  struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-g", "x", "t.dmp"}, "albums-render: -g x: invalid (0 to 32767 seconds)\n"},
      {{"-l", "-1", "t.dmp"},
       "albums-render: -l -1: too small (0 to 32767 seconds)\n"},
      {{"-z", "t.dmp"}, "albums-render: unknown option -z\n" + usage},
      {{"--helper", "t.dmp"}, "albums-render: unknown option --helper\n" + usage},
      {{"t.dmp", "-g"}, "albums-render: option -g needs a value\n" + usage},
      {{}, usage},
      {{"t.dmp", "t.dmp"}, usage},
  };
  for (const auto &c : cases) {
    ::Run r = run_program(RENDER_BIN, c.args, "", dir.path());
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(dir.exists("t-side1.m3u8"));
  }
}

// Each refusal: what is changed before the run, the arguments, the exit
// status, standard error, and the playlists that must (and only they) be
// written.  @ in a message stands for the test's folder.
struct Refusal {
  // Given to SCOPED_TRACE so that a failure names its case.
  const char *name;
  // Run after the fixture's files are rewritten, to change the record, the save file or the audio
  // files for this case.
  std::function<void(RenderTape &)> setup;
  std::vector<std::string> args;
  int status;
  // Each "@" is replaced with the test folder's path before comparing.
  std::string err;
  // Playlist names expected afterwards; every other side's playlist must be absent.
  std::vector<std::string> written;
};

class Refusals : public RenderTape {
 protected:
  // Each case starts from the fixture's files, without earlier outputs.
  void check(const Refusal &c) {
    SCOPED_TRACE(c.name);
    // All cases of one test share the folder, so playlists written by an earlier case are removed
    // first.
    for (const std::string &n : tape::listing(dir))
      if (n.compare(0, 6, "t-side") == 0)
        remove(dir.file(n).c_str());
    // SetUp rewrites the catalogue and the audio files and resets record, undoing what an earlier
    // case's setup changed.
    SetUp();
    c.setup(*this);
    ::Run r = run_program(RENDER_BIN, c.args, "", dir.path());
    std::string err = c.err;
    for (size_t at; (at = err.find('@')) != std::string::npos;)
      err.replace(at, 1, dir.path());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, err);
    // Sides 1 to 4 are checked, so an extra playlist fails just as a missing one does.
    for (int s = 1; s <= 4; s++) {
      std::string name = "t-side" + std::to_string(s) + ".m3u8";
      bool wanted = false;
      for (const std::string &w : c.written)
        wanted = wanted || w == name;
      EXPECT_EQ(dir.exists(name), wanted) << name;
    }
    // A refused run must not leave a partial temporary file behind.
    EXPECT_FALSE(tape::temp_left(dir));
  }
};

const char kNotSave[] =
    "albums-render: t.dmp: not a save file (expected one that albums writes "
    "with S, Save Tape Configuration)\n";
const char kRefused[] =
    "albums-render: t.dmp: not a save file that albums would load\n";

TEST_F(Refusals, NothingWritten) {
  // Every case here exits with status 1 and writes no playlist at all.
  const Refusal cases[] = {
      {"save file missing", [](RenderTape &) {}, {"nosuch.dmp"}, 1,
       "albums-render: cannot read save file nosuch.dmp\n"
       "albums-render: No such file or directory\n",
       {}},
      {"not a save file", [](RenderTape &t) { t.dir.write("t.dmp", "hello\n"); },
       {"t.dmp"}, 1, kNotSave, {}},
      {"a master file", [](RenderTape &) {}, {"cat.mst"}, 1,
       "albums-render: cat.mst: not a save file (expected one that albums "
       "writes with S, Save Tape Configuration)\n",
       {}},
      {"an empty file", [](RenderTape &t) { t.dir.write("t.dmp", ""); },
       {"t.dmp"}, 1, kNotSave, {}},
      {"save file cut short",
       [](RenderTape &t) {
         t.save({{"", "", {t.low}}});
         std::string s = t.dir.read("t.dmp");
         // Cutting the file just before the side 1 header leaves the loader with no side line, and
         // the loader's own messages come before the renderer's refusal.
         t.dir.write("t.dmp", s.substr(0, s.find("* Tape Side 1")));
       },
       {"t.dmp"}, 1,
       "\nWrong number of fields (-1) for Tape Side Line.\n"
       "\nCorrupted Load File.\n" + std::string(kRefused),
       {}},
      {"catalogue missing",
       [](RenderTape &t) {
         t.save({{"", "", {t.low}}});
         std::string s = t.dir.read("t.dmp");
         // The save file names the catalogue only by the first "cat.mst" it holds; the missing one
         // is looked for in the save file's folder.
         s.replace(s.find("cat.mst"), 7, "gone.mst");
         t.dir.write("t.dmp", s);
       },
       {"t.dmp"}, 1,
       "albums-render: catalogue @/gone.mst not found\n"
       "albums-render: No such file or directory\n",
       {}},
      // Another size is no refusal by itself: a cut that no longer traces
      // as planned is.
      {"catalogue of another size, a cut of another length",
       [](RenderTape &t) {
         // The first "|1000|" in the record is High's length field, and 1600 ms shows as 00:02.
         // The save file also claims 2 data files and 3 albums, but the message says it is the
         // changed cut, not the counts, that causes the refusal.
         t.record.replace(t.record.find("|1000|"), 6, "|1600|");
         t.dir.write("cat.imp", t.record);
         t.dir.write("t.dmp",
                     tape::save_file("cat.mst", 2, 3, 2700, {t.sines},
                                     {{"", "", {t.low}}, {"", "", {t.high}}}));
       },
       {"t.dmp"}, 1,
       "albums-render: t.dmp: the catalogue changed since the tape was saved "
       "(2 data files then, 1 now; 3 albums then, 2 now): side 2, cut 1 "
       "(High) no longer traces to its file: it lasts 00:02 now, not 00:01\n",
       {}},
      {"another number of sides",
       [](RenderTape &t) {
         std::string s = tape::save_file("cat.mst", 1, 2, 2700, {t.sines},
                                         {{"", "", {t.low}}});
         // With one data file and two albums the save line begins "1|2|4|", so this sets the
         // maximum number of sides to 6.
         s.replace(s.find("|2|4|"), 5, "|2|6|");
         t.dir.write("t.dmp", s);
       },
       {"t.dmp"}, 1,
       "Wrong number of Max. Tape Sides (6 instead of 4)\n" +
           std::string(kRefused),
       {}},
      {"output folder missing", [](RenderTape &t) { t.save({{"", "", {t.low}}}); },
       {"-o", "nodir", "t.dmp"}, 1,
       "albums-render: nodir: No such file or directory\n", {}},
      {"output folder a file", [](RenderTape &t) { t.save({{"", "", {t.low}}}); },
       {"-o", "t.dmp", "t.dmp"}, 1, "albums-render: t.dmp: Not a directory\n",
       {}},
      // Checked before the cuts are decoded: the cut that does not decode
      // is never reached.
      {"output folder missing, with audio",
       [](RenderTape &t) {
         // High's path now leads to a file that cannot decode, so an error about it would show
         // that the cuts were decoded before the folder was checked.
         t.dir.write("junk.mp3", std::string(4000, 'j'));
         t.record.replace(t.record.find(t.dir.file("high.flac")),
                          t.dir.file("high.flac").size(), t.dir.file("junk.mp3"));
         t.save({{"", "", {t.low, t.high}}});
       },
       {"-a", "-o", "nodir", "t.dmp"}, 1,
       "albums-render: nodir: No such file or directory\n", {}},
      {"record unreadable",
       [](RenderTape &t) {
         t.record += "C|cd.dat|1|x|1000|Odd|/x.wav\n";
         t.save({{"", "", {t.low}}});
       },
       {"t.dmp"}, 1,
       "albums-render: cat.imp: line 8: album or cut number is not a number "
       "from 1\n",
       {}},
  };
  for (const Refusal &c : cases)
    check(c);
}

TEST_F(Refusals, MissingCutDropsItsSide) {
  // Here the status is 2: a side with any cut that cannot be traced gets no playlist, while the
  // other sides are still written.
  const Refusal cases[] = {
      {"catalogue typed by hand",
       [](RenderTape &t) {
         t.two_sides();
         // Without cat.imp, every cut on every side is reported as not imported, and no playlist
         // is written.
         remove(t.dir.file("cat.imp").c_str());
       },
       {"t.dmp"}, 2,
       "albums-render: side 1, cut 1 (Low): its album was not imported\n"
       "albums-render: side 1, cut 2 (High): its album was not imported\n"
       "albums-render: side 2, cut 1 (Typed): its album was not imported\n",
       {}},
      {"cut typed in by hand on an album without cuts",
       [](RenderTape &t) {
         // Old Tape is kept with no cuts, so the typed entry on side 2 cannot be traced.
         t.save({{"", "", {t.low, t.high}}, {"", "", {t.typed}}}, 2700,
                {t.sines, {"Old Tape", "Hand Typed", {}}});
       },
       {"t.dmp"}, 2,
       "albums-render: side 2, cut 1 (Typed): it was typed in by hand and "
       "has no file\n",
       {"t-side1.m3u8"}},
      {"album changed since the import",
       [](RenderTape &t) {
         // Low's title in the record no longer matches its kept cut, so side 1 is dropped while
         // side 2 is still written.
         t.record.replace(t.record.find("|Low|"), 5, "|Low (live)|");
         t.save({{"", "", {t.low, t.high}}, {"", "", {t.high}}});
       },
       {"t.dmp"}, 2,
       "albums-render: side 1, cut 1 (Low): its album has changed since the "
       "import\n",
       {"t-side2.m3u8"}},
      {"file gone",
       [](RenderTape &t) {
         t.save({{"", "", {t.low}}, {"", "", {t.low, t.high}}});
         // The file is removed after saving, so High traces but is gone at render time; one
         // closing line says how to import again.
         remove(t.dir.file("high.flac").c_str());
       },
       {"t.dmp"}, 2,
       "albums-render: side 2, cut 2 (High): its file is gone: "
       "@/high.flac: No such file or directory\n"
       "albums-render: files are gone since the import: run albums-import "
       "cat.mst (naming the folder they moved to, if they moved), then "
       "render again\n",
       {"t-side1.m3u8"}},
      {"files gone, told once what to run",
       [](RenderTape &t) {
         t.save({{"", "", {t.low}}, {"", "", {t.low, t.high}}});
         remove(t.dir.file("high.flac").c_str());
         // Each missing cut is reported at each place it stands, so Low appears twice, but the
         // closing hint is printed only once.
         remove(t.dir.file("low.wav").c_str());
       },
       {"t.dmp"}, 2,
       "albums-render: side 1, cut 1 (Low): its file is gone: "
       "@/low.wav: No such file or directory\n"
       "albums-render: side 2, cut 1 (Low): its file is gone: "
       "@/low.wav: No such file or directory\n"
       "albums-render: side 2, cut 2 (High): its file is gone: "
       "@/high.flac: No such file or directory\n"
       "albums-render: files are gone since the import: run albums-import "
       "cat.mst (naming the folder they moved to, if they moved), then "
       "render again\n",
       {}},
      {"cut typed in by hand on an imported album",
       [](RenderTape &t) {
         // Cut index 5 is past Sines's two cuts, so the entry counts as typed in by hand.
         tape::Entry extra{0, 5, 60, "Encore", ""};
         t.save({{"", "", {t.low, extra}}, {"", "", {t.high}}});
       },
       {"t.dmp"}, 2,
       "albums-render: side 1, cut 2 (Encore): its album has no such cut; it "
       "was typed in by hand\n",
       {"t-side2.m3u8"}},
  };
  for (const Refusal &c : cases)
    check(c);
}

}  // namespace
