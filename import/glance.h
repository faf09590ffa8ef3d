// A quick look at the import record, enough to tell that nothing changed
// since it was written: the folders, the data files, the number of
// albums, the files read (path, size, time, length) in the order they
// were found, the files written with their size and time, and the
// disagreements noted.
// Texts point into the record's text, which must outlive the look.
#ifndef IMPORT_GLANCE_H
#define IMPORT_GLANCE_H

#include <string>
#include <string_view>
#include <vector>

struct GlanceFile {
  std::string_view path;
  long long size = 0;
  long long mtime = 0;
  long length_ms = 0;
};

struct GlanceStamp {
  std::string_view name;  // relative to the catalogue's folder, or absolute
  long long size = 0;
  long long mtime = 0;
};

struct Glance {
  std::vector<std::string> folders;
  std::vector<std::string> data_files;
  size_t albums = 0;
  std::vector<GlanceFile> files;     // F lines
  std::vector<GlanceStamp> written;  // W lines
  std::vector<std::string_view> troubles;  // T lines
  bool gapless = false;  // an L line: lengths without encoder delay
  bool measured = false;  // an L line of LENGTHS_MEASURED
};

// The text of the L line of a record whose lengths were measured as this
// importer measures them: MP3 and M4A without their encoder's delay and
// padding ("gapless", which an earlier import wrote alone), Ogg Vorbis and
// Opus by their last page, MP3 checked against its Xing frame's byte
// count.  The files of a record with another are read again.
extern const char *const LENGTHS_MEASURED;

// The folders the record at path names right after its first line, where
// the importer writes them: enough to start the walk before the record is
// read and looked over.  Empty when there is no such record.
std::vector<std::string> first_folders(const std::string &path);

// Looks over a record's text; false when a line of a kind it reads does
// not read (the full reader then says what is wrong).
bool glance_record(const std::string &text, Glance *g);

#endif
