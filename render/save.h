// Loading the save file to render: albums' own loader reads it, first to
// learn its master file, then again against that catalogue's counts, so a
// file albums would refuse is refused here with the same messages.
#ifndef RENDER_SAVE_H
#define RENDER_SAVE_H

#include <cstdio>
#include <string>

// The master file of a save file's master name: as it is when absolute,
// else relative to the save file's folder.
std::string master_path(const std::string &save, const std::string &mname);

// Reads the save file open as fp into the global tables as albums' loader
// does, without comparing it with any catalogue, the loader's messages
// going to said.  Returns the path of its master file (as master_path
// gives it), or false when the loader refuses the file.  Does not close fp.
bool read_save(FILE *fp, const std::string &save, FILE *said,
               std::string *master);

// Loads the save file into the global tables and returns the path of its
// master file.  Ends the program (status 1) when the save file cannot be
// read or is refused, or when its catalogue cannot be found or read.
std::string load_save(const char *save);

#endif
