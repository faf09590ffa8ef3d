// albums-import as a user runs it: folders of real audio files in, a
// catalogue that albums opens out, with the messages, exit statuses and
// file bytes the user sees.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <taglib/mp4file.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

#include "audio.h"
#include "session.h"

namespace {

// The twelve key files, in an order that tests read by position. Index 3 is music.sar, whose text
// HandTyped compares, and the whole list is compared file by file against what index_catalogue
// writes.
const char *const kKeyFiles[] = {"music.kar", "music.kti", "music.kcu",
                                 "music.sar", "music.sti", "music.scu",
                                 "music.kaw", "music.ktw", "music.kcw",
                                 "music.saw", "music.stw", "music.scw"};

// Every file of the catalogue, by name, for comparing whole catalogues.
std::vector<std::string> catalogue_files(const ScratchDir &) {
  // The argument is not used. Every catalogue in these tests has the same fixed names: the master,
  // the record, two data files and then the twelve key files, sixteen in all. A name is listed
  // even when a test's catalogue has no such file, so callers compare whatever dir.read gives for
  // it.
  std::vector<std::string> names = {"music.mst", "music.imp",
                                    "music-import-01.dat",
                                    "music-import-02.dat"};
  names.insert(names.end(), std::begin(kKeyFiles), std::end(kKeyFiles));
  return names;
}

// The catalogue's bytes, but for the record's W lines: they note when
// each file was written.
std::string snapshot(const ScratchDir &dir) {
  std::string all;
  // Each file's text is preceded by a "== name" line. Text moved from one file to the next
  // therefore still changes the snapshot.
  for (const std::string &n : catalogue_files(dir)) {
    std::string text = dir.read(n);
    all += "== " + n + "\n";
    // The loop walks the text line by line, keeping each line's newline. A last line without one
    // runs to the end of the text, so it is kept rather than lost.
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      end = end == std::string::npos ? text.size() : end + 1;
      // A line is dropped only when it begins with "W|". The same two bytes later in a line do not
      // count. Two imports of an unchanged library then give equal snapshots although their write
      // times differ.
      if (text.compare(at, 2, "W|") != 0)
        all += text.substr(at, end - at);
      at = end;
    }
  }
  return all;
}

// Leftovers of an import that did not finish.
std::string temp_files(const ScratchDir &dir) {
  ::Run r = run_program("/bin/sh", {"-c", "ls -a | grep import-tmp || true"}, "",
                      dir.path());
  // ls -a lists hidden names too, and grep keeps those containing import-tmp, one a line. "||
  // true" turns grep's failure on no match into success. The result is "" exactly when no such
  // name is left in the folder.
  return r.out;
}

// Returns the names directly in the scratch folder, without "." and "..", in whatever order
// readdir gives. The list is empty when the folder cannot be opened.
std::vector<std::string> names_in(const ScratchDir &dir) {
  std::vector<std::string> names;
  DIR *d = opendir(dir.path().c_str());
  if (d == nullptr)
    return names;
  while (struct dirent *e = readdir(d))
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
      names.push_back(e->d_name);
  closedir(d);
  return names;
}

// The names in the catalogue's folder that are neither the catalogue's own
// files nor the library: what an import would have left behind.
std::string extra_files(const ScratchDir &dir) {
  std::string extra;
  // A name is added with its newline when it is neither lib nor one of catalogue_files. ""
  // therefore means the import left no file of its own beside the catalogue.
  for (const std::string &n : names_in(dir)) {
    std::vector<std::string> own = catalogue_files(dir);
    if (n != "lib" && std::find(own.begin(), own.end(), n) == own.end())
      extra += n + "\n";
  }
  return extra;
}

// Builds the four tags most tests give a file, one value each. The track number is written as
// decimal text, so 1 becomes "1".
Tags album_tags(const std::string &artist, const std::string &album,
                const std::string &title, int track) {
  return {{"ARTIST", {artist}},
          {"ALBUM", {album}},
          {"TITLE", {title}},
          {"TRACKNUMBER", {std::to_string(track)}}};
}

// Each file sits in its own subfolder of lib named by its label, so each is an album of its own.
// The cases are listed in byte order of their album titles, all by one artist; for example "M4A"
// sorts before "MP3" because '4' < 'P'. The expected data file is built in that same order.
TEST(Formats, EveryFormatIsReadWithItsTagsFormatAndTime) {
  struct {
    const char *label;  // album title and folder
    const char *file;
    Kind kind;
    Id3 id3;
    const char *format;
    const char *time;
  } cases[] = {
      {"AIFF", "a.aiff", Kind::AIFF, Id3::V24, "AIFF", "0:01"},
      {"FLAC", "a.flac", Kind::FLAC, Id3::V24, "FLAC", "0:03"},
      {"M4A", "a.m4a", Kind::M4A, Id3::V24, "M4A", "0:01"},
      {"MP3 v1", "a.mp3", Kind::MP3, Id3::V1_ONLY, "MP3", "0:03"},
      {"MP3 v23", "a.mp3", Kind::MP3_NOXING, Id3::V23, "MP3", "0:03"},
      {"MP3 v24", "a.mp3", Kind::MP3, Id3::V24, "MP3", "0:03"},
      {"Ogg", "a.ogg", Kind::OGG, Id3::V24, "Ogg", "0:03"},
      {"Opus", "a.opus", Kind::OPUS, Id3::V24, "Opus", "0:03"},
      {"WAV", "a.wav", Kind::WAV, Id3::V24, "WAV", "0:03"},
      {"WavPack", "a.wv", Kind::WAVPACK, Id3::V24, "WavPack", "0:03"},
  };
  ScratchDir dir;
  std::string expected;
  for (const auto &c : cases) {
    std::string name = std::string("lib/") + c.label + "/" + c.file;
    // Every file is made 2.6 seconds long. The time each should show differs by format, as the
    // time column of cases gives it.
    make_audio(dir, name, c.kind, 2.6);
    Tags tags = album_tags("Kestrel", std::string("Album ") + c.label,
                           std::string("Song ") + c.label, 1);
    // ID3v1 holds a year only.
    tags["DATE"] = {c.id3 == Id3::V1_ONLY ? "2003" : "2003-04-05"};
    // Both spellings of DATE become just 2003 in the album line: the catalogue keeps the year
    // only.
    tag_audio(dir, name, tags, c.id3);
    // An album line holds artist, album, year, format and the folder below lib. Each track line is
    // a space, the title and the time.
    expected += std::string("Kestrel|Album ") + c.label + "|2003|" + c.format +
                "|" + c.label + "\n Song " + c.label + "|" + c.time + "\n";
  }
  ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
  // There are ten albums but one folder: the count is of folders named on the command line, not of
  // the subfolders found below them.
  EXPECT_EQ(r.err, "music.mst: 10 albums (10 new, 0 changed, 0 gone) from 10 "
                   "files in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(dir.read("music-import-01.dat"), expected);
  // The master gains one line naming the new data file, with the type cd because no -t is given.
  EXPECT_EQ(dir.read("music.mst"), "music-import-01.dat|cd\n");
}

TEST(Formats, VbrMp3WithoutXingHeaderIsMeasuredNotEstimated) {
  ScratchDir dir;
  // A 40-second VBR MP3 with no Xing header. Nothing in the file states its length, so an estimate
  // from the first frame's bit rate can miss badly.
  make_tagged(dir, "lib/v.mp3", Kind::MP3_VBR,
              album_tags("Kestrel", "Quiet", "Long Quiet", 1), 40);
  // The fixture shows the fault: the estimate is far from the truth.
  int estimate = taglib_length_ms(dir.file("lib/v.mp3"));
  // The estimate must be more than 10 s off 40,000 ms. That makes the 0:40 expected below
  // impossible to reach by taking TagLib's figure.
  EXPECT_GT(std::abs(estimate - 40000), 10000) << estimate;
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The tags name the album, so the folder field is "." for a file lying directly in lib. The year
  // field stays empty because no DATE was given.
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "Kestrel|Quiet||MP3|.\n"
            " Long Quiet|0:40\n");
}

// The samples ffmpeg decodes of a file, at its own rate, in milliseconds.
double ffmpeg_ms(const std::string &path, int rate) {
  ::Run r = run_program("/usr/bin/ffmpeg",
                        {"-nostdin", "-loglevel", "error", "-i", path, "-ac",
                         "1", "-ar", std::to_string(rate), "-f", "s16le", "-"},
                        "", "/");
  // The decode is mono signed 16-bit, so each sample is two bytes. For example, 229,320 bytes at
  // 44,100 Hz are 114,660 samples, which is 2,600 ms. A failing ffmpeg gives -1, which no real
  // length comes near.
  return r.status == 0 ? r.out.size() / 2 * 1000.0 / rate : -1;
}

