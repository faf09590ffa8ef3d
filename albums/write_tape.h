// The tape output files: the output-format menu with its cut list and
// album list writers (the cassette label is in write_label.h).
#ifndef ALBUMS_WRITE_TAPE_H
#define ALBUMS_WRITE_TAPE_H

// The output-format menu, reached by "W" of the tape menu: asks for a
// base name once ("tsave" by default, "*" for the console), then writes
// the formats the user chooses until "Q".
void write_tape();

// The cut list, bname + ".cut": the kept albums, then the cuts of every
// side that holds some, then the legend of the columns.
void write_cut(const char *bname);

// The album list, bname + ".alb": the kept albums with all their cuts.
void write_album(const char *bname);

#endif
