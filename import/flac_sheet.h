// The cue sheet a FLAC file carries: a CUESHEET tag, or else the table of
// its tracks in the file's own cue sheet block.
#ifndef IMPORT_FLAC_SHEET_H
#define IMPORT_FLAC_SHEET_H

#include "track.h"

// Sets t->cue to the sheet the FLAC file at t->path carries, as text;
// leaves it empty when the file is no FLAC file or carries none.
void read_flac_sheet(Track *t);

#endif