// The length the record gives the file at path, from its F line
// (F|size|mtime|format|length|...|path); -1 when there is none.
long recorded_ms(const ScratchDir &dir, const std::string &path) {
  std::string rec = dir.read("music.imp");
  std::string tail = "|" + path + "\n";
  // Only F lines that follow a newline are found, so an F line at the very start of the record
  // would be missed. Each search starts one byte past the last hit.
  for (size_t at = rec.find("\nF|"); at != std::string::npos;
       at = rec.find("\nF|", at + 1)) {
    // For a last line with no newline, end is npos and substr runs to the end of the record. That
    // line lacks tail's "\n" and so never matches.
    size_t end = rec.find('\n', at + 1);
    std::string line = rec.substr(at + 1, end - at);
    // The bar at the front of tail makes the match cover the whole last field. A longer path that
    // merely ends in the same text is passed over.
    if (line.size() < tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0)
      continue;
    size_t bar = 0;
    // Four bars are stepped past: those after F, size, mtime and format. This leaves bar at the
    // length field, and atol stops at the next bar. In "F|1200|…|FLAC|2600|…" it returns 2600.
    for (int i = 0; i < 4; i++)
      bar = line.find('|', bar) + 1;
    return std::atol(line.c_str() + bar);
  }
  // -1 means no F line in the record ends with this path.
  return -1;
}

TEST(Formats, AnM4aTimedByItsTagIsTheLengthDecoded) {
  // No edit list; the iTunSMPB tag gives the priming (1024), the padding
  // and the samples between, as some encoders write it.
  ScratchDir dir;
  // 2.6 s at 44,100 Hz is 114,660 samples, the 0x1BFE4 that the tag below states as the real
  // length.
  dir.write("src.wav", wav_bytes(2.6, 44100));
  dir.write("lib/a.m4a", "");
  // ffmpeg runs in the scratch folder, so src.wav and lib/a.m4a are relative to it. Without -y it
  // would not replace the empty lib/a.m4a written just before.
  ASSERT_EQ(run_program("/usr/bin/ffmpeg",
                        {"-nostdin", "-loglevel", "error", "-y", "-i",
                         "src.wav", "-c:a", "aac", "-use_editlist", "0",
                         "lib/a.m4a"},
                        "", dir.path()).status, 0);
  {
    // The file is opened and saved in its own block, so TagLib's object is destroyed before the
    // import reads the file.
    TagLib::MP4::File f(dir.file("lib/a.m4a").c_str());
    // 0x400 is the 1024 samples of priming and 0x1C the 28 of padding. 0x1BFE4 = 114,660 is the
    // count of real samples between them.
    f.tag()->setItem("----:com.apple.iTunes:iTunSMPB",
                     TagLib::StringList(" 00000000 00000400 0000001C "
                                        "000000000001BFE4 00000000 00000000"));
    ASSERT_TRUE(f.save());
  }
  // The fixture shows the fault: TagLib counts priming and padding.
  EXPECT_GT(taglib_length_ms(dir.file("lib/a.m4a")), 2620);
  ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
  ASSERT_EQ(r.status, 0) << r.err;
  long ms = recorded_ms(dir, dir.file("lib/a.m4a"));
  // 114,660 / 44,100 × 1000 = 2600 exactly. The record must hold that figure, not TagLib's longer
  // one.
  EXPECT_EQ(ms, 2600);  // 0x1BFE4 samples at 44.1 kHz
  // An independent decode must agree within 1 ms. The 2600 is thus checked against the audio
  // itself and not only against the tag that gave it.
  EXPECT_NEAR(ms, ffmpeg_ms(dir.file("lib/a.m4a"), 44100), 1.0);
}

TEST(BadInput, AFileCutShortIsSkippedWithWhatItHolds) {
  // The MP3s have a Xing (VBR) or Info (CBR) frame that counts their
  // bytes.
  struct {
    const char *name;
    Kind kind;
    // For example, part 4 on a 12-second FLAC leaves about a quarter of its bytes, which the error
    // calls 0:03 of its 0:12.
    int part;  // the file is cut to its size divided by part
    const char *err;
  } cases[] = {
      {"a.flac", Kind::FLAC, 4, "cut short: it holds 0:03 of its 0:12"},
      {"a.wav", Kind::WAV, 2, "cut short: it holds 0:06 of its 0:12"},
      {"a.aiff", Kind::AIFF, 3, "cut short: it holds 0:00 of its 0:01"},
      {"cbr.mp3", Kind::MP3, 2, "cut short: it holds 0:06 of its 0:12"},
      {"vbr.mp3", Kind::MP3, 2, "cut short: it holds 0:06 of its 0:12"},
  };
  // Each case gets a fresh folder with one good FLAC album beside the bad file, so the summary
  // always counts exactly one album.
  for (const auto &c : cases) {
    ScratchDir dir;
    make_tagged(dir, "lib/good/1.flac", Kind::FLAC,
                album_tags("Nora", "Lamp", "Hail", 1));
    // A noisy FLAC: frames of some size, so that a cut leaves many.
    std::string name = std::string("lib/bad/") + c.name;
    if (c.kind == Kind::FLAC) {
      std::string wav;
      // The generator is a linear congruential recurrence. It wraps modulo 2^32 in the unsigned s.
      // Its bits 16–23 and 24–31 make each two-byte sample, and 12 × 8000 = 96,000 samples are
      // written.
      for (unsigned i = 0, s = 9; i < 12 * 8000; i++) {
        s = s * 1103515245 + 12345;
        wav += static_cast<char>(s >> 16);
        wav += static_cast<char>(s >> 24);
      }
      // The first 44 bytes of a 12-second WAV from wav_bytes serve as the header, followed by the
      // noise as its samples.
      dir.write(name + ".wav", wav_bytes(12).substr(0, 44) + wav);
      // flac runs quietly (-s) and overwrites (-f) in the scratch folder, so name and name +
      // ".wav" resolve below it.
      ASSERT_EQ(run_program("/usr/bin/flac", {"-s", "-f", "-o", name, name + ".wav"},
                            "", dir.path()).status, 0);
      // The WAV lies in lib/bad. Left there, the walk would import it as well and the expected
      // summary would not hold.
      unlink(dir.file(name + ".wav").c_str());
    } else if (std::string(c.name) == "vbr.mp3") {
      dir.write(name + ".wav", wav_bytes(12));
      // -V 4 asks lame for variable bit rate, which makes this the vbr.mp3 case. The cbr.mp3 case
      // comes from make_audio.
      ASSERT_EQ(run_program("/usr/bin/lame", {"--quiet", "-V", "4", name + ".wav", name},
                            "", dir.path()).status, 0);
      unlink(dir.file(name + ".wav").c_str());
    } else {
      make_audio(dir, name, c.kind, 12);
    }
    std::string whole = dir.read(name);
    // Integer division: the file keeps size / part bytes, rounded down.
    dir.write(name, whole.substr(0, whole.size() / c.part));
    ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
    // The skipped file's line comes first, then the summary with its count of skipped files. A cut
    // file is reported, not imported with a shorter time.
    EXPECT_EQ(r.err, "albums-import: " + dir.file(name) + ": " + c.err +
                         "; skipped\n"
                         "music.mst: 1 album (1 new, 0 changed, 0 gone) from 1 "
                         "file in 1 folder; 1 file skipped\n")
        << c.name;
    // Exit status 2 means the import finished but skipped files; the good album is still written.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(dir.read("music-import-01.dat"), "Nora|Lamp||FLAC|good\n Hail|0:01\n");
    // Whole, the same file is imported.
    dir.write(name, whole);
    // No folder is named here, so the folders come from the record. The restored file has a new
    // size, so it is read again and must import cleanly.
    r = run_import(dir, {"-q", "music.mst"});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
  }
}

