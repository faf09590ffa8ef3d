// The save file (.dmp): the whole working set (kept albums, their cuts,
// the tape sides, the tape length and the current side) written to a text
// file and loaded back in a later run.
#ifndef ALBUMS_DUMP_CON_H
#define ALBUMS_DUMP_CON_H

#include <cstdint>
#include <cstdio>
#include <string>

// Main menu "S": asks for a base name and writes the save file, or lists
// it on the console for the name "*".  Ends the program only when the file
// cannot be created (open_out).
void dump_config();

// Writes the save file's lines to fp.  A text that the format cannot hold
// (one with a "|", or a title that would start a comment line or begins
// with a blank, which the reader skips) is written all the same, with a
// warning on standard error.
void write_config(FILE *fp);

// Main menu "L": asks for a base name and loads that save file.
void load_config();

// How read_config checks a save file and where it reports.
struct config_check {
  // The catalogue the file must belong to: its number of data files and
  // albums and its master file name.  With mast_name null nothing is
  // compared, and the file's master file name, data files and albums
  // become mast_name, tot_dat and tot_albums (for a program that has no
  // catalogue open).
  int16_t tot_dat;
  int16_t tot_albums;
  const char *mast_name;
  // Non-zero: after a mismatch ask "Cancel this request?" (albums' "L");
  // 0: a mismatch refuses the file without a question.
  int ask;
  // Where the messages go (null: standard output).  With list 0 only the
  // refusals and warnings are written, not the facts and lines read.
  FILE *out;
  int list;
};

// Reads the save file open as fp into the global tables, with every check
// of albums' load and its messages.  Of a file holding several working
// sets one after another (saved with "append") the last is read, and the
// user is told.  Nothing changes until the counts line
// has been accepted; a failure after that clears the kept albums.  Reads
// the keyboard only for the question check->ask asks for.  Does not close
// fp.  Returns 1 when the whole working set was loaded, 0 when the file
// was refused.
int read_config(FILE *fp, const struct config_check *check);

// read_config against the open catalogue, asking after a mismatch, with
// the messages on standard output: the load of main menu "L".
void load_from(FILE *fp);

// Reads the next line of fp that is not a comment, whole whatever its
// length, cleans it, keeps the cleaned text in buf and splits it at "|"
// into at most maxflds fields, which point into buf; flds must hold
// maxflds + 1 entries.  Returns the field count (0 for an empty line), or
// -1 at the end of the file.
int next_line(std::string &buf, FILE *fp, char **flds, int maxflds);

#endif
