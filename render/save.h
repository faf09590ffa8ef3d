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

// The size of a catalogue as a save file records it: its data files and
// its albums.
struct catalogue_size {
  long data_files;
  long albums;
};

// Reads the save file open as fp into the global tables as albums' loader
// does, without comparing it with any catalogue, the loader's messages
// going to said.  Returns the path of its master file (as master_path
// gives it), or false when the loader refuses the file.  Does not close fp.
// The size of the catalogue the file was saved from is left in saved.
bool read_save(FILE *fp, const std::string &save, FILE *said,
               std::string *master, catalogue_size *saved = nullptr);

// The size of the catalogue of master as albums counts it, read without
// ending the program: false when it cannot be counted (its master file or
// a sorted key file missing or not as mkindex writes it).
bool count_catalogue(const std::string &master, catalogue_size *now);

// What albums would warn of when loading a save file of a catalogue of
// size then into one of size now: "the catalogue changed since the tape
// was saved (32 albums then, 33 now)"; empty when the sizes agree.
std::string catalogue_change(const catalogue_size &then,
                             const catalogue_size &now);

// Loads the save file into the global tables and returns the path of its
// master file.  A catalogue that changed since the file was saved is no
// reason to refuse it: *changed says how (catalogue_change), and the
// caller decides by its cuts.  Ends the program (status 1) when the save
// file cannot be read or is refused, or when its catalogue cannot be found
// or read.
std::string load_save(const char *save, std::string *changed);

#endif
