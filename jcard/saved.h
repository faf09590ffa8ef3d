// The save file albums wrote beside a label: read with the renderer's
// reader, matched cut for cut with the label, it gives each cut its artist
// and, through the import record, the audio file it came from.
#ifndef JCARD_SAVED_H
#define JCARD_SAVED_H

#include <string>
#include <vector>

#include "label.h"

// Where a cut of a card came from: the kept album it is a cut of (from 0;
// -1 for none) and its audio file, empty when it was not traced.
struct cut_source {
  int album = -1;
  std::string path;
};

// The sources of one card's cuts, side A then B in playing order.
struct card_sources {
  std::vector<cut_source> cuts;
};

// The save file of a label: the label's name with .dmp in place of .cas
// (added when it has no .cas).
std::string save_beside(const std::string &label);

// Reads the save file at save and matches it with cassettes: the label's
// i-th cassette with the save file's i-th pair of sides whose first side
// holds cuts (as albums writes its label), cut by cut by position and
// name.  When they agree, sets each cut's artist where it is not its
// side's and fills sources, one per cassette, from the import record when
// there is one, and returns true.  Otherwise returns false with the reason
// in *why, a text to follow "label:" (it may start with a line number and
// a colon), and changes nothing.  A record that cannot be read is reported
// in *record_error and leaves sources empty.  When the catalogue changed
// since the file was saved, the file is taken only when every cut of the
// cards still traces to its file as planned, and *changed (when given)
// says so; otherwise *why names the first cut that does not.
bool match_save(const std::string &save, const std::string &label,
                std::vector<cassette> *cassettes,
                std::vector<card_sources> *sources, std::string *why,
                std::string *record_error, std::string *changed = nullptr);

#endif
