// wav_header: RIFF, a "fmt " chunk for PCM and the "data" chunk's head,
// every number little-endian.
#include "wav.h"

#include "decoder.h"

namespace {

void put(std::string &s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++)
    s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string wav_header(long long frames) {
  uint32_t data = static_cast<uint32_t>(frames * WAV_FRAME);
  std::string h = "RIFF";
  put(h, data + WAV_HEADER - 8, 4);
  h += "WAVEfmt ";
  put(h, 16, 4);                      // size of the fmt chunk
  put(h, 1, 2);                       // PCM
  put(h, OUT_CHANNELS, 2);
  put(h, OUT_RATE, 4);
  put(h, OUT_RATE * WAV_FRAME, 4);    // bytes a second
  put(h, WAV_FRAME, 2);               // bytes a frame
  put(h, 16, 2);                      // bits a sample
  h += "data";
  put(h, data, 4);
  return h;
}
