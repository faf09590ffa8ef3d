// Reading and writing the import record.
#include "record.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "open_in.h"

const char *const RECORD_HEADER = "albums-import record 1";

std::string record_path(const std::string &master) {
  size_t slash = master.rfind('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = master.rfind('.');
  if (dot == std::string::npos || dot < start)
    return master + ".imp";
  return master.substr(0, dot) + ".imp";
}

// Splits line at "|" into at most max fields; the last field keeps any
// further "|".
static std::vector<std::string> split(const std::string &line, size_t max) {
  std::vector<std::string> f;
  size_t at = 0;
  while (f.size() + 1 < max) {
    size_t bar = line.find('|', at);
    if (bar == std::string::npos)
      break;
    f.push_back(line.substr(at, bar - at));
    at = bar + 1;
  }
  f.push_back(line.substr(at));
  return f;
}

// A count of digits only, at least min and at most 2^31 - 1.
static bool read_count(const std::string &text, long min, long *out) {
  if (text.empty() || text.size() > 10)
    return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  if (v < min || v > 2147483647L)
    return false;
  *out = v;
  return true;
}

bool importer_data_name(const std::string &name) {
  const std::string mid = "-import-", ext = ".dat";
  size_t at = name.rfind(mid);
  if (at == std::string::npos || at == 0 ||
      name.size() < at + mid.size() + 2 + ext.size() ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return false;
  for (size_t i = at + mid.size(); i < name.size() - ext.size(); i++)
    if (name[i] < '0' || name[i] > '9')
      return false;
  // The stem is a master file's name, made safe for a master line.
  for (size_t i = 0; i < at; i++) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c <= ' ' || c == 0x7F || c == '/' || c == '\\' || c == '|' ||
        c == '~')
      return false;
  }
  return true;
}

static bool is_kind(const std::string &kind) {
  if (kind.empty())
    return false;
  for (char c : kind)
    if (c < 'A' || c > 'Z')
      return false;
  return true;
}

// A sample number, at most 2^40 (more than 200 hours at 44.1 kHz).
static bool read_sample(const std::string &text, long long *out) {
  if (text.empty() || text.size() > 13)
    return false;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  if (v > 1LL << 40)
    return false;
  *out = v;
  return true;
}

// A P line: the part of its file the cut line just before it is.
static bool parse_part(const std::string &line, bool after_cut, Record *rec,
                       std::string *why) {
  std::vector<std::string> f = split(line, 3);
  long long start, end = -1;
  if (f.size() != 3 || !read_sample(f[1], &start) ||
      (!f[2].empty() && !read_sample(f[2], &end)) ||
      (end >= 0 && end <= start)) {
    *why = "part line needs a first sample and a later end";
    return false;
  }
  if (after_cut) {
    rec->cuts.back().start = start;
    rec->cuts.back().end = end;
    return true;
  }
  *why = "part line not after a cut line";
  return false;
}

// Reads one line after the header; false with *why on a malformed line.
static bool parse_line(const std::string &line, long number, bool own_names,
                       Record *rec, std::string *why) {
  std::string kind = line.substr(0, line.find('|'));
  if (!is_kind(kind)) {
    *why = "no kind of line";
    return false;
  }
  if (kind == "R" || kind == "D") {
    std::vector<std::string> f = split(line, 2);
    if (f.size() != 2 || f[1].empty()) {
      *why = kind == "R" ? "folder missing" : "data file missing";
      return false;
    }
    if (kind == "D" && own_names && !importer_data_name(f[1])) {
      *why = "not a data file name the importer writes";
      return false;
    }
    (kind == "R" ? rec->folders : rec->data_files).push_back(std::move(f[1]));
    return true;
  }
  if (kind == "A") {
    std::vector<std::string> f = split(line, 5);
    long album;
    if (f.size() != 5) {
      *why = "album line needs 5 fields";
      return false;
    }
    if (!read_count(f[2], 1, &album)) {
      *why = "album number is not a number from 1";
      return false;
    }
    RecordAlbum a;
    a.data_file = std::move(f[1]);
    a.album = static_cast<int>(album);
    a.artists = std::move(f[3]);
    a.title = std::move(f[4]);
    rec->albums.push_back(std::move(a));
    return true;
  }
  if (kind == "C") {
    std::vector<std::string> f = split(line, 7);
    long album, cut, ms;
    if (f.size() != 7) {
      *why = "cut line needs 7 fields";
      return false;
    }
    if (!read_count(f[2], 1, &album) || !read_count(f[3], 1, &cut)) {
      *why = "album or cut number is not a number from 1";
      return false;
    }
    if (!read_count(f[4], 0, &ms)) {
      *why = "length is not a number of milliseconds";
      return false;
    }
    RecordCut c;
    c.data_file = std::move(f[1]);
    c.album = static_cast<int>(album);
    c.cut = static_cast<int>(cut);
    c.length_ms = ms;
    c.title = std::move(f[5]);
    c.path = std::move(f[6]);
    rec->cuts.push_back(std::move(c));
    return true;
  }
  RecordOther o;
  o.kind = kind;
  o.line = number;
  if (kind.size() < line.size())
    o.rest.assign(line, kind.size() + 1, std::string::npos);
  rec->others.push_back(std::move(o));
  return true;
}

