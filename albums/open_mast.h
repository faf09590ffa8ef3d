// Opening a catalogue from its master file, and the pool of open data
// files through which every album line is read.
#ifndef ALBUMS_OPEN_MAST_H
#define ALBUMS_OPEN_MAST_H

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

// Reads the master file, checks the data files and the age of the sorted
// key files, opens both sorted key files and the first data files.  A name
// without a full stop or an unreadable master file is reported and the
// call returns; every other failure ends the program (status 1, 2 or 3).
void open_mast(const char *mast_name);

// The readers open_mast is made of, each on an open stream.  read_master
// reads the data-file lines of the master file (and closes it), checks
// that each data file exists, and returns the newest data file's time.
// read_key_header takes fp as the catalogue's artist (or title) key file
// and returns the album count of its header.  open_pool opens the first
// data files.  Each ends the program as open_mast describes.
time_t read_master(FILE *mfp, const char *mast_name);
int16_t read_key_header(FILE *fp, bool artist);
void open_pool();

// Refuses an out-of-date catalogue; ends the program with status 1.
[[noreturn]] void rebuild_keys(const char *mname);

// Makes data file fnum open and most recently used, closing the least
// recently used one first when it was closed.  A file that cannot be
// opened, or a number that names no data file, ends the program
// (status 2).
void open_dat(int16_t fnum);

// The stream of data file fnum, opened through the pool and positioned at
// byte loc (an album line, as the key files give it).  Null, with errno
// set, when the position cannot be reached; the other failures of
// open_dat end the program.
FILE *album_at(int16_t fnum, int32_t loc);

// The name of a key file of the catalogue mname: mname with its extension
// (from the last full stop of its last path component) replaced by suffix,
// such as ".sar", ".sti", ".kti".  Empty when the last component has no
// full stop; such a master name is refused.
std::string key_file(const char *mname, const char *suffix);

// Closes data file fnum if it is open.
void close_dat(int16_t fnum);

// Closes the least recently used open data file; ends the program
// (status 2) when none is open.
void age_dat();

// The sorted cut key file of the open catalogue: opened by the cut search
// when first needed, null until then.
extern FILE *cut_file;

// Closes every data file and the sorted key files of the catalogue.  The
// one place the catalogue is closed: the exit handler, a confirmed exit
// and "M" all come here.
void close_catalogue();

#endif
