// The quick look: one pass over the text, no copy of any line.
#include "glance.h"

#include <stdio.h>
#include <stdlib.h>

#include <climits>
#include <cstring>

#include "open_in.h"
#include "record.h"

// The exact text glance_record compares an L line's rest against to set measured.
const char *const LENGTHS_MEASURED = "gapless, Ogg granule, MP3 bytes";

namespace {

// The digits at the start of *s, moved past them and the "|" after.
bool number(std::string_view *s, long long *out) {
  size_t i = 0;
  long long v = 0;
  for (; i < s->size() && (*s)[i] >= '0' && (*s)[i] <= '9'; i++) {
    int d = (*s)[i] - '0';
    // Rejects exactly those digits for which v * 10 + d would pass LLONG_MAX, so a very long
    // number fails instead of wrapping.
    if (v > (LLONG_MAX - d) / 10)
      return false;
    v = v * 10 + d;
  }
  // At least one digit and a bar right after them: "12|34" gives 12 and leaves "34", while "12" or
  // "12x" fails and leaves s as it was.
  if (i == 0 || i >= s->size() || (*s)[i] != '|')
    return false;
  *out = v;
  s->remove_prefix(i + 1);
  return true;
}

// Fields may be empty or hold anything; fails when fewer than n bars remain.
bool skip_fields(std::string_view *s, int n) {
  for (int i = 0; i < n; i++) {
    size_t bar = s->find('|');
    if (bar == std::string_view::npos)
      return false;
    s->remove_prefix(bar + 1);
  }
  return true;
}

}  // namespace

std::vector<std::string> first_folders(const std::string &path) {
  std::vector<std::string> folders;
  FILE *fp = open_in(path.c_str());  // a FIFO would hold the import up
  if (fp == nullptr)
    return folders;
  char *line = nullptr;
  size_t room = 0;
  ssize_t n;
  bool first = true;
  while ((n = getline(&line, &room, fp)) > 0) {
    std::string_view l(line, static_cast<size_t>(n));
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
      l.remove_suffix(1);
    if (first) {
      first = false;
      // A file with any other first line is no record, so it yields no folders.
      if (l != RECORD_HEADER)
        break;
      continue;
    }
    // Only the R lines straight after the header count; the first other line ends the scan.
    if (l.size() < 2 || l[0] != 'R' || l[1] != '|')
      break;
    folders.emplace_back(l.substr(2));
  }
  free(line);
  fclose(fp);
  return folders;
}

bool glance_record(const std::string &text, Glance *g) {
  *g = Glance();
  std::string_view all(text);
  size_t at = 0;
  bool first = true;
  while (at < all.size()) {
    size_t end = all.find('\n', at);
    if (end == std::string_view::npos)
      end = all.size();
    std::string_view line = all.substr(at, end - at);
    // For a last line with no newline this passes the text's size and ends the loop.
    at = end + 1;
    while (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (first) {
      if (line != RECORD_HEADER)
        return false;
      first = false;
      continue;
    }
    if (line.empty())
      continue;
    // Any line not led by a capital letter makes the whole look fail.
    if (line[0] < 'A' || line[0] > 'Z')
      return false;
    if (line.size() < 2 || line[1] != '|')
      continue;  // a kind of more letters, or a kind alone
    std::string_view rest = line.substr(2);
    long long a, b, c;
    switch (line[0]) {
      case 'R':
        g->folders.emplace_back(rest);
        break;
      case 'D':
        // A D line whose name importer_data_name refuses fails the look.
        if (!importer_data_name(std::string(rest)))
          return false;
        g->data_files.emplace_back(rest);
        break;
      case 'A':
        g->albums++;
        break;
      case 'F': {
        GlanceFile f;
        // Fields: size, mtime, one skipped, length, eight skipped, then the path as the rest, bars
        // and all; "F|100|200|x|3000|a|b|c|d|e|f|g|h|/m/a.flac" gives 100, 200, 3000 and
        // "/m/a.flac".
        if (!number(&rest, &f.size) || !number(&rest, &f.mtime) ||
            !skip_fields(&rest, 1) || !number(&rest, &c) ||
            !skip_fields(&rest, 8) || rest.empty())
          return false;
        if (c > 2147483647LL)
          return false;  // not written so: the full reader says so
        f.length_ms = static_cast<long>(c);
        f.path = rest;
        g->files.push_back(f);
        break;
      }
      case 'W': {
        GlanceStamp w;
        if (!number(&rest, &a) || !number(&rest, &b) || rest.empty())
          return false;
        w.size = a;
        w.mtime = b;
        w.name = rest;
        g->written.push_back(w);
        break;
      }
      case 'T':
        g->troubles.push_back(rest);
        break;
      case 'L':
        g->gapless = true;
        // Stays true once any L line matches, whatever L lines follow.
        g->measured = g->measured || rest == LENGTHS_MEASURED;
        break;
    }
  }
  // Empty text never passes the header test, so it fails; a header alone is a record with nothing
  // in it.
  return !first;
}
