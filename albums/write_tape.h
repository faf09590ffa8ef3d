// The tape output files: the output-format menu with its cut list, album
// list and cassette label writers.
#ifndef ALBUMS_WRITE_TAPE_H
#define ALBUMS_WRITE_TAPE_H

// The output-format menu, reached by "W" of the tape menu.
void write_tape();

#endif
