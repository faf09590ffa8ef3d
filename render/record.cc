// read_record: the header line, then one line per record entry, fields
// split at "|"; the cut line's path is the rest of the line, so it may
// hold "|" itself.
#include "record.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "numbers.h"

namespace {

// The first line must equal this whole; read_record drops only the newline, so any other byte on
// that line, a carriage return included, makes the file no record.
const char kHeader[] = "albums-import record 1";

// Splits text at "|" into at most max fields, the last taking the rest.
std::vector<std::string> split(const std::string &text, size_t max) {
  std::vector<std::string> f;
  size_t at = 0;
  // Stops at max - 1 fields so that the last field takes the rest: split("C|d|1|2|3|T|/x|y", 7)
  // ends with "/x|y". With fewer bars it returns fewer fields, and the callers reject those by
  // their count.
  while (f.size() + 1 < max) {
    size_t bar = text.find('|', at);
    if (bar == std::string::npos)
      break;
    f.push_back(text.substr(at, bar - at));
    at = bar + 1;
  }
  f.push_back(text.substr(at));
  return f;
}

bool kind_word(const std::string &k) {
  if (k.empty())
    return false;
  for (char c : k)
    if (!isupper(static_cast<unsigned char>(c)))
      return false;
  return true;
}

// The leading digit refuses a sign or a space, whatever read_num would take; lo is the least value
// allowed, 1 for numbers and 0 for a cut's length.
bool number(const std::string &text, long lo, long *value) {
  return !text.empty() && isdigit(static_cast<unsigned char>(text[0])) &&
         read_num(text.c_str(), lo, LONG_MAX, value);
}

// One line; false with the fault in *why.
bool read_entry(const std::string &text, import_record *rec,
                std::string *why) {
  // With no bar the whole line is the kind; any other all-capital kind passes and is skipped by
  // returning true.
  std::string kind = text.substr(0, text.find('|'));
  if (!kind_word(kind)) {
    *why = "not a record line";
    return false;
  }
  if (kind == "A") {
    std::vector<std::string> f = split(text, 5);
    rec_album a;
    if (f.size() != 5 || f[1].empty() || !number(f[2], 1, &a.number)) {
      *why = "bad album line";
      return false;
    }
    a.data_file = f[1];
    a.artists = f[3];
    a.title = f[4];
    rec->albums.push_back(a);
  } else if (kind == "C") {
    std::vector<std::string> f = split(text, 7);
    rec_cut c;
    if (f.size() != 7 || f[1].empty() || !number(f[2], 1, &c.album) ||
        !number(f[3], 1, &c.number) || !number(f[4], 0, &c.ms) ||
        f[6].empty()) {
      *why = "bad cut line";
      return false;
    }
    c.data_file = f[1];
    c.title = f[5];
    c.path = f[6];
    rec->cuts.push_back(c);
  }
  return true;
}

}  // namespace

// A dot counts only after the last slash: "cat.mst" gives "cat.imp", "v1.d/cat" gives
// "v1.d/cat.imp".
std::string record_name(const std::string &mname) {
  size_t slash = mname.rfind('/');
  size_t dot = mname.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return mname + ".imp";
  return mname.substr(0, dot) + ".imp";
}

bool read_record(FILE *fp, import_record *rec, int *line, std::string *why) {
  *line = 0;
  std::string text;
  int c;
  bool more = true;
  while (more) {
    text.clear();
    while ((c = getc(fp)) != EOF && c != '\n')
      text.push_back(static_cast<char>(c));
    more = c != EOF;
    // An end of file right after a newline adds no empty line, which kind_word would refuse; a
    // last line without a newline is still read.
    if (!more && text.empty())
      break;
    // Counted before the checks, so a failure leaves the 1-based number of the bad line.
    ++*line;
    if (*line == 1) {
      if (text != kHeader) {
        *why = "not an import record";
        return false;
      }
    } else if (!read_entry(text, rec, why)) {
      return false;
    }
  }
  if (ferror(fp)) {
    *why = strerror(errno);
    return false;
  }
  if (*line == 0) {
    *line = 1;
    *why = "not an import record";
    return false;
  }
  return true;
}
