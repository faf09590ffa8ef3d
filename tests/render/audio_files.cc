// Tones, WAV bytes, and the encoders and meter run as programs.
#include "audio_files.h"

#include <cmath>
#include <cstdlib>

namespace audio {

namespace {

// Appends v as little-endian, low byte first; put(s, 16, 2) appends 0x10 0x00.
void put(std::string &s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++)
    s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t get(const std::string &s, size_t at, int bytes) {
  uint32_t v = 0;
  // Reads the highest byte first and shifts it up, so bytes 0x10 0x00 give back 16.
  for (int i = bytes - 1; i >= 0; i--)
    v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

}  // namespace

Pcm tone(double freq, double seconds, int rate, int channels, double dbfs) {
  Pcm p;
  p.rate = rate;
  p.channels = channels;
  long n = std::lround(seconds * rate);
  // dbfs is decibels relative to full scale: 0 gives 32767, and -6 gives about 16422.
  double amp = 32767.0 * std::pow(10.0, dbfs / 20.0);
  for (long i = 0; i < n; i++) {
    int16_t v = static_cast<int16_t>(
        std::lround(amp * std::sin(2 * M_PI * freq * i / rate)));
    // Frames are interleaved, and every channel gets the same sample value.
    for (int c = 0; c < channels; c++)
      p.samples.push_back(v);
  }
  return p;
}

std::string wav_bytes(const Pcm &pcm) {
  // data is the sample data length in bytes, at two bytes per 16-bit sample; 36 + data is the file
  // length minus the 8 bytes of "RIFF" and its size field.
  uint32_t data = static_cast<uint32_t>(pcm.samples.size() * 2);
  std::string h = "RIFF";
  put(h, 36 + data, 4);
  h += "WAVEfmt ";
  put(h, 16, 4);
  put(h, 1, 2);
  put(h, pcm.channels, 2);
  put(h, pcm.rate, 4);
  // Byte rate and block align are for 16-bit PCM: stereo at 44100 Hz gives 176400 bytes per second
  // and 4 bytes per frame.
  put(h, pcm.rate * pcm.channels * 2, 4);
  put(h, pcm.channels * 2, 2);
  put(h, 16, 2);
  h += "data";
  put(h, data, 4);
  for (int16_t v : pcm.samples)
    put(h, static_cast<uint16_t>(v), 2);
  return h;
}

Pcm read_wav(const std::string &b) {
  Pcm p;
  // Only the plain 44-byte layout written by wav_bytes is accepted: PCM format 1, 16 bits, the
  // data chunk at byte 36, and both size fields matching the string length. Any other input
  // returns a Pcm with no samples.
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 ||
      b.compare(8, 8, "WAVEfmt ") != 0 || b.compare(36, 4, "data") != 0 ||
      get(b, 20, 2) != 1 || get(b, 34, 2) != 16 ||
      get(b, 40, 4) != b.size() - 44 || get(b, 4, 4) != b.size() - 8)
    return p;
  p.channels = static_cast<int>(get(b, 22, 2));
  p.rate = static_cast<int>(get(b, 24, 4));
  for (size_t at = 44; at + 1 < b.size(); at += 2)
    p.samples.push_back(static_cast<int16_t>(get(b, at, 2)));
  return p;
}

double frequency(const Pcm &pcm, long from, long to, int ch) {
  long rises = 0, first = -1, last = -1;
  // from and to are frame indices on channel ch. The first upward zero crossing starts the span,
  // and each later crossing adds one whole cycle.
  for (long i = from + 1; i < to; i++) {
    int16_t a = pcm.samples[(i - 1) * pcm.channels + ch];
    int16_t b = pcm.samples[i * pcm.channels + ch];
    if (a < 0 && b >= 0) {
      if (first < 0)
        first = i;
      else
        rises++;
      last = i;
    }
  }
  if (rises == 0)
    return 0;
  // At 1000 Hz and 48000 Hz, crossings are 48 frames apart, so 10 crossings give 9 cycles over 432
  // frames, and 9 * 48000 / 432 = 1000. Fewer than two crossings return 0.
  return static_cast<double>(rises) * pcm.rate / (last - first);
}

int peak(const Pcm &pcm, long from, long to) {
  int m = 0;
  // The largest absolute sample over every channel of frames [from, to); an empty range gives 0.
  for (long i = from * pcm.channels; i < to * pcm.channels; i++)
    m = std::max(m, std::abs(static_cast<int>(pcm.samples[i])));
  return m;
}

Pcm slice(const Pcm &pcm, long from, long to) {
  Pcm p;
  p.rate = pcm.rate;
  p.channels = pcm.channels;
  p.samples.assign(pcm.samples.begin() + from * pcm.channels,
                   pcm.samples.begin() + to * pcm.channels);
  return p;
}

double lufs_of(const std::string &path) {
  Run r = run_program("/usr/bin/ffmpeg",
                      {"-nostdin", "-hide_banner", "-nostats", "-i", path,
                       "-af", "ebur128", "-f", "null", "-"},
                      "", "/");
  // The last "I:" in ffmpeg's stderr is taken as the integrated loudness of the ebur128 summary;
  // it is NaN if ffmpeg fails or prints no such reading.
  size_t at = r.err.rfind("I:");
  if (r.status != 0 || at == std::string::npos)
    return NAN;
  return std::strtod(r.err.c_str() + at + 2, nullptr);
}

bool encode(const ScratchDir &dir, const std::string &wav,
            const std::string &name) {
  // The encoder is chosen by the text from the last '.' of name, and an unknown extension returns
  // false without running anything.
  std::string ext = name.substr(name.rfind('.'));
  std::string in = dir.file(wav), out = dir.file(name);
  Run r;
  if (ext == ".flac")
    r = run_program("/usr/bin/flac", {"-s", "-f", "-o", out, in}, "", "/");
  else if (ext == ".mp3")
    r = run_program("/usr/bin/lame", {"--quiet", in, out}, "", "/");
  else if (ext == ".ogg")
    r = run_program("/usr/bin/oggenc", {"-Q", "-o", out, in}, "", "/");
  else if (ext == ".opus")
    r = run_program("/usr/bin/opusenc", {"--quiet", in, out}, "", "/");
  else if (ext == ".m4a")
    r = run_program("/usr/bin/ffmpeg", {"-nostdin", "-loglevel", "error",
                                        "-y", "-i", in, "-c:a", "aac", out},
                    "", "/");
  else
    return false;
  // Success needs both a zero exit status and an output file that now exists.
  return r.status == 0 && dir.exists(name);
}

}  // namespace audio