TEST(BadInput, AnMp3CutShortWithoutAnInfoFrameIsTimedByWhatItHolds) {
  // Nothing in the file says how long it was: its frames are counted.
  ScratchDir dir;
  make_tagged(dir, "lib/a.mp3", Kind::MP3_NOXING,
              album_tags("Nora", "Lamp", "Hail", 1), 12);
  std::string whole = dir.read("lib/a.mp3");
  // The file is cut to half of a 12-second MP3 without an Info frame. Its remaining frames are
  // counted to 0:06, and it is imported, not skipped.
  dir.write("lib/a.mp3", whole.substr(0, whole.size() / 2));
  ::Run r = run_import(dir, {"-q", "music.mst", "lib"});
  EXPECT_EQ(r.err, "music.mst: 1 album (1 new, 0 changed, 0 gone) from 1 "
                   "file in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  // The album comes from the tags; "." is the folder, since the file lies directly in lib.
  EXPECT_EQ(dir.read("music-import-01.dat"), "Nora|Lamp||MP3|.\n Hail|0:06\n");
}

TEST(Text, TagsAreMendedInTheCatalogue) {
  ScratchDir dir;
  // The expected line shows the mending. The leading space is trimmed and "|" becomes "/". The two
  // album artists are joined by "~", and a "~" inside a name becomes "-". The newline and the tab
  // become spaces.
  make_tagged(dir, "lib/a/1.flac", Kind::FLAC,
              {{"ALBUMARTIST", {" AC|DC", "Tilde~Band"}},
               {"ARTIST", {"Line\nBreak"}},
               {"ALBUM", {"Tab\tAlbum"}},
               {"TITLE", {"Bar|Title"}},
               {"TRACKNUMBER", {"1"}}});
  // This file has no TITLE, so its title comes from the file name without "02 - ". It shares the
  // album with the FLAC, so the album's format is "mixed".
  make_tagged(dir, "lib/a/02 - No Title.ogg", Kind::OGG,
              {{"ALBUMARTIST", {"AC|DC", "Tilde~Band"}},
               {"ALBUM", {"Tab\tAlbum"}}});
  // Untagged: the artist is Unknown Artist and the album is named after folder b. The title is the
  // file name without its number, its Latin-1 é turned into UTF-8.
  make_audio(dir, "lib/b/03 Caf\xe9.wav", Kind::WAV);  // a Latin-1 file name
  // Vorbis comments in Latin-1, which encoders refuse to write: written
  // as ASCII, then patched byte for byte.
  make_tagged(dir, "lib/c/1.flac", Kind::FLAC,
              {{"ARTIST", {"CafQ"}}, {"ALBUM", {"Latin"}}, {"TITLE", {"NaQve"}},
               {"TRACKNUMBER", {"1"}}});
  // Each patch replaces as many bytes as it removes, 4 for 4 and 5 for 5. The Vorbis comment
  // length fields stay right.
  std::string flac = dir.read("lib/c/1.flac");
  flac.replace(flac.find("CafQ"), 4, "Caf\xe9");
  flac.replace(flac.find("NaQve"), 5, "Na\xefve");
  dir.write("lib/c/1.flac", flac);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The expected albums follow artist order (AC/DC, Café, Unknown Artist), not folder order a, b,
  // c. "Line Break" is a third field because that track's artist differs from the album artist.
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "AC/DC~Tilde-Band|Tab Album||mixed|a\n"
            " Bar/Title|0:01|Line Break\n"
            " No Title|0:01\n"
            "Caf\xc3\xa9|Latin||FLAC|c\n"
            " Na\xc3\xafve|0:01\n"
            "Unknown Artist|b||WAV|b\n"
            " Caf\xc3\xa9|0:01\n");
}

// ID3v2.4 text frames that claim UTF-8 (encoding byte 3) but hold
// Latin-1 bytes, as some taggers write them, are read as Latin-1, as
// Vorbis comments are; a frame that is valid UTF-8 stays as it is.
TEST(Text, Id3FramesClaimingUtf8ButHoldingLatin1AreReadAsLatin1) {
  ScratchDir dir;
  const struct {
    const char *name, *title;
  } files[] = {{"lib/odd/1.mp3", "NaQve"}, {"lib/odd/2.mp3", "\xce\xa9\xce\xb4\xce\xae"}};
  int track = 0;
  for (const auto &f : files) {
    make_audio(dir, f.name, Kind::MP3);
    // false skips reading audio properties; only the tag is rewritten.
    TagLib::MPEG::File mp3(dir.file(f.name).c_str(), false);
    // true makes TagLib create an ID3v2 tag when the file has none.
    TagLib::ID3v2::Tag *tag = mp3.ID3v2Tag(true);
    const std::string number = std::to_string(++track);
    const std::pair<const char *, std::string> frames[] = {
        {"TPE1", "CafQ"}, {"TALB", "Latin"}, {"TIT2", f.title}, {"TRCK", number}};
    for (const auto &fr : frames) {
      // Each frame carries encoding byte 3 (UTF-8) and, once added, is owned by the tag.
      auto *frame = new TagLib::ID3v2::TextIdentificationFrame(fr.first, TagLib::String::UTF8);
      frame->setText(TagLib::String(fr.second, TagLib::String::UTF8));
      tag->addFrame(frame);
    }
    // The file is saved as ID3v2.4 alone. StripOthers removes any other tag, so no second tag is
    // left to read the names from.
    ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
                         TagLib::ID3v2::v4));
    // Patched byte for byte: the frames keep their sizes and their
    // encoding byte.
    std::string bytes = dir.read(f.name);
    // The byte before the text must be the encoding byte 3. The patch then edits frame text, not a
    // size or header byte.
    ASSERT_EQ(bytes.substr(bytes.find("CafQ") - 1, 5), "\x03" "CafQ");
    // "Caf\xe9" is four bytes for four, so the frame's size field stays right.
    bytes.replace(bytes.find("CafQ"), 4, "Caf\xe9");
    if (bytes.find("NaQve") != std::string::npos)
      bytes.replace(bytes.find("NaQve"), 5, "Na\xefve");
    dir.write(f.name, bytes);
  }
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Latin-1 é and ï come out as UTF-8. Tracks follow their TRCK numbers, 1 then 2.
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "Caf\xc3\xa9|Latin||MP3|odd\n"
            " Na\xc3\xafve|0:01\n"
            " \xce\xa9\xce\xb4\xce\xae|0:01\n");
}

TEST(Text, AlbumArtistAndYearAsOtherTaggersSpellThem) {
  ScratchDir dir;
  // "ALBUM ARTIST" with a space stands for ALBUMARTIST, and YEAR for DATE.
  make_tagged(dir, "lib/1.flac", Kind::FLAC,
              {{"ALBUM ARTIST", {"Kestrel"}}, {"ARTIST", {"Nora"}}, {"ALBUM", {"Lamp"}},
               {"TITLE", {"One"}}, {"YEAR", {"1999"}}, {"TRACKNUMBER", {"1"}}});
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Nora appears as a third field on the track line because she differs from the album artist
  // Kestrel.
  EXPECT_EQ(dir.read("music-import-01.dat"), "Kestrel|Lamp|1999|FLAC|.\n One|0:01|Nora\n");
}

TEST(Reimport, AddsChangesAndRemovesAndReadsOnlyWhatChanged) {
  ScratchDir dir;
  for (const char *album : {"Alpha", "Beta", "Gamma"})
    for (int t = 1; t <= 2; t++)
      make_tagged(dir, std::string("lib/") + album + "/" + std::to_string(t) + ".flac",
                  Kind::FLAC, album_tags("Kestrel", album, "Song " + std::to_string(t), t));
  ::Run r = run_import(dir, {"music.mst", "lib"});
  ASSERT_EQ(r.status, 0) << r.err;
  // This is the catalogue of the first import, compared with later ones only through snapshot, so
  // write times do not matter.
  std::string first = snapshot(dir);

  // No folder is named: the folders come from the record.
  r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err, "music.mst: 3 albums (0 new, 0 changed, 0 gone) from 6 files in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  // Nothing changed, so every byte except the W lines must be the same.
  EXPECT_EQ(snapshot(dir), first);

  // A file whose size and time are unchanged is not read again: its bytes
  // may be anything.
  std::string path = dir.file("lib/Alpha/1.flac");
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The junk has the same size as the file it replaces.
  std::string junk(static_cast<size_t>(st.st_size), 'x');
  dir.write("lib/Alpha/1.flac", junk);
  // The access and modification times are put back as they were. Had the import read this file
  // again, the junk would be skipped and Alpha would lose a song.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  make_tagged(dir, "lib/Delta/1.flac", Kind::FLAC, album_tags("Kestrel", "Delta", "New", 1));
  tag_audio(dir, "lib/Beta/2.flac", album_tags("Kestrel", "Beta", "Retitled", 2));
  // Together with the two lines above, this makes three changes at once: an album added, a track
  // retitled, an album removed with its folder.
  ASSERT_EQ(system(("rm -r '" + dir.file("lib/Gamma") + "'").c_str()), 0);
  r = run_import(dir, {"music.mst"});
  // 2 Alpha + 2 Beta + 1 Delta = 5 files. Delta is new, Beta changed and Gamma gone.
  EXPECT_EQ(r.err, "music.mst: 3 albums (1 new, 1 changed, 1 gone) from 5 files in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  // Alpha's songs still come from the record, though the bytes of 1.flac are now junk.
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "Kestrel|Alpha||FLAC|Alpha\n"
            " Song 1|0:01\n"
            " Song 2|0:01\n"
            "Kestrel|Beta||FLAC|Beta\n"
            " Song 1|0:01\n"
            " Retitled|0:01\n"
            "Kestrel|Delta||FLAC|Delta\n"
            " New|0:01\n");
}

