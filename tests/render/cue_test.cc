// The cuts of a CD image: each decoded from its part of the image equals
// its tone sample for sample, an image cut short is told, and a cut of an
// imported image is rendered on its side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_files.h"
#include "part.h"
#include "session.h"

namespace {

using audio::Pcm;

const long R = 44100;

// Three tones joined, as a CD holds them: 1 s, 0.6 s and 0.4 s.
struct Disc {
  std::vector<Pcm> tones = {audio::tone(440, 1.0, R, 2, -12),
                            audio::tone(660, 0.6, R, 2, -12),
                            audio::tone(880, 0.4, R, 2, -12)};
  Pcm image() const {
    Pcm all{R, 2, {}};
    for (const Pcm &t : tones)
      all.samples.insert(all.samples.end(), t.samples.begin(), t.samples.end());
    return all;
  }
};

// The samples of a part of a file, as 16-bit values.
std::vector<int16_t> part_samples(const std::string &path, long long start,
                                  long long end, bool *ok, std::string *why) {
  std::vector<int16_t> out;
  *ok = decode_part(path.c_str(), start, end,
                    [&](const float *s, long frames) {
                      for (long i = 0; i < frames * 2; i++)
                        out.push_back(static_cast<int16_t>(s[i] * 32768.0f));
                      return true;
                    },
                    why);
  return out;
}

TEST(ImagePart, EachCutIsItsToneSampleForSample) {
  ScratchDir dir;
  Disc disc;
  dir.write("disc.wav", audio::wav_bytes(disc.image()));
  ASSERT_TRUE(audio::encode(dir, "disc.wav", "disc.flac"));
  const long long starts[] = {0, R, R + 26460};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(i);
    bool ok;
    std::string why;
    std::vector<int16_t> got = part_samples(
        dir.file("disc.flac"), starts[i], i < 2 ? starts[i + 1] : -1, &ok,
        &why);
    ASSERT_TRUE(ok) << why;
    ASSERT_EQ(got.size(), disc.tones[i].samples.size());
    EXPECT_TRUE(got == disc.tones[i].samples);
  }
}

TEST(ImagePart, APartFarIntoAnImageIsTheSameSamplesAsTheWholeDecoded) {
  // Noise, so that no sample repeats where a part might be misplaced.
  ScratchDir dir;
  Pcm noise{R, 2, {}};
  uint32_t seed = 1;
  for (long i = 0; i < 12 * R * 2; i++) {
    seed = seed * 1103515245 + 12345;
    noise.samples.push_back(static_cast<int16_t>((seed >> 16) % 8000) - 4000);
  }
  dir.write("noise.wav", audio::wav_bytes(noise));
  ASSERT_TRUE(audio::encode(dir, "noise.wav", "noise.flac"));
  for (const char *name : {"noise.flac", "noise.wav"}) {
    SCOPED_TRACE(name);
    const long long start = 9 * R + 12345, end = start + R;
    bool ok;
    std::string why;
    std::vector<int16_t> got =
        part_samples(dir.file(name), start, end, &ok, &why);
    ASSERT_TRUE(ok) << why;
    std::vector<int16_t> want(noise.samples.begin() + 2 * start,
                              noise.samples.begin() + 2 * end);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
  }
}

TEST(ImagePart, AnImageCutShortIsToldForTheCutsItCannotHold) {
  ScratchDir dir;
  Disc disc;
  dir.write("disc.wav", audio::wav_bytes(disc.image()));
  const struct {
    long long start, end;
    const char *why;
  } cases[] = {
      {R, 3 * R, "it ends at 0:02, before the cut's end at 0:03"},
      {3 * R, -1, "it ends before the cut's start at 0:03"},
      {3 * R, 4 * R, "it ends before the cut's start at 0:03"},
  };
  for (const auto &c : cases) {
    bool ok;
    std::string why;
    part_samples(dir.file("disc.wav"), c.start, c.end, &ok, &why);
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, c.why);
  }
}

TEST(ImagePart, ACutOfAnImportedImageIsRenderedOnItsSide) {
  ScratchDir dir;
  Disc disc;
  dir.write("disc.wav", audio::wav_bytes(disc.image()));
  dir.write("music/Disc/keep", "");
  ASSERT_TRUE(audio::encode(dir, "disc.wav", "music/Disc/Disc.flac"));
  dir.write("music/Disc/Disc.cue",
            "PERFORMER \"Tone Band\"\nTITLE \"Sines\"\n"
            "FILE \"Disc.flac\" WAVE\n"
            "  TRACK 01 AUDIO\n    TITLE \"Low\"\n    INDEX 01 00:00:00\n"
            "  TRACK 02 AUDIO\n    TITLE \"Middle\"\n    INDEX 01 00:01:00\n"
            "  TRACK 03 AUDIO\n    TITLE \"High\"\n    INDEX 01 00:01:45\n");
  ::Run r = run_program(IMPORT_BIN, {"-q", "music.mst", "music"}, "",
                        dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  // Keep the album, put its second cut on side 1, save as tsave.
  r = run_program(ALBUMS_BIN, {"music.mst"},
                  "k\na\nTone Band\n\n1\n\n\nt\na\n2\n\n\n\nq\ns\ntsave\nx\ny\n",
                  dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  r = run_program(RENDER_BIN, {"-a", "-l", "1", "tsave.dmp"}, "", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.read("tsave-side1.m3u8"),
            "#EXTM3U\n#EXTINF:1,Tone Band - Middle\n" +
                dir.file("music/Disc/Disc.flac") + "\n");
  Pcm out = audio::read_wav(dir.read("tsave-side1.wav"));
  ASSERT_EQ(out.frames(), R + 26460);
  EXPECT_NEAR(audio::frequency(out, R + 2000, R + 24000), 660, 7);

  // An image cut short since the import is told for the cut it no longer
  // holds.
  Pcm short_disc = disc.image();
  short_disc.samples.resize(2 * (R + 10000));
  dir.write("short.wav", audio::wav_bytes(short_disc));
  ASSERT_TRUE(audio::encode(dir, "short.wav", "music/Disc/Disc.flac"));
  r = run_program(RENDER_BIN, {"-a", "-l", "1", "tsave.dmp"}, "", dir.path());
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find(dir.file("music/Disc/Disc.flac") +
                       ": it ends at 0:01, before the cut's end at 0:02"),
            std::string::npos)
      << r.err;
}

}  // namespace
