// The save file (.dmp): the whole working set (kept albums, their cuts,
// the tape sides, the tape length and the current side) written to a text
// file and loaded back in a later run.
#ifndef ALBUMS_DUMP_CON_H
#define ALBUMS_DUMP_CON_H

#include <cstdio>

// Main menu "S": asks for a base name and writes the save file, or lists
// it on the console for the name "*".  Ends the program only when the file
// cannot be created (open_out).
void dump_config();

// Writes the save file's lines to fp.  A text that the format cannot hold
// (one with a "|", or a title that would start a comment line) is written
// all the same, with a warning on standard error.
void write_config(FILE *fp);

// Main menu "L": asks for a base name and loads that save file.
void load_config();

// Loads the save file open as fp (named fname in messages), checking it
// against the open catalogue and the tables' limits.  Nothing changes
// until the counts line has been accepted; a failure after that clears
// the kept albums.  Reads the keyboard only for the question that
// follows a catalogue mismatch.  Does not close fp.
void load_from(FILE *fp);

// Reads the next line of fp that is not a comment, cleans it, moves it to
// the start of buf (len bytes) and splits it at "|" into at most maxflds
// fields; flds must hold maxflds + 1 entries.  Returns the field count (0
// for an empty line), or -1 at the end of the file.
int next_line(char *buf, int len, FILE *fp, char **flds, int maxflds);

#endif