TEST(Reimport, LengthsOfAnEarlierMeasureAreMeasuredAgain) {
  // The L line of an earlier import's record: none when it counted an
  // MP3's delay and padding, "gapless" when it also took Ogg lengths
  // from TagLib and an MP3's frame count on trust.
  for (const char *old_line : {"", "L|gapless\n"}) {
    ScratchDir dir;
    make_tagged(dir, "lib/1.mp3", Kind::MP3, album_tags("Kestrel", "Alpha", "One", 1), 2.6);
    make_tagged(dir, "lib/2.opus", Kind::OPUS, album_tags("Kestrel", "Alpha", "Two", 2), 2.6);
    make_tagged(dir, "lib/3.flac", Kind::FLAC, album_tags("Kestrel", "Alpha", "Three", 3), 2.6);
    ASSERT_EQ(run_import(dir, {"music.mst", "lib"}).status, 0);
    std::string rec = dir.read("music.imp");
    // This L line is the one the current import writes.
    const std::string measured = "\nL|gapless, Ogg granule, MP3 bytes\n";
    size_t at = rec.find(measured);
    ASSERT_NE(at, std::string::npos);
    // The replacement starts after the leading newline and runs through the trailing one. For ""
    // the line vanishes; "L|gapless\n" takes its place otherwise.
    rec.replace(at + 1, measured.size() - 1, old_line);
    // What the earlier import made of the MP3 and the Opus file.
    for (const char *format : {"|MP3|", "|Opus|"}) {
      // The search finds the length field by its format and the 2600 ms given there, and writes
      // 2638, four digits for four. The rest of each F line is untouched.
      at = rec.find(format + std::string("2600|"));
      ASSERT_NE(at, std::string::npos) << format;
      rec.replace(at + strlen(format), 4, "2638");
    }
    dir.write("music.imp", rec);
    // The FLAC is not read again: its bytes may be anything.
    std::string path = dir.file("lib/3.flac");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The FLAC becomes junk of the same size and time, so it must be taken from the record. Only
    // the MP3 and the Opus file are measured again.
    dir.write("lib/3.flac", std::string(static_cast<size_t>(st.st_size), 'x'));
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    ::Run r = run_import(dir, {"music.mst"});
    // Measuring again changes no album: 0 changed, even though two recorded lengths go from 2638
    // back to 2600.
    EXPECT_EQ(r.err, "music.mst: 1 album (0 new, 0 changed, 0 gone) from 3 files in 1 folder\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(recorded_ms(dir, dir.file("lib/1.mp3")), 2600) << old_line;
    EXPECT_EQ(recorded_ms(dir, dir.file("lib/2.opus")), 2600) << old_line;
    // The record again carries the current L line, so the next import does not measure again.
    EXPECT_NE(dir.read("music.imp").find(measured), std::string::npos);
  }
}

TEST(Reimport, EditsToTheCatalogueAreNoticedWhenNoAudioFileChanged) {
  ScratchDir dir;
  // The master names one hand-typed data file. The import must keep it and add its own.
  dir.write("music.mst", "cd.dat|cd\n");
  dir.write("cd.dat", "Kestrel|Salt Road|x|1999|A\n");
  // The file has no TRACKNUMBER, so every summary below reports missing track numbers.
  make_tagged(dir, "lib/a/x.flac", Kind::FLAC, {{"ARTIST", {"Nora"}}, {"ALBUM", {"Lamp"}}});
  const std::string summary =
      "music.mst: 1 album (0 new, 0 changed, 0 gone) from 1 file in 1 folder\n"
      "  Nora|Lamp (a): missing track numbers\n";
  ::Run r = run_import(dir, {"music.mst", "lib"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string imported = dir.read("music-import-01.dat");
  // The same note must appear when nothing changed, taken from the record rather than from reading
  // the file again.
  r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err, summary);

  // A hand edit to an imported data file is replaced.
  dir.write("music-import-01.dat", "Nora|Lamp|edited|by|hand\n");
  r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err, summary);
  // The import writes back exactly the bytes of its own first run.
  EXPECT_EQ(dir.read("music-import-01.dat"), imported);

  // A hand-typed data file that changed is indexed again.
  dir.write("cd.dat", "Kestrel|Salt Road|x|1999|A\nJuniper|Glass|x|2001|B\n");
  r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err, summary);
  // The key file now has a line for Juniper. That shows the hand-typed file was indexed again
  // though the library had not changed.
  EXPECT_EQ(dir.read("music.sar"),
            "            |000|003|0\n"
            "junpr       |000|002|27\n"
            "kstrl       |000|001|0\n"
            "nr          |001|001|0\n");
}

