// Decoding an audio file of any format the importer reads into the one
// form the renderer works in: interleaved stereo float samples at 44.1
// kHz, resampled and mixed down or up as needed.  The only file that
// knows the decoding library.
#ifndef RENDER_DECODER_H
#define RENDER_DECODER_H

#include <functional>
#include <string>

enum { OUT_RATE = 44100, OUT_CHANNELS = 2 };

// Receives the decoded audio in order, a block at a time: frames stereo
// frames (2 * frames floats).  Returning false stops the decoding.
typedef std::function<bool(const float *samples, long frames)> audio_sink;

// Decodes the file at path from start to end into sink.  False, with the
// reason in *why, when the file cannot be opened or decoded (or when sink
// stopped it; *why is then empty).  Safe to call from several threads at
// once, each on its own file.
bool decode_file(const char *path, const audio_sink &sink, std::string *why);

// decode_file from output frame from on: the frames before it are not
// handed to sink.  A FLAC or WAV file at 44.1 kHz is entered near from
// rather than decoded from its start; the frames handed on are the same.
bool decode_from(const char *path, long long from, const audio_sink &sink,
                 std::string *why);

#endif