bool parse_record(const std::string &text, Record *rec, std::string *why,
                  bool own_names) {
  *rec = Record();
  size_t at = 0;
  long number = 0;
  std::string line;  // one buffer for all lines: records are large
  bool after_cut = false;  // the line before was a C line
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    line.assign(text, at, end - at);
    at = end + 1;
    number++;
    while (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::string what;
    if (number > 1 && line.empty())
      continue;
    if (number == 1) {
      if (line != RECORD_HEADER) {
        *why = "line 1: not an import record";
        return false;
      }
    } else if (line.compare(0, 2, "P|") == 0 || line == "P") {
      if (!parse_part(line, after_cut, rec, &what)) {
        *why = "line " + std::to_string(number) + ": " + what;
        return false;
      }
      after_cut = false;
      continue;
    } else {
      size_t cuts = rec->cuts.size();
      if (!parse_line(line, number, own_names, rec, &what)) {
        *why = "line " + std::to_string(number) + ": " + what;
        return false;
      }
      after_cut = rec->cuts.size() > cuts;
    }
  }
  if (number == 0) {
    *why = "line 1: not an import record";
    return false;
  }
  return true;
}

bool read_record(const std::string &path, Record *rec, std::string *why) {
  // Only a regular file: a FIFO in the record's place would block the
  // reader for ever, a device feed it without end.
  FILE *fp = open_in(path.c_str());
  if (fp == nullptr) {
    *why = strerror(errno);
    return false;
  }
  std::string text;
  char buf[1 << 16];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
    text.append(buf, n);
  bool failed = ferror(fp) != 0;
  int err = errno;
  fclose(fp);
  if (failed) {
    *why = strerror(err);
    return false;
  }
  return parse_record(text, rec, why);
}

bool read_master_record(const std::string &master, Record *rec,
                        std::string *why) {
  *rec = Record();
  std::string name = record_path(master);
  struct stat st;
  if (stat(name.c_str(), &st) != 0 && errno == ENOENT)
    return true;
  if (!read_record(name, rec, why)) {
    *why = name + ": " + *why;
    *rec = Record();
    return false;
  }
  // The importer writes absolute names; a record made by hand (such as
  // the example beside the sample catalogue) may name its folders and
  // files from its own folder, wherever it is copied.  That folder is
  // taken whole, without "." or "..", so the names stay plain.
  size_t slash = name.rfind('/');
  char *real = slash == std::string::npos
                   ? nullptr
                   : realpath(name.substr(0, slash + 1).c_str(), nullptr);
  if (real != nullptr) {
    std::string here = std::string(real) + (real[1] != '\0' ? "/" : "");
    free(real);
    for (std::string &f : rec->folders)
      if (f[0] != '/')
        f.insert(0, here);
    for (RecordCut &c : rec->cuts)
      if (!c.path.empty() && c.path[0] != '/')
        c.path.insert(0, here);
  }
  return true;
}

static std::string cut_line(const RecordCut &c) {
  std::string line = "C|" + c.data_file + "|" + std::to_string(c.album) +
                     "|" + std::to_string(c.cut) + "|" +
                     std::to_string(c.length_ms) + "|" + c.title + "|" +
                     c.path + "\n";
  if (c.start > 0 || c.end >= 0)
    line += "P|" + std::to_string(c.start) + "|" +
            (c.end >= 0 ? std::to_string(c.end) : std::string()) + "\n";
  return line;
}

std::string format_record(const Record &rec) {
  std::string out = RECORD_HEADER;
  out += '\n';
  for (const std::string &f : rec.folders)
    out += "R|" + f + "\n";
  for (const std::string &d : rec.data_files)
    out += "D|" + d + "\n";
  // Each album line is followed by its cut lines; cuts that name no
  // album before them follow the last album.
  size_t next = 0;
  for (const RecordAlbum &a : rec.albums) {
    out += "A|" + a.data_file + "|" + std::to_string(a.album) + "|" +
           a.artists + "|" + a.title + "\n";
    while (next < rec.cuts.size() && rec.cuts[next].data_file == a.data_file &&
           rec.cuts[next].album == a.album)
      out += cut_line(rec.cuts[next++]);
  }
  for (; next < rec.cuts.size(); next++)
    out += cut_line(rec.cuts[next]);
  for (const RecordOther &o : rec.others)
    out += o.rest.empty() ? o.kind + "\n" : o.kind + "|" + o.rest + "\n";
  return out;
}
