// The imported part of a catalogue as text: album and cut lines within the
// line limit, the albums dealt into data files, and the record's album and
// cut lines that say where each came from.
#ifndef IMPORT_CATALOGUE_H
#define IMPORT_CATALOGUE_H

#include <string>
#include <vector>

#include "group.h"
#include "record.h"

enum {
  LINE_MAX_BYTES = 511,     // a catalogue line with its line feed
  ALBUMS_PER_FILE = 500,    // the browser's page table
  MAX_DATA_FILES = 50,      // counting the hand-typed ones
  MAX_ALBUMS = 32767,
  MAX_CUT_SECONDS = 32767,
};

// "artists|title|year|format|folder", the folder shortened first, then the
// title, then the artists, until the line fits.
std::string album_line(const Album &a);

// " title|m:ss" or " title|m:ss|artist", the artist shortened first, then
// the title.
std::string cut_line(const Cut &c);

// The cut's time: its length rounded to the nearest second.
long cut_seconds(long length_ms);

// The text of each data file (names[i] holds albums[i*500 ...]) and, in
// *rec, an A line per album and a C line per cut.
std::vector<std::string> data_texts(const std::vector<Album> &albums,
                                    const std::vector<std::string> &names,
                                    Record *rec);

// A fingerprint of everything written for an album: what tells a changed
// album from an unchanged one in the next import.
std::string album_print(const Album &a);

#endif
