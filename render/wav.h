// The WAV file of a side: 44.1 kHz, 16-bit, stereo PCM after a 44-byte
// header, and the largest such file the format's 32-bit sizes allow.
#ifndef RENDER_WAV_H
#define RENDER_WAV_H

#include <cstdint>
#include <string>

enum { WAV_HEADER = 44, WAV_FRAME = 4 };

// The largest number of frames a WAV file can hold: its RIFF size, the
// file's length less 8 bytes, is a 32-bit count.
const long long WAV_MAX_FRAMES = (0xFFFFFFFFLL + 8 - WAV_HEADER) / WAV_FRAME;

// The header of a file of frames stereo frames.
std::string wav_header(long long frames);

#endif
