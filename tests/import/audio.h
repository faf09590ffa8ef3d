// Audio fixtures for the importer's tests: short tones written as WAV by
// the test, encoded with the Debian command-line encoders, and tagged
// with TagLib.
#ifndef TESTS_IMPORT_AUDIO_H
#define TESTS_IMPORT_AUDIO_H

#include <map>
#include <string>
#include <vector>

#include "session.h"

enum class Kind {
  FLAC,
  MP3,        // CBR with a Xing (Info) header
  MP3_NOXING, // CBR without one
  MP3_VBR,    // VBR without a Xing header, loud first and quiet after
  OGG,
  OPUS,
  WAVPACK,
  WAV,
  AIFF,  // checked-in fixture, 1.2 seconds
  M4A,   // checked-in fixture, 1.2 seconds
};

// The bytes of a mono 16-bit WAV of seconds of a tone at rate.
std::string wav_bytes(double seconds, int rate = 8000);

// Makes the file name (relative to dir) of kind with seconds of sound.
void make_audio(const ScratchDir &dir, const std::string &name, Kind kind,
                double seconds = 1.2);

// Tag values by TagLib property name ("ARTIST", "ALBUMARTIST", "ALBUM",
// "TITLE", "TRACKNUMBER", "DISCNUMBER", "DATE", "COMPILATION").
typedef std::map<std::string, std::vector<std::string>> Tags;

// Which tags an MP3 gets.
enum class Id3 { V24, V23, V1_ONLY };

// Writes tags into the file name of dir.
void tag_audio(const ScratchDir &dir, const std::string &name,
               const Tags &tags, Id3 id3 = Id3::V24);

// make_audio and tag_audio in one.
void make_tagged(const ScratchDir &dir, const std::string &name, Kind kind,
                 const Tags &tags, double seconds = 1.2);

// The length TagLib itself gives the file, in milliseconds.
int taglib_length_ms(const std::string &path);

// Runs the built albums-import in dir with args, on threads threads.
Run run_import(const ScratchDir &dir, const std::vector<std::string> &args,
               int threads = 4);

#endif
