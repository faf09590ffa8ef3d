// albums-import on CD images cut by cue sheets: a sheet beside the image
// or inside it, several files, Latin-1 text, each bad sheet, and what a
// second import reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio.h"
#include "session.h"

namespace {

// Three tracks, the second with a gap before it, the third at 3.51 s;
// the image is 4.5 s long.
const char *const kSheet =
    "REM DATE 1999\n"
    "PERFORMER \"The Band\"\n"
    "TITLE \"Three Tones\"\n"
    "FILE \"Album.flac\" WAVE\n"
    "  TRACK 01 AUDIO\n"
    "    TITLE \"One\"\n"
    "    INDEX 01 00:00:00\n"
    "  TRACK 02 AUDIO\n"
    "    TITLE \"Two\"\n"
    "    PERFORMER \"Guest\"\n"
    "    INDEX 00 00:01:70\n"
    "    INDEX 01 00:02:00\n"
    "  TRACK 03 AUDIO\n"
    "    TITLE \"Three\"\n"
    "    PERFORMER \"The Band\"\n"
    "    INDEX 01 00:03:38\n";

// The data file expected from kSheet: an album line of artist|title|date|format|folder, then one
// line a track. Track 1 runs from 0 to 2.000 s, so track 2's gap is not taken off it. Track 2 runs
// from 2.000 s to 3:38, which is 263/75 = 3.507 s, so it lasts 1.507 s. Track 3 runs to the 4.5 s
// end, 0.993 s. Only Two shows a performer, since Three's equals the album's.
const char *const kAlbum =
    "The Band|Three Tones|1999|FLAC|Disc\n"
    " One|0:02\n"
    " Two|0:02|Guest\n"
    " Three|0:01\n";

// The image of 4.5 s, tagged as one track.
void make_image(const ScratchDir &dir, const std::string &name) {
  // The image's own tags differ from the sheet's, so "Three Tones" in the result shows the sheet
  // was used, and "Tagged Album" shows the tags were.
  make_audio(dir, name, Kind::FLAC, 4.5);
  tag_audio(dir, name,
            {{"ARTIST", {"Tag Artist"}},
             {"ALBUM", {"Tagged Album"}},
             {"TITLE", {"Whole"}},
             {"TRACKNUMBER", {"1"}}});
}

std::string run_ok(const std::string &cmd) {
  // EXPECT rather than ASSERT, so a failed command is reported and the test goes on.
  EXPECT_EQ(system(cmd.c_str()), 0) << cmd;
  return cmd;
}

// The record's cut and part lines, in order.
std::string cut_lines(const ScratchDir &dir) {
  std::string rec = dir.read("music.imp"), out;
  for (size_t at = 0; at < rec.size();) {
    // Each line is taken with its newline, and only lines starting with C or P are kept; the loop
    // counts on the record ending in a newline.
    size_t end = rec.find('\n', at);
    std::string line = rec.substr(at, end - at + 1);
    at = end + 1;
    if (line[0] == 'C' || line[0] == 'P')
      out += line;
  }
  return out;
}

// Replaces a file's bytes with junk of its size, its time kept: an import
// that reads it again fails on it.
void junk_keeping_time(const ScratchDir &dir, const std::string &name) {
  std::string path = dir.file(name);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The junk has the file's old size, and the times are set back below, so only the bytes differ
  // from what an import recorded.
  dir.write(name, std::string(static_cast<size_t>(st.st_size), 'x'));
  // utimensat takes the access time first and the modification time second.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(CueImport, ASheetBesideAnImageMakesOneAlbumOfItsTracks) {
  ScratchDir dir;
  make_image(dir, "lib/Disc/Album.flac");
  dir.write("lib/Disc/Album.cue", kSheet);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  // Two files are counted: the image and the sheet.
  EXPECT_EQ(r.err,
            "music.mst: 1 album (1 new, 0 changed, 0 gone) from 2 files in 1 "
            "folder\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("music-import-01.dat"), kAlbum);
  // Each cut's part of the image: samples at 44.1 kHz, 588 to a frame.
  std::string image = dir.file("lib/Disc/Album.flac");
  // Each C line carries the cut's length in ms, and its P line the start and end in samples, with
  // the end left empty at the image's end. 88200 is 2 s. 154644 is 263 frames of 588, and 154644 /
  // 44.1 rounds to 3507 ms, less 2000 gives 1507.
  EXPECT_EQ(cut_lines(dir),
            "C|music-import-01.dat|1|1|2000|One|" + image + "\nP|0|88200\n"
            "C|music-import-01.dat|1|2|1507|Two|" + image + "\nP|88200|154644\n"
            "C|music-import-01.dat|1|3|993|Three|" + image + "\nP|154644|\n");
}

TEST(CueImport, ASheetInsideTheFlacFileCutsItToo) {
  // The two ways metaflac stores a sheet in a FLAC file: as a CUESHEET tag holding the text, or as
  // a cue sheet metadata block.
  struct {
    const char *label;
    const char *embed;  // metaflac's option, the sheet's path after it
    const char *album;
  } cases[] = {
      {"tag", "--set-tag-from-file=CUESHEET=", kAlbum},
      // The table of tracks has no titles: the album is the tags'.
      {"block", "--import-cuesheet-from=",
       "Tag Artist|Tagged Album||FLAC|Disc\n"
       " Track 01|0:02\n"
       " Track 02|0:02\n"
       " Track 03|0:01\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir dir;
    // A table of tracks needs the CD's rate and whole frames.
    dir.write("Album.wav", wav_bytes((339 * 588 + 0.5) / 44100, 44100));
    // flac makes no folders: when the first try fails, lib/Disc is made and the encode is run
    // again.
    run_ok("flac -s -o " + dir.file("lib/Disc/Album.flac") + " " +
           dir.file("Album.wav") + " 2>/dev/null || (mkdir -p " +
           dir.file("lib/Disc") + " && flac -s -o " +
           dir.file("lib/Disc/Album.flac") + " " + dir.file("Album.wav") + ")");
    tag_audio(dir, "lib/Disc/Album.flac",
              {{"ARTIST", {"Tag Artist"}},
               {"ALBUM", {"Tagged Album"}},
               {"TITLE", {"Whole"}},
               {"TRACKNUMBER", {"1"}}});
    dir.write("sheet.cue", kSheet);
    // The single quotes keep the option and the sheet's path one shell word.
    run_ok("metaflac '" + std::string(c.embed) + dir.file("sheet.cue") +
           "' " + dir.file("lib/Disc/Album.flac"));
    ::Run r = run_import(dir, {"music.mst", "lib"});
    EXPECT_EQ(r.err,
              "music.mst: 1 album (1 new, 0 changed, 0 gone) from 1 file in 1 "
              "folder\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(dir.read("music-import-01.dat"), c.album);
    // The record keeps the sheet: the image is not read again when another
    // album comes.
    junk_keeping_time(dir, "lib/Disc/Album.flac");
    make_audio(dir, "lib/Other/01 a.flac", Kind::FLAC);
    r = run_import(dir, {"music.mst"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string data = dir.read("music-import-01.dat");
    // find rather than equality, as the data file now holds the other album too.
    EXPECT_NE(data.find(c.album), std::string::npos) << data;
  }
}

TEST(CueImport, ASheetBesideTheImageComesBeforeTheOneInsideIt) {
  ScratchDir dir;
  make_image(dir, "lib/Disc/Album.flac");
  dir.write("sheet.cue", kSheet);
  run_ok("metaflac --set-tag-from-file=CUESHEET=" + dir.file("sheet.cue") +
         " " + dir.file("lib/Disc/Album.flac"));
  std::string beside = kSheet;
  // 5 is the length of "Two" with its quotes. Only the sheet beside the image says Deux, so Deux
  // in the result shows that sheet won.
  beside.replace(beside.find("\"Two\""), 5, "\"Deux\"");
  dir.write("lib/Disc/Album.cue", beside);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "The Band|Three Tones|1999|FLAC|Disc\n"
            " One|0:02\n"
            " Deux|0:02|Guest\n"
            " Three|0:01\n");
}

TEST(CueImport, ABadSheetInsideTheFlacFileIsToldAndTheFileImportedWhole) {
  ScratchDir dir;
  make_image(dir, "lib/Disc/Album.flac");
  dir.write("sheet.cue",
            "FILE \"C:\\rips\\Album.wav\" WAVE\n"
            "TRACK 01 AUDIO\nINDEX 01 00:02:00\n"
            "TRACK 02 AUDIO\nINDEX 01 00:01:00\n");
  run_ok("metaflac --set-tag-from-file=CUESHEET=" + dir.file("sheet.cue") +
         " " + dir.file("lib/Disc/Album.flac"));
  ::Run r = run_import(dir, {"music.mst", "lib"});
  // The message names the FLAC file rather than a .cue, since the sheet lives inside it.
  EXPECT_EQ(r.err, "albums-import: " + dir.file("lib/Disc/Album.flac") +
                       ": its cue sheet, line 5: INDEX 01 does not come after "
                       "the index before it; sheet not used\n"
                       "music.mst: 1 album (1 new, 0 changed, 0 gone) from 1 "
                       "file in 1 folder; 1 file skipped\n");
  EXPECT_EQ(r.status, 2);
  // Imported as one track from its tags: 4.5 s shows as 0:05, and the date field is empty.
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "Tag Artist|Tagged Album||FLAC|Disc\n Whole|0:05\n");
}

TEST(CueImport, ASheetOfSeveralFilesInLatin1) {
  ScratchDir dir;
  // Three files are counted: the two WAVs and the sheet.
  dir.write("lib/Multi/a.wav", wav_bytes(2.0));
  dir.write("lib/Multi/b.wav", wav_bytes(3.0));
  // The second track's gap lies at the end of the first file.
  dir.write("lib/Multi/multi.cue",
            "TITLE \"Caf\xe9 Songs\"\n"
            "PERFORMER \"Ren\xe9\"\n"
            "FILE \"a.wav\" WAVE\n"
            "  TRACK 01 AUDIO\n    TITLE \"Cr\xe8me\"\n    INDEX 01 00:00:00\n"
            "  TRACK 02 AUDIO\n    TITLE \"Br\xfbl\xe9\x65\"\n"
            "    INDEX 00 00:01:00\n"
            "FILE \"b.wav\" WAVE\n    INDEX 01 00:00:00\n");
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.err,
            "music.mst: 1 album (1 new, 0 changed, 0 gone) from 3 files in 1 "
            "folder\n");
  EXPECT_EQ(r.status, 0);
  // Latin-1 bytes come out as UTF-8, so E9 becomes C3 A9. The e after é is written \x65 because a
  // plain e would extend the hex escape. Track 1 is all of a.wav, 2 s, and track 2 all of b.wav, 3
  // s: its INDEX 00 in a.wav does not shorten track 1.
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "Ren\xc3\xa9|Caf\xc3\xa9 Songs||WAV|Multi\n"
            " Cr\xc3\xa8me|0:02\n"
            " Br\xc3\xbbl\xc3\xa9\x65|0:03\n");
  // Whole files: no part lines.
  EXPECT_EQ(cut_lines(dir).find("\nP|"), std::string::npos);
}

TEST(CueImport, ABadSheetIsToldWithItsLineAndTheImageImportedWhole) {
  const std::string head = "FILE \"Album.flac\" WAVE\n";
  const struct {
    std::string sheet;
    const char *told;  // after the sheet's path
  } cases[] = {
      {head + "TRACK 01 AUDIO\nINDEX 01 00:02:00\nTRACK 02 AUDIO\n"
              "INDEX 01 00:01:00\n",
       ": line 5: INDEX 01 does not come after the index before it"},
      {head + "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
              "INDEX 01 00:04:40\n",
       ": line 5: INDEX 01 past the end of its file (0:05 long)"},
      {head + "TRACK 01 AUDIO\nTITLE x\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n",
       ": line 2: TRACK 01 has no INDEX 01"},
      {std::string("FILE \"Album.flac\" WAVE\n\0\0\0\0", 27),
       ": line 2: not text"},
      {"FILE \"/etc/Album.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
       ": line 1: FILE names a file outside the sheet's folder"},
      {"FILE \"../Disc/Album.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
       ": line 1: FILE names a file outside the sheet's folder"},
      {"REM\nFILE \"Other.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
       ": line 2: FILE \"Other.flac\" is not there"},
      {"FILE \"Album.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n",
       ": line 1: FILE \"Album.bin\" is not an audio file it reads"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.told);
    ScratchDir dir;
    make_image(dir, "lib/Disc/Album.flac");
    // Album.bin exists, so the BINARY case is refused for its type and not for a missing file.
    dir.write("lib/Disc/Album.bin", "raw");
    dir.write("lib/Disc/Album.cue", c.sheet);
    std::string told = "albums-import: " + dir.file("lib/Disc/Album.cue") +
                       c.told + "; sheet not used\n";
    ::Run r = run_import(dir, {"music.mst", "lib"});
    EXPECT_EQ(r.err, told +
                         "music.mst: 1 album (1 new, 0 changed, 0 gone) from "
                         "1 file in 1 folder; 1 file skipped\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(dir.read("music-import-01.dat"),
              "Tag Artist|Tagged Album||FLAC|Disc\n Whole|0:05\n");
    // Told again, until mended.
    r = run_import(dir, {"music.mst"});
    EXPECT_EQ(r.status, 2);
    // A bad sheet is not remembered as settled: the next run tells of it again and again returns
    // 2.
    EXPECT_EQ(r.err.substr(0, told.size()), told);
  }
}

TEST(CueImport, AnUnchangedImageIsNotReadAgainAndAChangedSheetUpdatesTheAlbum) {
  ScratchDir dir;
  make_image(dir, "lib/Disc/Album.flac");
  dir.write("lib/Disc/Album.cue", kSheet);
  // ASSERT, since every later step reads this import's record.
  ASSERT_EQ(run_import(dir, {"music.mst", "lib"}).status, 0);
  std::string record = dir.read("music.imp");

  // Neither the image nor the sheet is read: their bytes may be anything.
  junk_keeping_time(dir, "lib/Disc/Album.flac");
  junk_keeping_time(dir, "lib/Disc/Album.cue");
  ::Run r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err,
            "music.mst: 1 album (0 new, 0 changed, 0 gone) from 2 files in 1 "
            "folder\n");
  EXPECT_EQ(r.status, 0);
  // The record is byte for byte the same, so nothing was read or rewritten.
  EXPECT_EQ(dir.read("music.imp"), record);
  // Nor when another album makes the import look at every file.
  make_audio(dir, "lib/Other/01 a.flac", Kind::FLAC);
  r = run_import(dir, {"music.mst"});
  // Three files: the image, its sheet and the new FLAC.
  EXPECT_EQ(r.err,
            "music.mst: 2 albums (1 new, 0 changed, 0 gone) from 3 files in 1 "
            "folder\n");
  // The new album follows in the data file, so only its start is compared.
  EXPECT_EQ(dir.read("music-import-01.dat").substr(0, strlen(kAlbum)), kAlbum);

  // A retitled track is read.
  std::string sheet = kSheet;
  sheet.replace(sheet.find("\"Two\""), 5, "\"Deux\"");
  // The new sheet is one byte longer and written now, so both its size and its time differ from
  // what the record holds.
  dir.write("lib/Disc/Album.cue", sheet);
  r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err,
            "music.mst: 2 albums (0 new, 1 changed, 0 gone) from 3 files in 1 "
            "folder\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(dir.read("music-import-01.dat").find(" Deux|0:02|Guest\n"),
            std::string::npos);
}

}  // namespace