// music.txt and music.mst share their record music.imp: after an import
// into music.txt, one into music.mst finds the library unchanged but must
// still write its own master file.
TEST(Reimport, AMasterFileOfAnotherExtensionIsWrittenThoughNothingChanged) {
  ScratchDir dir;
  make_tagged(dir, "lib/a/x.flac", Kind::FLAC,
              album_tags("Nora", "Lamp", "Song", 1));
  ::Run r = run_import(dir, {"music.txt", "lib"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Same folder, other master name: the shared record finds nothing new.
  r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.err,
            "music.mst: 1 album (0 new, 0 changed, 0 gone) from 1 file in 1 "
            "folder\n");
  EXPECT_EQ(r.status, 0);
  // music.mst did not exist before this run and is written now.
  EXPECT_EQ(dir.read("music.mst"), "music-import-01.dat|cd\n");
  // albums is driven by keystrokes on standard input. The search for nora must find the imported
  // album through music.mst.
  r = run_program(ALBUMS_BIN, {"music.mst"}, "k\na\nnora\n\n\n\n\nq\nx\ny\n",
                  dir.path());
  EXPECT_NE(r.out.find("1 matches for key string >>nr<<"), std::string::npos)
      << r.out << r.err;
}

TEST(Reimport, EveryFolderTheRecordNamesIsWalkedWhereverItsLineIs) {
  ScratchDir dir;
  make_tagged(dir, "one/a.flac", Kind::FLAC, album_tags("Kestrel", "Alpha", "Song", 1));
  make_tagged(dir, "two/b.flac", Kind::FLAC, album_tags("Nora", "Beta", "Song", 1));
  ::Run r = run_import(dir, {"music.mst", "one", "two"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string data = dir.read("music-import-01.dat");

  // The second folder's line moved to the end, as a hand edit might.
  std::string rec = dir.read("music.imp");
  // R lines name each folder by its absolute path.
  size_t at = rec.find("R|" + dir.file("two") + "\n");
  ASSERT_NE(at, std::string::npos);
  // The line is "R|", the path and a newline: the path's length plus three.
  std::string line = rec.substr(at, dir.file("two").size() + 3);
  rec.erase(at, line.size());
  // The line is appended at the very end of the record, after every other line.
  dir.write("music.imp", rec + line);
  r = run_import(dir, {"music.mst"});
  // Both folders are still walked and counted, and no album is taken for new or gone.
  EXPECT_EQ(r.err, "music.mst: 2 albums (0 new, 0 changed, 0 gone) from 2 files in 2 folders\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("music-import-01.dat"), data);
}

TEST(Reimport, OutputIsTheSameOnOneAndEightThreads) {
  ScratchDir lib, one, eight;
  // Six albums in three top folders A0–A2. Artist a % 2 and album a / 2 give six distinct pairs.
  // Track numbers run 4 down to 1 while file names run 1 to 4, so track order and name order
  // differ.
  for (int a = 0; a < 6; a++)
    for (int t = 1; t <= 4; t++)
      make_tagged(lib, "A" + std::to_string(a % 3) + "/" + std::to_string(a) + "/" +
                           std::to_string(t) + ".ogg",
                  Kind::OGG,
                  album_tags("Artist " + std::to_string(a % 2), "Album " + std::to_string(a / 2),
                             "Song " + std::to_string(t), 5 - t));
  ::Run r1 = run_import(one, {"music.mst", lib.path()}, 1);
  ::Run r8 = run_import(eight, {"music.mst", lib.path()}, 8);
  // Both runs import one shared library by absolute path into catalogues in separate folders.
  EXPECT_EQ(r1.status, 0) << r1.err;
  // The summary must match too, counts and disagreement lines alike.
  EXPECT_EQ(r8.err, r1.err);
  // Every catalogue file must be identical, except the W lines, however the work was split.
  EXPECT_EQ(snapshot(eight), snapshot(one));
}


TEST(HandTyped, LinesStayInPlaceAndKeysAreThoseOfReindex) {
  ScratchDir dir;
  // The master has CRLF after the first line and no newline after the last; both must be survived.
  dir.write("music.mst", "cd.dat|cd\r\ntapes.dat|cassette");
  dir.write("cd.dat", "Kestrel Avenue|Salt Road|x|1999|A\n Salt Road|3:10\n");
  dir.write("tapes.dat", "Aaaa|Zed|x|y|z\n Hail in July|4:00\n");
  make_tagged(dir, "lib/1.flac", Kind::FLAC, album_tags("Nora", "Lamp", "Hail", 1));
  ::Run r = run_import(dir, {"-t", "cassette", "music.mst", "lib"});
  ASSERT_EQ(r.status, 0) << r.err;
  // A newline is added after the last line before the new one. The CRLF is kept, and -t cassette
  // becomes the imported file's type.
  EXPECT_EQ(dir.read("music.mst"),
            "cd.dat|cd\r\ntapes.dat|cassette\nmusic-import-01.dat|cassette\n");
  // The hand-typed data file keeps its bytes.
  EXPECT_EQ(dir.read("cd.dat"), "Kestrel Avenue|Salt Road|x|1999|A\n Salt Road|3:10\n");

  // The user adds a line; the imported one keeps its place and its type.
  dir.write("music.mst", "cd.dat|cd\r\nmusic-import-01.dat|cassette\ntapes.dat|cassette\n");
  // A second song gives the reimport something to write, so the master is rewritten.
  make_tagged(dir, "lib/2.flac", Kind::FLAC, album_tags("Nora", "Lamp", "Salt", 2));
  r = run_import(dir, {"music.mst"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The master stays exactly as the user ordered it, with the imported line's type kept.
  EXPECT_EQ(dir.read("music.mst"),
            "cd.dat|cd\r\nmusic-import-01.dat|cassette\ntapes.dat|cassette\n");
  std::vector<std::string> ours;
  for (const char *k : kKeyFiles)
    ours.push_back(dir.read(k));
  // ours[3] is music.sar, a line per key with the blank key first.
  EXPECT_EQ(ours[3],
            "            |000|003|0\n"
            "            |002|001|0\n"
            "kstrlvnu    |000|001|0\n"
            "nr          |001|001|0\n");
  ::Run again = index_catalogue(dir, "music.mst");
  ASSERT_EQ(again.status, 0) << again.err;
  // Every key file the import wrote must equal what index_catalogue writes afresh from the same
  // master and data files.
  for (size_t i = 0; i < ours.size(); i++)
    EXPECT_EQ(ours[i], dir.read(kKeyFiles[i])) << kKeyFiles[i];
}

TEST(HandTyped, AFileOfAnotherOwnerIsNeverWritten) {
  ScratchDir dir;
  dir.write("music.mst", "music-import-01.dat|cd\n");
  dir.write("music-import-01.dat", "Kestrel|Salt Road|x|1999|A\n");
  // This file is in the folder but the master does not list it.
  dir.write("music-import-02.dat", "not listed, not ours\n");
  make_audio(dir, "lib/1 One.wav", Kind::WAV);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The new data file is numbered 03. The listed 01 and the unlisted 02 are both passed over.
  EXPECT_EQ(dir.read("music.mst"), "music-import-01.dat|cd\nmusic-import-03.dat|cd\n");
  // 01 is listed but was typed by hand, not imported; its bytes stay.
  EXPECT_EQ(dir.read("music-import-01.dat"), "Kestrel|Salt Road|x|1999|A\n");
  EXPECT_EQ(dir.read("music-import-02.dat"), "not listed, not ours\n");
  // The title is "One" from the file name "1 One", its leading number dropped.
  EXPECT_EQ(dir.read("music-import-03.dat"), "Unknown Artist|lib||WAV|.\n One|0:01\n");
}

TEST(Summary, TwentyDisagreementsAreListedThenACount) {
  ScratchDir dir;
  std::string wav = wav_bytes(0.05);
  std::string expected =
      "music.mst: 22 albums (22 new, 0 changed, 0 gone) from 22 files in 1 folder\n";
  for (int i = 0; i < 22; i++) {
    char name[32];
    // The folders are A00 to A21, each holding one untagged song. Every album then lacks track
    // numbers.
    snprintf(name, sizeof name, "A%02d", i);
    dir.write(std::string("lib/") + name + "/song.wav", wav);
    // Only the first twenty albums are named.
    if (i < 20)
      expected += std::string("  Unknown Artist|") + name + " (" + name +
                  "): missing track numbers\n";
  }
  // 22 − 20 = 2 albums are counted instead of named.
  expected += "  and 2 albums more\n";
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.err, expected);
  EXPECT_EQ(r.status, 0);
  r = run_import(dir, {"music.mst"});  // the same when nothing changed
  // "(22 new" is seven characters, replaced by "(0 new" for the second run, which finds all the
  // albums in the record.
  EXPECT_EQ(r.err, std::string(expected).replace(expected.find("(22 new"), 7, "(0 new"));
}

TEST(Summary, AStrayAlbumArtistKeepsTheAlbumWholeAndIsNamed) {
  // Album artists in Greek letters but one in Latin: one album, the
  // stray file named, and named again when nothing changed.
  ScratchDir dir;
  for (int n = 1; n <= 3; n++) {
    Tags tags = album_tags("Δόμνα Σαμίου", "Τραγούδια", "Song " + std::to_string(n), n);
    // File 2 alone spells the album artist in Latin letters.
    tags["ALBUMARTIST"] = {n == 2 ? "Domna Samiou" : "Δόμνα Σαμίου"};
    make_tagged(dir, "lib/Samiou/0" + std::to_string(n) + ".flac", Kind::FLAC, tags);
  }
  const std::string expected =
      "music.mst: 1 album (1 new, 0 changed, 0 gone) from 3 files in 1 folder\n"
      "  Δόμνα Σαμίου|Τραγούδια (Samiou): album artist \"Domna Samiou\" of "
      "02.flac taken for \"Δόμνα Σαμίου\"\n";
  ::Run r = run_import(dir, {"music.mst", "lib"});
  // The album stays whole under the Greek spelling, and the stray file is named in the summary.
  EXPECT_EQ(r.err, expected);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "Δόμνα Σαμίου|Τραγούδια||FLAC|Samiou\n"
            " Song 1|0:01\n Song 2|0:01\n Song 3|0:01\n");
  r = run_import(dir, {"music.mst"});
  // "(1 new" is six characters; the note must be repeated when nothing changed.
  EXPECT_EQ(r.err, std::string(expected).replace(expected.find("(1 new"), 6, "(0 new"));
}

TEST(Summary, ProgressOnATerminalOnlyAndNotWithQ) {
  ScratchDir dir;
  make_audio(dir, "lib/1 One.wav", Kind::WAV);
  // script gives the program a terminal and copies what it shows.
  ::Run shown = run_program("/usr/bin/script",
                            {"-qec", IMPORT_BIN " music.mst lib", "/dev/null"}, "", dir.path());
  EXPECT_EQ(shown.status, 0);
  // Each progress line starts with "\r\033[K", which returns to the line's start and clears it.
  EXPECT_NE(shown.out.find("\r\033[K1 files found, 0 read, 0 files a second"),
            std::string::npos) << shown.out;
  // The summary also starts with a clear, so the last progress line does not remain beside it.
  EXPECT_NE(shown.out.find("\r\033[Kmusic.mst: 1 album"), std::string::npos) << shown.out;
  ::Run quiet = run_program("/usr/bin/script",
                            {"-qec", IMPORT_BIN " -q music.mst", "/dev/null"}, "", dir.path());
  // With -q only the summary appears. The terminal turns its "\n" into "\r\n".
  EXPECT_EQ(quiet.out, "music.mst: 1 album (0 new, 0 changed, 0 gone) from 1 file in 1 folder\r\n");
}

TEST(BadInput, UnreadableFilesAreSkippedWithTheirReasonAndExitTwo) {
  ScratchDir dir;
  make_tagged(dir, "lib/good/1.flac", Kind::FLAC, album_tags("Nora", "Lamp", "Hail", 1));
  dir.write("lib/bad/empty.flac", "");
  make_audio(dir, "lib/bad/cut.flac", Kind::FLAC);
  // Only the first 20 bytes of a valid FLAC are kept.
  dir.write("lib/bad/cut.flac", dir.read("lib/bad/cut.flac").substr(0, 20));
  std::string noise;
  // 4000 bytes from the same kind of recurrence, one byte each from bits 16–23, with no MPEG frame
  // to be found.
  for (unsigned i = 0, s = 7; i < 4000; i++, s = s * 1103515245 + 12345)
    noise += static_cast<char>(s >> 16);
  dir.write("lib/bad/noise.mp3", noise);
  // Neither this text file, the FIFO nor the looping link draws a message in the expected output.
  dir.write("lib/bad/notes.txt", "not music, not a word about it");
  ASSERT_EQ(mkfifo(dir.file("lib/bad/fifo.mp3").c_str(), 0644), 0);
  // The link points back to lib, a folder already being walked.
  ASSERT_EQ(symlink("..", dir.file("lib/bad/loop").c_str()), 0);
  ASSERT_EQ(symlink("nowhere.flac", dir.file("lib/bad/dangling.flac").c_str()), 0);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  std::string lib = dir.path() + "/lib/bad/";
  // The four messages come in name order within lib/bad. The four skipped files are dangling, cut,
  // empty and noise, though the dangling link's message lacks "skipped".
  EXPECT_EQ(r.err,
            "albums-import: " + lib + "dangling.flac: cannot read: No such file or directory\n"
            "albums-import: " + lib + "cut.flac: not an audio file it can read; skipped\n"
            "albums-import: " + lib + "empty.flac: empty file; skipped\n"
            "albums-import: " + lib + "noise.mp3: no MPEG audio frames; skipped\n"
            "music.mst: 1 album (1 new, 0 changed, 0 gone) from 1 file in 1 folder; "
            "4 files skipped\n");
  EXPECT_EQ(r.status, 2);
  // The good album is still written alongside the skipped files.
  EXPECT_EQ(dir.read("music-import-01.dat"), "Nora|Lamp||FLAC|good\n Hail|0:01\n");
}

TEST(Walk, AFileSystemMountedInsideTheLibraryIsWalkedToo) {
  ScratchDir dir;
  make_tagged(dir, "src/a.flac", Kind::FLAC, album_tags("Kestrel", "Alpha", "One", 1));
  make_tagged(dir, "src/b.flac", Kind::FLAC, album_tags("Nora", "Beta", "Two", 1));
  // lib is made here so the first mount has a folder to cover.
  ASSERT_EQ(mkdir(dir.file("lib").c_str(), 0755), 0);
  // Two small file systems, the second mounted inside the first, in a
  // namespace of the test's own: their folders' numbers repeat.
  const char *const script =
      "mount -t tmpfs none lib && mkdir lib/x lib/mnt &&"
      " mount -t tmpfs none lib/mnt && mkdir lib/mnt/y &&"
      " cp src/a.flac lib/x && cp src/b.flac lib/mnt/y || exit 77;"
      " exec \"$0\" music.mst lib";
  ::Run r = run_program("/usr/bin/unshare", {"-rm", "/bin/sh", "-c", script, IMPORT_BIN}, "",
                        dir.path());
  // 77 comes from the script's own setup failing. An "unshare:" prefix means unshare itself could
  // not make the namespace. Either way the test is skipped, not failed.
  if (r.status == 77 || r.err.compare(0, 8, "unshare:") == 0)
    GTEST_SKIP() << "no mount namespace here: " << r.err;
  // With sh -c, the argument after the script becomes $0, so exec "$0" runs IMPORT_BIN inside the
  // namespace, in the scratch folder.
  EXPECT_EQ(r.err, "music.mst: 2 albums (2 new, 0 changed, 0 gone) from 2 files in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  // The second album's folder is given across the mount as mnt/y below lib.
  EXPECT_EQ(dir.read("music-import-01.dat"),
            "Kestrel|Alpha||FLAC|x\n"
            " One|0:01\n"
            "Nora|Beta||FLAC|mnt/y\n"
            " Two|0:01\n");
}

TEST(BadInput, UnreadableByPermission) {
  ScratchDir dir;
  make_audio(dir, "lib/a/1.flac", Kind::FLAC);
  make_audio(dir, "lib/b/1.flac", Kind::FLAC);
  // Mode 0: the file cannot be opened by anyone but root.
  chmod(dir.file("lib/a/1.flac").c_str(), 0);
  // Mode 0: the folder cannot be listed by anyone but root.
  chmod(dir.file("lib/b").c_str(), 0);
  // Permissions do not stop root: run as nobody then.
  std::vector<std::string> args = {IMPORT_BIN, "music.mst", "lib"};
  if (geteuid() == 0) {
    // Here, nobody must be able to enter the scratch folder, lib and lib/a. lib/b and lib/a/1.flac
    // stay at mode 0.
    chmod(dir.path().c_str(), 0777);
    chmod(dir.file("lib").c_str(), 0777);
    chmod(dir.file("lib/a").c_str(), 0777);
    // setpriv switches to nobody and nogroup with no supplementary groups, then runs IMPORT_BIN
    // with the rest of args.
    args.insert(args.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  }
  ::Run r = run_program(geteuid() == 0 ? "/usr/bin/setpriv" : IMPORT_BIN,
                        geteuid() == 0 ? args : std::vector<std::string>(args.begin() + 1, args.end()),
                        "", dir.path());
  // A folder of mode 0 cannot be listed even by its owner. lib/b gets its mode back before any
  // later step has to enter it.
  chmod(dir.file("lib/b").c_str(), 0755);
  std::string lib = dir.path() + "/lib/";
  // The folder's message has no "skipped", yet both it and the unopenable file are counted among
  // the 2 skipped.
  EXPECT_EQ(r.err,
            "albums-import: " + lib + "b: cannot read folder: Permission denied\n"
            "albums-import: " + lib + "a/1.flac: cannot open: Permission denied; skipped\n"
            "music.mst: 0 albums (0 new, 0 changed, 0 gone) from 0 files in 1 folder; "
            "2 files skipped\n");
  EXPECT_EQ(r.status, 2);
  // With no album read, the master is still written, empty.
  EXPECT_EQ(dir.read("music.mst"), "");
}

TEST(BadInput, NothingIsWrittenWhenTheCommandCannotBeDone) {
  struct {
    std::vector<std::string> args;
    const char *err;
  } cases[] = {
      {{"music.mst"}, "albums-import: music.mst: no folder to import; name one after the master file\n"},
      {{"music.mst", "nowhere"}, "albums-import: nowhere: No such file or directory\n"},
      {{"music.mst", "file.txt"}, "albums-import: file.txt: not a folder\n"},
      {{"-t", "tape", "music.mst", "lib"},
       "albums-import: invalid type tape (cd, or a word beginning with cas or rec)\n"},
      {{"music", "lib"},
       "albums-import: music: the master file's name needs an extension, such as music.mst\n"},
      {{}, "Usage: albums-import [-h] [-q] [-f folder] [-t type] master [folder ...]\n"},
      {{"-x", "music.mst", "lib"},
       "albums-import: invalid option -- 'x'\n"
       "Usage: albums-import [-h] [-q] [-f folder] [-t type] master [folder ...]\n"},
      {{"music.mst", "lib", "-f"},
       "albums-import: option -f needs a value\n"
       "Usage: albums-import [-h] [-q] [-f folder] [-t type] master [folder ...]\n"},
  };
  for (const auto &c : cases) {
    ScratchDir dir;
    // Each case starts with a file.txt and a lib holding one WAV. Any other name left afterwards
    // shows something was written.
    dir.write("file.txt", "x");
    make_audio(dir, "lib/1.wav", Kind::WAV);
    ::Run r = run_import(dir, c.args);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 1);
    // ls shows only the two names made here: no master, record, key or temporary file.
    EXPECT_EQ(run_program("/bin/ls", {}, "", dir.path()).out, "file.txt\nlib\n");
  }
}

TEST(BadInput, AFolderImportedBeforeAndNowGoneStopsTheImport) {
  ScratchDir dir;
  make_audio(dir, "old lib/1.wav", Kind::WAV);
  make_audio(dir, "lib2/1.wav", Kind::WAV);
  ASSERT_EQ(run_import(dir, {"music.mst", "old lib", "lib2"}).status, 0);
  std::string before = snapshot(dir);
  ASSERT_EQ(rename(dir.file("old lib").c_str(), dir.file("moved").c_str()), 0);
  // 'old lib' is quoted because of its space, while lib2 later is not.
  std::string way_out = "albums-import: " + dir.path() + "/old lib: imported "
                        "before but gone; nothing written (to drop it and its "
                        "albums: albums-import -f '" + dir.path() + "/old lib' ";
  ::Run r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err, way_out + "music.mst)\n");
  EXPECT_EQ(r.status, 1);
  // The folder it moved to, named: the command names it too.
  r = run_import(dir, {"-t", "cas", "music.mst", "moved"});
  // The suggested command keeps -t cas and names the moved folder by its absolute path.
  EXPECT_EQ(r.err, "albums-import: " + dir.path() + "/old lib: imported before "
                   "but gone; nothing written (to drop it and its albums: "
                   "albums-import -t cas -f '" + dir.path() + "/old lib' "
                   "music.mst " + dir.path() + "/moved)\n");
  EXPECT_EQ(r.status, 1);
  // Both gone: each named, the command drops both.
  ASSERT_EQ(rename(dir.file("lib2").c_str(), dir.file("moved2").c_str()), 0);
  // With both folders gone, each is named. Only the last message carries the command, with one -f
  // per folder.
  r = run_import(dir, {"music.mst"});
  EXPECT_EQ(r.err, "albums-import: " + dir.path() + "/old lib: imported before but gone\n"
                   "albums-import: " + dir.path() + "/lib2: imported before but gone; "
                   "nothing written (to drop them and their albums: albums-import -f '" +
                   dir.path() + "/old lib' -f " + dir.path() + "/lib2 music.mst)\n");
  EXPECT_EQ(r.status, 1);
  // None of the three refused runs changed the catalogue.
  EXPECT_EQ(snapshot(dir), before);
}

TEST(Reimport, AFolderForgottenTakesItsAlbumsAway) {
  ScratchDir dir;
  make_tagged(dir, "a/1.flac", Kind::FLAC, album_tags("Nora", "Lamp", "Hail", 1));
  make_tagged(dir, "b/1.flac", Kind::FLAC, album_tags("Kestrel", "Wire", "Rain", 1));
  ASSERT_EQ(run_import(dir, {"music.mst", "a", "b"}).status, 0);
  std::string before = snapshot(dir);
  ::Run r = run_import(dir, {"-f", "nowhere", "music.mst"});
  // A folder the record does not name is refused and nothing is written.
  EXPECT_EQ(r.err, "albums-import: " + dir.path() +
                       "/nowhere: not a folder this catalogue was imported from\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(snapshot(dir), before);
  // "b/" with its trailing slash matches the recorded folder b.
  r = run_import(dir, {"-f", "b/", "music.mst"});
  // b's album is counted as gone, and one folder remains.
  EXPECT_EQ(r.err, "music.mst: 1 album (0 new, 0 changed, 1 gone) from 1 file in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("music-import-01.dat"), "Nora|Lamp||FLAC|.\n Hail|0:01\n");
  // Forgotten for good: the next import does without it.
  r = run_import(dir, {"music.mst"});
  // The record no longer names b, so nothing is reported gone.
  EXPECT_EQ(r.err, "music.mst: 1 album (0 new, 0 changed, 0 gone) from 1 file in 1 folder\n");
}

TEST(Reimport, AMovedLibraryIsNotReadAgain) {
  ScratchDir dir;
  for (const char *album : {"Alpha", "Beta"})
    for (int t = 1; t <= 3; t++)
      make_tagged(dir, std::string("Library/") + album + "/" + std::to_string(t) + ".flac",
                  Kind::FLAC, album_tags("Kestrel", album, "Song " + std::to_string(t), t));
  ASSERT_EQ(run_import(dir, {"music.mst", "Library"}).status, 0);
  std::string data = dir.read("music-import-01.dat");
  ASSERT_EQ(rename(dir.file("Library").c_str(), dir.file("Music").c_str()), 0);
  // Every file but one keeps its size and time, and its tags can no
  // longer be read: read again, it would be skipped.
  for (const char *album : {"Alpha", "Beta"})
    for (int t = 1; t <= 3; t++) {
      std::string name = std::string("Music/") + album + "/" + std::to_string(t) + ".flac";
      struct stat st;
      ASSERT_EQ(stat(dir.file(name).c_str(), &st), 0);
      // Same size, and the times are restored below. Any file read again here would be skipped as
      // junk.
      dir.write(name, std::string(static_cast<size_t>(st.st_size), 'x'));
      struct timespec times[2] = {st.st_atim, st.st_mtim};
      ASSERT_EQ(utimensat(AT_FDCWD, dir.file(name).c_str(), times, 0), 0);
    }
  // Beta/3 is written anew with a new title, so its size or time no longer matches.
  make_tagged(dir, "Music/Beta/3.flac", Kind::FLAC, album_tags("Kestrel", "Beta", "Retitled", 3));
  ::Run r = run_import(dir, {"music.mst", "Music"});
  // Neither path holds a space here, so the suggested command quotes neither.
  std::string command = "albums-import -f " + dir.path() + "/Library music.mst " +
                        dir.path() + "/Music";
  EXPECT_EQ(r.err, "albums-import: " + dir.path() + "/Library: imported before but gone; "
                   "nothing written (to drop it and its albums: " + command + ")\n");
  EXPECT_EQ(r.status, 1);
  // PATH is extended by the directory of IMPORT_BIN, so "albums-import" in the suggested command
  // runs the program under test.
  r = run_program("/bin/sh", {"-c", "PATH=" + std::string(IMPORT_BIN).substr(
                                   0, std::string(IMPORT_BIN).rfind('/')) + ":$PATH; " + command},
                  "", dir.path());
  // Both albums are new under Music and both old ones gone. Five of the six files are junk, yet
  // none is skipped.
  EXPECT_EQ(r.err, "music.mst: 2 albums (2 new, 0 changed, 2 gone) from 6 files in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  // The search starts after "Beta", so Alpha's Song 3 is not touched. " Song 3|" is 8 characters.
  size_t at = data.find(" Song 3|", data.find("Beta"));
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(dir.read("music-import-01.dat"), data.replace(at, 8, " Retitled|"));
  // Dropping the folder leaves no trace of it in the record.
  EXPECT_EQ(dir.read("music.imp").find("Library"), std::string::npos);
}

TEST(Limits, FiveHundredAlbumsAFileThenTheNext) {
  ScratchDir dir;
  std::string wav = wav_bytes(0.05);
  for (int i = 0; i < 501; i++) {
    char name[32];
    // The folders are 000 to 500, 501 in all, each one album.
    snprintf(name, sizeof name, "lib/%03d/1.wav", i);
    dir.write(name, wav);
  }
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  // 500 albums fill the first data file, so the 501st opens a second.
  EXPECT_EQ(dir.read("music.mst"), "music-import-01.dat|cd\nmusic-import-02.dat|cd\n");
  // Album 500 is the last, alone in the second file. A 0.05 s song shows as 0:00.
  EXPECT_EQ(dir.read("music-import-02.dat"), "Unknown Artist|500||WAV|500\n 1|0:00\n");
  // Only the first line of music.sar, 23 bytes, is compared.
  EXPECT_EQ(dir.read("music.sar").substr(0, 23), "            |000|501|0\n");
}

TEST(Limits, ALibraryThatDoesNotFitWritesNothing) {
  std::string fifty;
  // Fifty hand-typed data files, h0.dat to h49.dat, use every data file a catalogue may have.
  for (int i = 0; i < 50; i++)
    fifty += "h" + std::to_string(i) + ".dat|cd\n";
  std::string many;
  // 32,767 hand-typed albums in one file use every album a catalogue may hold.
  for (int i = 0; i < 32767; i++)
    many += "A|T|x|y|z\n";
  struct {
    std::string master;
    std::string data;
    const char *err;
  } cases[] = {
      {fifty, "",
       "albums-import: music.mst: the library has 1 album, but only 0 fit (at most 500 "
       "albums a data file, 50 data files and 32,767 albums in a catalogue, 50 data files "
       "and 0 albums typed by hand); nothing written\n"},
      {"h0.dat|cd\n", many,
       "albums-import: music.mst: the library has 1 album, but only 0 fit (at most 500 "
       "albums a data file, 50 data files and 32,767 albums in a catalogue, 1 data file "
       "and 32,767 albums typed by hand); nothing written\n"},
  };
  for (const auto &c : cases) {
    ScratchDir dir;
    dir.write("music.mst", c.master);
    // h0.dat exists in both cases, empty in the first.
    dir.write("h0.dat", c.data);
    make_audio(dir, "lib/1.wav", Kind::WAV);
    ::Run r = run_import(dir, {"music.mst", "lib"});
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 1);
    // The master keeps its bytes, and neither the record nor a key file is made.
    EXPECT_EQ(dir.read("music.mst"), c.master);
    EXPECT_FALSE(dir.exists("music.imp"));
    EXPECT_FALSE(dir.exists("music.kar"));
  }
}

TEST(Limits, CutLongerThanTheFormatHoldsIsRefused) {
  ScratchDir dir;
  // An MP3 whose Info header counts 2^20 frames of 576 samples at 8 kHz:
  // over twenty hours.
  make_audio(dir, "lib/long.mp3", Kind::MP3);
  std::string mp3 = dir.read("lib/long.mp3");
  size_t info = mp3.find("Info");
  ASSERT_NE(info, std::string::npos);
  // Bit 0 of the last flags byte after "Info" says a frame count follows.
  ASSERT_EQ(mp3[info + 7] & 1, 1);  // the frame count is there
  // The count becomes 0x00100000 = 1,048,576 frames. At 576 samples and 8000 Hz that is 75,497 s.
  mp3.replace(info + 8, 4, std::string("\0\x10\0\0", 4));
  dir.write("lib/long.mp3", mp3);
  make_audio(dir, "lib/01 short.wav", Kind::WAV);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  // 32,767 s = 546 min 7 s, the limit the message states.
  EXPECT_EQ(r.err, "albums-import: " + dir.path() + "/lib/long.mp3: longer than 32767 "
                   "seconds (546:07); skipped\n"
                   "music.mst: 1 album (1 new, 0 changed, 0 gone) from 1 file in 1 folder; "
                   "1 file skipped\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(dir.read("music-import-01.dat"), "Unknown Artist|lib||WAV|.\n short|0:01\n");
}

TEST(AllOrNothing, AFullDiskLeavesTheCatalogueAsItWas) {
  ScratchDir dir;
  make_tagged(dir, "lib/a/1.flac", Kind::FLAC, album_tags("Nora", "Lamp", "Hail", 1));
  ASSERT_EQ(run_import(dir, {"music.mst", "lib"}).status, 0);
  std::string before = snapshot(dir);
  // Eight tracks with 60-character titles make the new record longer than 1024 bytes.
  for (int i = 1; i <= 8; i++)
    make_tagged(dir, "lib/b/" + std::to_string(i) + ".flac", Kind::FLAC,
                album_tags("Nora", "Glass", std::string(60, 'x'), i));
  // Files may grow to 1024 bytes at most: the new record cannot be written.
  ::Run r = run_program("/bin/sh", {"-c", "ulimit -f 2 && exec " IMPORT_BIN " music.mst"}, "",
                      dir.path());
  // The write fails on the record, and the error names it.
  EXPECT_EQ(r.err, "albums-import: music.imp: File too large; nothing written\n");
  EXPECT_EQ(r.status, 1);
  // Nothing in the catalogue changed, and no temporary file is left.
  EXPECT_EQ(snapshot(dir), before);
  EXPECT_EQ(temp_files(dir), "");
  r = run_import(dir, {"music.mst"});
  // With the limit gone, the same import succeeds.
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(AllOrNothing, AnInterruptedImportLeavesTheCatalogueWholeAndTheNextOneWorks) {
  ScratchDir dir;
  for (int a = 0; a < 6; a++)
    for (int t = 1; t <= 5; t++)
      make_tagged(dir, "lib/" + std::to_string(a) + "/" + std::to_string(t) + ".ogg", Kind::OGG,
                  album_tags("Nora", "Album " + std::to_string(a), "Song", t), 0.2);
  // The first import takes only lib/0, so the whole lib is a later import that changes much.
  ASSERT_EQ(run_import(dir, {"music.mst", dir.path() + "/lib/0"}).status, 0);
  std::string before = snapshot(dir);
  std::vector<std::string> saved;
  for (const std::string &n : catalogue_files(dir))
    saved.push_back(dir.read(n));
  // restore gives each catalogue file back its saved text. A name saved as "<missing>" stays
  // unlinked.
  auto restore = [&]() {
    std::vector<std::string> names = catalogue_files(dir);
    for (size_t i = 0; i < names.size(); i++) {
      unlink(dir.file(names[i]).c_str());
      if (saved[i] != "<missing>")
        dir.write(names[i], saved[i]);
    }
  };
  ASSERT_EQ(run_import(dir, {"music.mst", "lib"}).status, 0);
  std::string after = snapshot(dir);
  // Unless the full import differs from the partial one, no stop could tell old from new.
  ASSERT_NE(after, before);

  // Stop the import at many points of its run; every time the catalogue
  // is the old one or the new one, never a mix, and nothing is left over.
  int old_seen = 0;
  for (int step = 0; step < 24; step++) {
    restore();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (chdir(dir.path().c_str()) != 0)
        _exit(127);
      // The child's standard error goes to /dev/null so interrupted runs print nothing.
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execl(IMPORT_BIN, IMPORT_BIN, "music.mst", "lib", static_cast<char *>(nullptr));
      // 127 is reached only when execl fails.
      _exit(127);
    }
    // The delay grows by 1.5 ms a step, from 0 to 34.5 ms.
    usleep(static_cast<useconds_t>(step * 1500));
    // Even steps send SIGINT and odd ones SIGTERM.
    kill(pid, step % 2 == 0 ? SIGINT : SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    std::string now = snapshot(dir);
    EXPECT_TRUE(now == before || now == after) << "step " << step;
    // Counts runs that were stopped before the new catalogue took effect.
    old_seen += now == before;
    EXPECT_EQ(temp_files(dir), "") << "step " << step;
    EXPECT_EQ(extra_files(dir), "") << "step " << step;
  }
  // At least one stop must land early, or the loop proved nothing about interruption.
  EXPECT_GT(old_seen, 0);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  EXPECT_EQ(r.status, 0) << r.err;
  // After all the interruptions, a full import reaches the same catalogue as before.
  EXPECT_EQ(snapshot(dir), after);
  EXPECT_EQ(extra_files(dir), "");
}

TEST(AllOrNothing, AHangupIgnoredAtStartStaysIgnored) {
  ScratchDir dir;
  for (int a = 0; a < 4; a++)
    for (int t = 1; t <= 5; t++)
      make_tagged(dir, "lib/" + std::to_string(a) + "/" + std::to_string(t) + ".flac",
                  Kind::FLAC, album_tags("Nora", "Album " + std::to_string(a), "Song", t), 0.2);
  ::Run r = run_hung_up(IMPORT_BIN, {"music.mst", "lib"}, dir.path());
  // The import runs as run_hung_up starts it, and must finish with the usual summary and status.
  EXPECT_EQ(r.err, "music.mst: 4 albums (4 new, 0 changed, 0 gone) from 20 files in 1 folder\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(dir.read("music.mst"), "music-import-01.dat|cd\n");
  EXPECT_EQ(temp_files(dir), "");
}

// The lock is the master file itself, or its folder while there is no
// master file yet: a second import refuses, and neither leaves a file of
// its own behind.
TEST(AllOrNothing, ASecondImportIntoOneCatalogueRefuses) {
  for (bool first : {true, false}) {
    ScratchDir dir;
    make_audio(dir, "lib/1.wav", Kind::WAV);
    if (!first) {
      ASSERT_EQ(run_import(dir, {"music.mst", "lib"}).status, 0);
    }
    std::string before = snapshot(dir);
    // With no master yet, the folder is locked; after an import, the master file is.
    int fd = open(first ? dir.path().c_str() : dir.file("music.mst").c_str(),
                  O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    ::Run r = run_import(dir, {"music.mst", "lib"});
    // Closing the descriptor releases the lock.
    close(fd);
    EXPECT_EQ(r.err, "albums-import: music.mst: another import into this catalogue is running\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(snapshot(dir), before) << first;
    EXPECT_EQ(extra_files(dir), "") << first;
    // In the first case the refused import must not even have made the master.
    EXPECT_EQ(dir.exists("music.mst"), !first);
  }
}

// Another catalogue's import in the same folder is not kept waiting.
TEST(AllOrNothing, TheLockIsOneCataloguesOnly) {
  ScratchDir dir;
  make_audio(dir, "lib/1.wav", Kind::WAV);
  dir.write("other.mst", "");
  int fd = open(dir.file("other.mst").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  ::Run r = run_import(dir, {"music.mst", "lib"});
  close(fd);
  EXPECT_EQ(r.status, 0) << r.err;
  // other.mst is removed so extra_files does not list it.
  unlink(dir.file("other.mst").c_str());
  EXPECT_EQ(extra_files(dir), "");
}

TEST(Session, FromAnEmptyFolderToKeepingAnAlbumAndFindingACut) {
  ScratchDir dir;
  for (int t = 1; t <= 3; t++)
    make_tagged(dir, "Music/Juniper Static/Paper Satellites/0" + std::to_string(t) + ".flac",
                Kind::FLAC,
                album_tags("Juniper Static", "Paper Satellites",
                           t == 2 ? "Hail in July" : "Song " + std::to_string(t), t));
  ::Run r = run_import(dir, {"music.mst", "Music"});
  ASSERT_EQ(r.status, 0) << r.err;
  ::Run a = run_program(ALBUMS_BIN, {"music.mst"},
                      "k\na\njuniper\n\n1\n\n\nq\nf\nhail in july\n\nc\nx\ny\n", dir.path());
  // albums is driven by keystrokes on standard input, and must print no error.
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(a.err, "");
  // The listing shows the imported album with its folder below Music.
  EXPECT_NE(a.out.find("   1 - Juniper Static|Paper Satellites||FLAC|Juniper Static/Paper Satellites\n"),
            std::string::npos) << a.out;
  // The search by the title "hail in july" finds the album and shows its second track.
  EXPECT_NE(a.out.find("1 matches for key string >>hlnjuly<<\n"
                       "   1 - Juniper Static|Paper Satellites||FLAC|Juniper Static/Paper Satellites\n"
                       "\t 2.  0:01 Hail in July\n"),
            std::string::npos) << a.out;
}

}  // namespace
