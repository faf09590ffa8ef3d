// Sessions of albums-render -a: the WAV file of a side sample for sample
// where it can be (length, header, silence, each tone at its place, the
// loudness matched, the peak limited), every format decoded, and the
// refusals that leave no partial file.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tape_fixture.h"

namespace {

using audio::Pcm;

const long R = 44100;

TEST_F(RenderTape, SideAudioHasLeaderCutsAndGapsInPlace) {
  save({{"", "", {low, high}}});
  ::Run r = render({"-a", "-l", "1", "-g", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Side 1: 2 cuts, 00:05 with gaps and leader, 44:55 left on a "
            "45:00 side\n");
  std::string bytes = dir.read("t-side1.wav");
  // 1 s leader, 2 s of Low, 1 s gap, High's 48000 samples at 44.1 kHz.
  const long frames = R + 2 * R + R + R;
  EXPECT_EQ(bytes.substr(0, 44),
            audio::wav_bytes(Pcm{44100, 2, std::vector<int16_t>(frames * 2)})
                .substr(0, 44));
  Pcm out = audio::read_wav(bytes);
  ASSERT_EQ(out.frames(), frames);
  EXPECT_EQ(audio::peak(out, 0, R), 0) << "leader";
  EXPECT_EQ(audio::peak(out, 3 * R, 4 * R), 0) << "gap";
  EXPECT_NEAR(audio::frequency(out, R + R / 2, 2 * R + R / 2), 440, 4);
  EXPECT_NEAR(audio::frequency(out, 4 * R + R / 4, 5 * R - R / 4), 880, 8);
  // The mono source is in both channels alike.
  EXPECT_NEAR(audio::frequency(out, 4 * R + R / 4, 5 * R - R / 4, 1), 880, 8);
  for (long i = 4 * R; i < 5 * R; i++)
    ASSERT_EQ(out.samples[2 * i], out.samples[2 * i + 1]) << "frame " << i;
  // A quiet and a loud source end at one loudness.
  dir.write("low-out.wav", audio::wav_bytes(audio::slice(out, R, 3 * R)));
  dir.write("high-out.wav", audio::wav_bytes(audio::slice(out, 4 * R, 5 * R)));
  double quiet = audio::lufs_of(dir.file("low-out.wav"));
  double loud = audio::lufs_of(dir.file("high-out.wav"));
  EXPECT_NEAR(quiet, loud, 1.0);
  EXPECT_NEAR(quiet, -18.0, 1.0);
  EXPECT_LT(audio::peak(out, 0, frames), 32767);
  EXPECT_TRUE(dir.exists("t-side1.m3u8"));
  EXPECT_FALSE(tape::temp_left(dir));
}

TEST_F(RenderTape, TruePeakLimitHoldsASpikyQuietCutBelowFullScale) {
  // A quiet tone with one click near full scale: matching its loudness
  // alone would push the click far past full scale.
  Pcm spiky = audio::tone(440, 2, 44100, 2, -40);
  spiky.samples[2 * R] = spiky.samples[2 * R + 1] = 30000;
  dir.write("low.wav", audio::wav_bytes(spiky));
  save({{"", "", {low}}});
  ::Run r = render({"-a", "-l", "0"});
  ASSERT_EQ(r.status, 0) << r.err;
  Pcm out = audio::read_wav(dir.read("t-side1.wav"));
  ASSERT_EQ(out.frames(), 2 * R);
  int top = audio::peak(out, 0, out.frames());
  // -1 dBTP is 29205 of 32768; the true peak may lie between samples.
  EXPECT_LE(top, 29205);
  EXPECT_GT(top, 26000);
}

TEST_F(RenderTape, EveryImportedFormatIsDecoded) {
  const char *names[] = {"t.flac", "t.mp3", "t.ogg", "t.opus", "t.m4a"};
  const double freqs[] = {300, 500, 700, 900, 1100};
  tape::Kept album{"Formats", "Tone Band~Nora", {}};
  std::vector<tape::Entry> entries;
  std::string rec = std::string(tape::kRecordHead) +
                    tape::rec_album("cd.dat", 1, "Tone Band~Nora", "Formats");
  for (int i = 0; i < 5; i++) {
    std::string wav = "src" + std::to_string(i) + ".wav";
    dir.write(wav, audio::wav_bytes(audio::tone(freqs[i], 1, 44100, 2, -12)));
    ASSERT_TRUE(audio::encode(dir, wav, names[i])) << names[i];
    album.cuts.push_back(std::string(names[i]) + "|0:01|");
    entries.push_back({0, i, 1, names[i], ""});
    rec += tape::rec_cut("cd.dat", 1, i + 1, 1000, names[i],
                         dir.file(names[i]));
  }
  fixture::write_catalogue(
      dir, {{"cd.dat", {{"Tone Band~Nora|Formats|Test|2026|T2", ""}}}});
  dir.write("cat.imp", rec);
  dir.write("t.dmp", tape::save_file("cat.mst", 1, 1, 2700, {album},
                                     {{"", "", entries}}));
  ::Run r = render({"-a", "-l", "0", "-g", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  Pcm out = audio::read_wav(dir.read("t-side1.wav"));
  // Lossy coders add or drop a few milliseconds; each tone is looked for
  // in the middle of its second.
  ASSERT_GT(out.frames(), 9 * R - R / 10);
  ASSERT_LT(out.frames(), 9 * R + R / 5);
  for (int i = 0; i < 5; i++) {
    long mid = 2 * i * R + R / 2;
    EXPECT_NEAR(audio::frequency(out, mid - R / 5, mid + R / 5), freqs[i],
                freqs[i] * 0.02)
        << names[i];
  }
}

TEST_F(RenderTape, DamagedFrameIsLeftOutAndTheCutKept) {
  dir.write("c.wav", audio::wav_bytes(audio::tone(660, 3, 44100, 2, -12)));
  ASSERT_TRUE(audio::encode(dir, "c.wav", "c.mp3"));
  std::string mp3 = dir.read("c.mp3");
  for (size_t i = mp3.size() / 2; i < mp3.size() / 2 + 600; i++)
    mp3[i] = static_cast<char>(i * 37);
  dir.write("c.mp3", mp3);
  record.replace(record.find(dir.file("high.flac")),
                 dir.file("high.flac").size(), dir.file("c.mp3"));
  save({{"", "", {high}}});
  ::Run r = render({"-a", "-l", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  Pcm out = audio::read_wav(dir.read("t-side1.wav"));
  ASSERT_GT(out.frames(), 2 * R);
  EXPECT_NEAR(audio::frequency(out, R / 4, R), 660, 7);
}

TEST_F(RenderTape, UndecodableCutDropsItsSideOnly) {
  std::string junk;
  srand(7);
  for (int i = 0; i < 4000; i++)
    junk += static_cast<char>(rand() & 0xFF);
  dir.write("junk.mp3", junk);
  record.replace(record.find(dir.file("high.flac")),
                 dir.file("high.flac").size(), dir.file("junk.mp3"));
  save({{"", "", {low, high}}, {}, {"", "", {low}}});
  ::Run r = render({"-a"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find(": Invalid")),
            "albums-render: side 1, cut 2 (High): its file cannot be "
            "decoded: " + dir.file("junk.mp3"));
  EXPECT_FALSE(dir.exists("t-side1.wav"));
  EXPECT_FALSE(dir.exists("t-side1.m3u8"));
  EXPECT_TRUE(dir.exists("t-side3.wav"));
  EXPECT_TRUE(dir.exists("t-side3.m3u8"));
  EXPECT_EQ(r.out,
            "Side 3: 1 cuts, 00:06 with gaps and leader, 44:54 left on a "
            "45:00 side\n");
  EXPECT_FALSE(tape::temp_left(dir));
}

TEST_F(RenderTape, FileCutShortSinceTheImportDropsItsSide) {
  // Low was imported at 6 s; its file now holds the first 2.
  std::string wav = audio::wav_bytes(audio::tone(440, 6, 44100, 2, -12));
  dir.write("low.wav", wav.substr(0, 44 + 2 * R * 4));
  record.replace(record.find("|2000|Low|"), 10, "|6000|Low|");
  save({{"", "", {low, high}}, {"", "", {high}}});
  ::Run r = render({"-a"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "albums-render: side 1, cut 1 (Low): decodes to 00:02 of its "
            "00:06: the file is damaged or cut short\n");
  EXPECT_EQ(r.out,
            "Side 2: 1 cuts, 00:05 with gaps and leader, 44:55 left on a "
            "45:00 side\n");
  EXPECT_FALSE(dir.exists("t-side1.wav"));
  EXPECT_FALSE(dir.exists("t-side1.m3u8"));
  EXPECT_TRUE(dir.exists("t-side2.wav"));
  EXPECT_FALSE(tape::temp_left(dir));
  // A second short is within what a decoder may differ by.
  record.replace(record.find("|6000|Low|"), 10, "|3000|Low|");
  save({{"", "", {low}}});
  r = render({"-a"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(dir.exists("t-side1.wav"));
}

TEST_F(RenderTape, AMissingOutputFolderIsRefusedBeforeAnyDecoding) {
  // Low's file holds 2 s of the 6 s the import recorded: any decoding
  // would say so before the folder's refusal.  Only the refusal is said.
  std::string wav = audio::wav_bytes(audio::tone(440, 6, 44100, 2, -12));
  dir.write("low.wav", wav.substr(0, 44 + 2 * R * 4));
  record.replace(record.find("|2000|Low|"), 10, "|6000|Low|");
  save({{"", "", {low, high}}});
  ::Run r = render({"-a", "-o", "nodir"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "albums-render: nodir: No such file or directory\n");
  EXPECT_EQ(r.out, "");
  // The same tape with its folder there reaches the decoding.
  r = render({"-a"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "albums-render: side 1, cut 1 (Low): decodes to 00:02 of its "
            "00:06: the file is damaged or cut short\n");
}

TEST_F(RenderTape, AHangupIgnoredAtStartStaysIgnored) {
  save({{"", "", {low, high}}});
  // A minute of leader: the hangups also come while the file is written.
  ::Run r = run_hung_up(RENDER_BIN, {"-a", "-l", "60", "-g", "1", "t.dmp"},
                        dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "Side 1: 2 cuts, 01:04 with gaps and leader, 43:56 left on a "
            "45:00 side\n");
  EXPECT_EQ(audio::read_wav(dir.read("t-side1.wav")).frames(), 64 * R);
  EXPECT_FALSE(tape::temp_left(dir));
}

TEST_F(RenderTape, SidePastTheLargestWavIsRefused) {
  save({{"", "", {low}}});
  dir.write("t-side1.wav", "earlier");
  ::Run r = render({"-a", "-l", "30000"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "albums-render: side 1: 500:02 of audio is more than a WAV file "
            "holds (405:47); no audio written\n");
  EXPECT_EQ(dir.read("t-side1.wav"), "earlier");
  EXPECT_TRUE(dir.exists("t-side1.m3u8"));
  EXPECT_FALSE(tape::temp_left(dir));
}

TEST_F(RenderTape, FailedWriteLeavesEarlierFilesAlone) {
  save({{"", "", {low, high}}});
  dir.write("t-side1.wav", "earlier");
  // A file size limit fails the writes as a full disk would.
  ::Run r = run_program("/usr/bin/prlimit",
                        {"--fsize=100000", RENDER_BIN, "-a", "t.dmp"}, "",
                        dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "albums-render: t-side1.wav: File too large\n");
  EXPECT_EQ(dir.read("t-side1.wav"), "earlier");
  EXPECT_FALSE(dir.exists("t-side1.m3u8"));
  EXPECT_FALSE(tape::temp_left(dir));
}

TEST_F(RenderTape, InterruptedRenderLeavesEarlierFilesAlone) {
  save({{"", "", {low}}});
  dir.write("t-side1.wav", "earlier");
  // A leader of over five hours takes long enough to write to be stopped
  // in the middle.
  ::Run r = run_program("/usr/bin/timeout",
                      {"-s", "TERM", "0.5", RENDER_BIN, "-a", "-l", "20000",
                       "t.dmp"},
                      "", dir.path());
  EXPECT_EQ(r.status, 124);
  EXPECT_EQ(dir.read("t-side1.wav"), "earlier");
  EXPECT_FALSE(dir.exists("t-side1.m3u8"));
  EXPECT_FALSE(tape::temp_left(dir));
}

}  // namespace
