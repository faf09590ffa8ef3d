// The whole road in one session: tagged files imported with albums-import,
// an album kept and its cuts laid on side 1 in albums, the plan saved, and
// the side rendered from the files the import recorded.
#include <gtest/gtest.h>
#include <string>

#include "audio_files.h"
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

}  // namespace
