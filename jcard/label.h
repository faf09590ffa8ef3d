// The cassette label file as albums writes it: per cassette the recording
// facts, artist, titles and the cut lists of its two sides, read into plain
// records.  Uses nothing beyond the standard library, so that it can be fed
// any stream.
#ifndef JCARD_LABEL_H
#define JCARD_LABEL_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One line of text from the label, in UTF-8, with the number of the line
// it came from (counted from 1).
struct label_text {
  std::string text;
  int line = 0;
};

struct label_cut {
  label_text name;
  bool has_time = false;
  int16_t sec = 0;  // playing time; 0 when the line carries none
  // The cut's artist where the save file beside the label names one that
  // is not its side's; empty otherwise.  Not read from the label.
  std::string artist;
};

struct cassette {
  label_text type;        // type of recording
  label_text date;
  bool concert = false;   // type is not exactly "studio"
  label_text source;      // only when concert; may be empty
  label_text generation;  // only when concert; may be empty
  label_text noise;       // noise reduction
  label_text artist;
  label_text title;
  label_text large;       // title for the large label; may be empty
  std::vector<label_cut> side[2];  // A and B, in playing order
};

struct label_error {
  int line = 0;  // 0 when the error belongs to no line
  std::string message;
};

// Reads every cassette block of fp.  Lines may end in LF or CR LF; a line
// that is not valid UTF-8 is taken as Latin-1 (with the printable
// characters Windows puts at 0x80 to 0x9F, and U+FFFD for the bytes it
// leaves empty).  Returns false and fills err at the first line that
// breaks the layout, holds control bytes or cannot be read; reading stops
// there.
bool read_label(FILE *fp, std::vector<cassette> *cassettes, label_error *err);

// Any text from outside the label, such as a file name, as the label's
// lines are read: itself when it is valid UTF-8, else from Latin-1, a byte
// that is no character there becoming U+FFFD.
std::string text_from_bytes(const std::string &raw);

// The sum of the times of a side, in seconds; a cut without a time counts 0.
long side_total(const std::vector<label_cut> &side);

#endif
