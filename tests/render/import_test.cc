// The whole road in one session: tagged files imported with albums-import,
// an album kept and its cuts laid on side 1 in albums, the plan saved, and
// the side rendered from the files the import recorded.
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include <string>

#include "audio_files.h"
#include "ogg_pages.h"
#include "decoder.h"
#include "session.h"

namespace {

// Encodes a tone with ffmpeg and tags it as track n of Sines by Tone Band.
void tagged_tone(const ScratchDir &dir, const std::string &name, int n,
                 double freq, int rate, int channels) {
  std::string wav = name + ".wav";
  dir.write(wav, audio::wav_bytes(audio::tone(freq, 1, rate, channels, -20)));
  Run r = run_program(
      "/usr/bin/ffmpeg",
      {"-nostdin", "-loglevel", "error", "-i", dir.file(wav), "-metadata",
       "artist=Tone Band", "-metadata", "album_artist=Tone Band", "-metadata",
       "album=Sines", "-metadata", "title=Tone " + std::to_string(n),
       "-metadata", "track=" + std::to_string(n), dir.file("music/" + name)},
      "", "/");
  ASSERT_EQ(r.status, 0) << r.err;
  remove(dir.file(wav).c_str());
}

TEST(ImportPlanRender, RendersTheSideAlbumsPlannedFromImportedFiles) {
  ScratchDir dir;
  dir.write("music/keep", "");  // makes the folder ffmpeg writes into
  remove(dir.file("music/keep").c_str());
  tagged_tone(dir, "01.flac", 1, 300, 44100, 2);
  tagged_tone(dir, "02.flac", 2, 600, 48000, 1);
  ::Run r = run_program(IMPORT_BIN, {"-q", "music.mst", "music"}, "",
                      dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // Keep the album, put both cuts on side 1, save as tsave.
  r = run_program(ALBUMS_BIN, {"music.mst"},
                  "k\na\nTone Band\n\n1\n\n\nt\na\n1-2\n\n\n\nq\ns\ntsave\nx\ny\n",
                  dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  r = run_program(RENDER_BIN, {"-a", "-l", "1", "-g", "1", "tsave.dmp"}, "",
                  dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Side 1: 2 cuts, 00:04 with gaps and leader, 44:56 left on a "
            "45:00 side\n");
  EXPECT_EQ(dir.read("tsave-side1.m3u8"),
            "#EXTM3U\n#EXTINF:1,Tone Band - Tone 1\n" +
                dir.file("music/01.flac") +
                "\n#EXTINF:1,Tone Band - Tone 2\n" +
                dir.file("music/02.flac") + "\n");
  audio::Pcm out = audio::read_wav(dir.read("tsave-side1.wav"));
  ASSERT_EQ(out.frames(), 4 * 44100);
  EXPECT_NEAR(audio::frequency(out, 44100 + 10000, 2 * 44100 - 10000), 300, 3);
  EXPECT_NEAR(audio::frequency(out, 3 * 44100 + 10000, 4 * 44100 - 10000), 600,
              6);
}

// The length in milliseconds of every cut line of an import record, by
// its file's path.
std::map<std::string, long> recorded_lengths(const std::string &record) {
  std::map<std::string, long> ms;
  for (size_t at = 0; at < record.size();) {
    size_t end = record.find('\n', at);
    std::string line = record.substr(at, end - at);
    at = end == std::string::npos ? record.size() : end + 1;
    if (line.compare(0, 2, "C|") != 0)
      continue;
    size_t bar = 0;
    for (int i = 0; i < 4; i++)
      bar = line.find('|', bar) + 1;
    long length = std::atol(line.c_str() + bar);
    for (int i = 0; i < 2; i++)
      bar = line.find('|', bar) + 1;
    ms[line.substr(bar)] = length;
  }
  return ms;
}

// The milliseconds the renderer decodes of a file; -1 when it cannot.
double decoded_ms(const std::string &path) {
  long long frames = 0;
  std::string why;
  bool ok = decode_file(path.c_str(), [&](const float *, long n) {
    frames += n;
    return true;
  }, &why);
  return ok ? frames * 1000.0 / OUT_RATE : -1;
}

TEST(ImportPlanRender, TheImportedLengthIsTheLengthTheRenderDecodes) {
  // Every format from a tone of 2.6 s.  "exact": the file says what the
  // encoder added, so the length is 2.6 s to the millisecond; the last
  // pages of the late Opus and Vorbis files end 1021 to 1023 bytes past a
  // multiple of 1024, where a search of the file's end in kibibytes
  // misses them.
  struct {
    const char *name;
    bool exact;
  } cases[] = {
      {"cbr.mp3", true},     // an Info frame and a LAME tag
      {"vbr.mp3", true},     // a Xing frame and a LAME tag
      {"plain.mp3", false},  // no Xing header, no LAME tag
      {"edits.m4a", true},   // an edit list
      {"tone.m4a", true},    // an edit list at 8 kHz: padding of 80 ms
      {"pre.opus", true},    // pre-skip and the last page's position
      {"late1021.opus", true},
      {"late1022.opus", true},
      {"late1023.opus", true},
      {"vorbis.ogg", true},
      {"late1021.ogg", true},
      {"late1022.ogg", true},
      {"late1023.ogg", true},
      {"tail.opus", true},  // an ID3v1 tag after the last page
      {"cut.opus", false},  // the last page cut: what the others hold
      {"cut.ogg", false},
      {"whole.flac", true},
      {"pcm.wav", true},
      {"pcm.aiff", true},
      {"pack.wv", true},
  };
  ScratchDir dir;
  dir.write("src.wav", audio::wav_bytes(audio::tone(440, 2.6, 44100, 2, -12)));
  ASSERT_TRUE(audio::encode(dir, "src.wav", "src.opus"));
  ASSERT_TRUE(audio::encode(dir, "src.wav", "src.ogg"));
  for (const auto &c : cases) {
    std::string name = c.name, out = "music/" + name;
    std::string ext = name.substr(name.rfind('.'));
    dir.write(out, "");
    if (name == "plain.mp3" || name == "vbr.mp3") {
      ASSERT_EQ(run_program("/usr/bin/lame",
                            {"--quiet", name == "plain.mp3" ? "-t" : "-V4",
                             "src.wav", out},
                            "", dir.path()).status, 0);
    } else if (name == "tone.m4a") {
      dir.write(out, source_file("tests/import/fixtures/tone.m4a"));
    } else if (name.compare(0, 4, "late") == 0) {
      std::string late = audio::last_page_past_kib(
          dir.read("src" + ext), std::atoi(name.c_str() + 4));
      ASSERT_FALSE(late.empty()) << name;
      dir.write(out, late);
    } else if (name.compare(0, 4, "tail") == 0) {
      dir.write(out, dir.read("src" + ext) + "TAG" + std::string(125, ' '));
    } else if (name.compare(0, 3, "cut") == 0) {
      std::string whole = dir.read("src" + ext);
      dir.write(out, whole.substr(0, whole.size() - 100));
    } else if (ext == ".wav") {
      dir.write(out, dir.read("src.wav"));
    } else if (ext == ".wv") {
      ASSERT_EQ(run_program("/usr/bin/wavpack",
                            {"-q", "-y", "src.wav", "-o", out}, "",
                            dir.path()).status, 0);
    } else if (ext == ".aiff") {
      ASSERT_EQ(run_program("/usr/bin/ffmpeg",
                            {"-nostdin", "-loglevel", "error", "-y", "-i",
                             "src.wav", out},
                            "", dir.path()).status, 0);
    } else {
      ASSERT_TRUE(audio::encode(dir, "src.wav", out)) << name;
    }
  }
  ::Run r = run_program(IMPORT_BIN, {"-q", "music.mst", "music"}, "",
                        dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::map<std::string, long> ms = recorded_lengths(dir.read("music.imp"));
  for (const auto &c : cases) {
    std::string path = dir.file(std::string("music/") + c.name);
    ASSERT_EQ(ms.count(path), 1u) << c.name;
    EXPECT_NEAR(ms[path], decoded_ms(path), 1.0) << c.name;
    if (c.exact) {
      EXPECT_NEAR(ms[path], std::string(c.name) == "tone.m4a" ? 1200 : 2600,
                  1.0) << c.name;
    }
  }
}

}  // namespace
