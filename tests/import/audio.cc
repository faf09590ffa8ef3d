// Making and tagging audio fixtures.
#include "audio.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

// Appends the low 16 bits of v little-endian, low byte first; a negative sample keeps its
// two's-complement bytes, so -1 becomes 0xFF 0xFF.
static void put16(std::string *s, int v) {
  s->push_back(static_cast<char>(v & 0xFF));
  s->push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Also little-endian: the low half goes out first, through put16.
static void put32(std::string *s, uint32_t v) {
  put16(s, static_cast<int>(v & 0xFFFF));
  put16(s, static_cast<int>(v >> 16));
}

// Builds the 44-byte header of a mono 16-bit PCM WAV holding n samples: format 1, one channel, and
// a byte rate and block align from 2 bytes a sample. For n = 9600 the data chunk is 19200 bytes,
// and the RIFF size, which counts all but its first 8 bytes, is 36 + 19200 = 19236.
static std::string wav_header(uint32_t n, int rate) {
  std::string s = "RIFF";
  put32(&s, 36 + n * 2);
  s += "WAVEfmt ";
  put32(&s, 16);
  put16(&s, 1);
  put16(&s, 1);
  put32(&s, static_cast<uint32_t>(rate));
  put32(&s, static_cast<uint32_t>(rate) * 2);
  put16(&s, 2);
  put16(&s, 16);
  s += "data";
  put32(&s, n * 2);
  return s;
}

std::string wav_bytes(double seconds, int rate) {
  // The sample count is truncated toward zero, so any fraction of a sample in seconds * rate is
  // dropped.
  uint32_t n = static_cast<uint32_t>(seconds * rate);
  std::string s = wav_header(n, rate);
  for (uint32_t i = 0; i < n; i++)
    put16(&s, static_cast<int>(8000 * sin(i * 2 * M_PI * 440 / rate)));
  return s;
}

// A WAV whose first half second is loud noise and the rest silence: a VBR
// encoder gives it a first frame of a high bit rate and small frames
// after, so an estimate from the first frame is far too short.
static std::string vbr_wav_bytes(double seconds, int rate) {
  uint32_t n = static_cast<uint32_t>(seconds * rate);
  std::string s = wav_header(n, rate);
  // A fixed seed makes every call give the same bytes, so the encoder sees the same input on each
  // run.
  uint32_t seed = 12345;
  for (uint32_t i = 0; i < n; i++) {
    seed = seed * 1103515245 + 12345;
    // Only the first rate / 2 samples, half a second, get noise: 15 bits of the seed shifted to
    // -16384..16383. The rest are zeros.
    int v = i < static_cast<uint32_t>(rate / 2)
                ? static_cast<int>((seed >> 16) & 0x7FFF) - 16384
                : 0;
    put16(&s, v);
  }
  return s;
}

static void sh(const std::string &cmd) {
  // system returns nonzero both when no shell can run and when the command exits with an error,
  // and either case throws.
  if (system(cmd.c_str()) != 0)
    throw std::runtime_error("failed: " + cmd);
}

// Wraps s in single quotes for the shell, with each inner quote closed, escaped and reopened as
// '\'', so it's becomes 'it'\''s'.
static std::string q(const std::string &s) {
  std::string out = "'";
  for (char c : s)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void make_audio(const ScratchDir &dir, const std::string &name, Kind kind,
                double seconds) {
  dir.write(name, "");  // makes the folders
  std::string out = dir.file(name);
  // The encoders read this temporary WAV beside the output, and it is removed at the end.
  std::string wav = out + ".src.wav";
  // These two kinds are copies of checked-in files, so seconds has no effect on them.
  if (kind == Kind::AIFF || kind == Kind::M4A) {
    sh("cp " + q(std::string(SOURCE_DIR) + "/tests/import/fixtures/tone." +
                 (kind == Kind::AIFF ? "aiff" : "m4a")) + " " + q(out));
    return;
  }
  if (kind == Kind::WAV) {
    // A WAV needs no encoder: the tone is written straight over the placeholder.
    dir.write(name, wav_bytes(seconds));
    return;
  }
  // Both sources are 8 kHz; only MP3_VBR gets the noise-then-silence signal.
  std::string src = kind == Kind::MP3_VBR ? vbr_wav_bytes(seconds, 8000)
                                          : wav_bytes(seconds);
  dir.write(name + ".src.wav", src);
  switch (kind) {
    case Kind::FLAC:
      // -f lets flac replace the empty placeholder written above.
      sh("flac -s -f -o " + q(out) + " " + q(wav));
      break;
    case Kind::MP3:
      sh("lame --quiet -b 32 " + q(wav) + " " + q(out));
      break;
    case Kind::MP3_NOXING:
      sh("lame --quiet -t -b 32 " + q(wav) + " " + q(out));
      break;
    case Kind::MP3_VBR:
      sh("lame --quiet -t -V 0 " + q(wav) + " " + q(out));
      break;
    case Kind::OGG:
      sh("oggenc -Q -o " + q(out) + " " + q(wav));
      break;
    case Kind::OPUS:
      sh("opusenc --quiet " + q(wav) + " " + q(out));
      break;
    case Kind::WAVPACK:
      sh("wavpack -q -y " + q(wav) + " -o " + q(out));
      break;
    // Only WAV, AIFF and M4A would land here, and each of them returned earlier.
    default:
      break;
  }
  unlink(wav.c_str());
}

// Turns each tag into a property whose values are read as UTF-8. An MP3 is saved with exactly one
// ID3 version, and StripOthers drops the other tag kinds; any other file goes through TagLib's
// FileRef.
void tag_audio(const ScratchDir &dir, const std::string &name,
               const Tags &tags, Id3 id3) {
  std::string path = dir.file(name);
  TagLib::PropertyMap pm;
  for (const auto &t : tags) {
    TagLib::StringList values;
    for (const std::string &v : t.second)
      values.append(TagLib::String(v, TagLib::String::UTF8));
    pm.insert(t.first, values);
  }
  TagLib::MPEG::File mpeg(path.c_str(), false);
  // Without a dot, rfind gives npos and npos + 1 is 0, so ext is the whole name; the match is
  // case-sensitive, so ".MP3" takes the generic path.
  std::string ext = name.substr(name.rfind('.') + 1);
  if (ext == "mp3") {
    if (id3 == Id3::V1_ONLY) {
      mpeg.ID3v1Tag(true)->setProperties(pm);
      if (!mpeg.save(TagLib::MPEG::File::ID3v1, TagLib::File::StripOthers))
        throw std::runtime_error("cannot tag " + path);
    } else {
      mpeg.ID3v2Tag(true)->setProperties(pm);
      if (!mpeg.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
                     id3 == Id3::V23 ? TagLib::ID3v2::v3 : TagLib::ID3v2::v4))
        throw std::runtime_error("cannot tag " + path);
    }
    return;
  }
  TagLib::FileRef f(path.c_str(), false);
  // FileRef is null when TagLib recognises no format for the file.
  if (f.isNull())
    throw std::runtime_error("cannot open " + path);
  f.file()->setProperties(pm);
  if (!f.save())
    throw std::runtime_error("cannot tag " + path);
}

void make_tagged(const ScratchDir &dir, const std::string &name, Kind kind,
                 const Tags &tags, double seconds) {
  make_audio(dir, name, kind, seconds);
  // Tags with the default Id3::V24.
  tag_audio(dir, name, tags);
}

int taglib_length_ms(const std::string &path) {
  // Reads the audio properties at Average accuracy; -1 stands for a file TagLib cannot open or
  // gives no properties for.
  TagLib::FileRef f(path.c_str(), true, TagLib::AudioProperties::Average);
  return f.isNull() || f.audioProperties() == nullptr
             ? -1
             : f.audioProperties()->lengthInMilliseconds();
}

Run run_import(const ScratchDir &dir, const std::vector<std::string> &args,
               int threads) {
  std::vector<std::string> all = {
      "ALBUMS_IMPORT_THREADS=" + std::to_string(threads), IMPORT_BIN};
  all.insert(all.end(), args.begin(), args.end());
  // Going through env sets the thread count only in the child's environment, with dir as its
  // working folder.
  return run_program("/usr/bin/env", all, "", dir.path());
}
