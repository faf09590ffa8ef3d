// Mending tag and file-name text for the catalogue's lines: valid UTF-8,
// no field separator, no line end, no leading blank, and shortening
// without cutting a UTF-8 character.
#ifndef IMPORT_TEXT_H
#define IMPORT_TEXT_H

#include <string>
#include <vector>

// text itself when it is valid UTF-8, else text read as Latin-1.
std::string as_utf8(const std::string &text);

// A field's text: as_utf8, "|" turned to "/", control characters (tab,
// line ends, NUL, the end-of-file mark 26) to blanks, and the blanks at
// both ends dropped.
std::string mend(const std::string &text);

// mend, and "~" turned to "-": one artist's name, which must not split
// into two.
std::string mend_artist(const std::string &text);

// The artists of a tag, each mended, empty and repeated ones left out,
// joined by "~".
std::string join_artists(const std::vector<std::string> &names);

// The longest start of text of at most max bytes that ends on a
// character boundary, with blanks at its end dropped.
std::string cut_utf8(const std::string &text, size_t max);

// A file name without its extension and without a leading track number
// of up to three digits and its separator ("01 ", "01 - ", "01. ",
// "01_"); *number receives that number (0 when there is none).
std::string title_of_file(const std::string &name, int *number);

// The name of a disc folder ("CD1", "Disc 2", "disc 02", "Disk3", "cd_1"):
// true with *disc its number.
bool disc_folder(const std::string &name, int *disc);

// The first four digits in a row of a date tag, else empty.
std::string year_of(const std::string &date);

#endif
