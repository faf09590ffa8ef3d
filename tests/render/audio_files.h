// Audio made and examined by the renderer's tests: sine tones written as
// WAV files, other formats made from them with Debian's encoders, and the
// rendered WAV read back, its tones and loudness measured.
#ifndef TESTS_RENDER_AUDIO_FILES_H
#define TESTS_RENDER_AUDIO_FILES_H

#include <cstdint>
#include <string>
#include <vector>

#include "session.h"

namespace audio {

struct Pcm {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  long frames() const {
    return channels == 0 ? 0 : static_cast<long>(samples.size()) / channels;
  }
};

// seconds of a sine of freq Hz with its peak at dbfs, every channel alike.
Pcm tone(double freq, double seconds, int rate, int channels, double dbfs);

// The bytes of a 16-bit PCM WAV file of pcm.
std::string wav_bytes(const Pcm &pcm);

// Reads a 16-bit PCM WAV file with the 44-byte header the renderer
// writes; an empty Pcm when it is not one.
Pcm read_wav(const std::string &bytes);

// The frequency of channel ch of frames from to to, by its rising zero
// crossings.
double frequency(const Pcm &pcm, long from, long to, int ch = 0);

// The largest sample magnitude of frames from to to.
int peak(const Pcm &pcm, long from, long to);

// Frames from to to of pcm.
Pcm slice(const Pcm &pcm, long from, long to);

// Integrated loudness of a WAV file by ffmpeg's own meter, in LUFS.
double lufs_of(const std::string &path);

// Makes dir/name from the WAV file dir/wav with an encoder by the name's
// extension: .flac, .mp3, .ogg, .opus or .m4a.  False when it failed.
bool encode(const ScratchDir &dir, const std::string &wav,
            const std::string &name);

}  // namespace audio

#endif
