// In-memory indexing with mkindex's own scanner.
#include "index.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "define.h"
#include "fields.h"
#include "find_cds.h"
#include "master_line.h"

namespace {

// A stream that collects what is written to it.
struct MemOut {
  char *buf = nullptr;
  size_t len = 0;
  FILE *fp = open_memstream(&buf, &len);
  // buf and len are settled only once the stream is closed, so take closes first; it can be called
  // once, since the stream is gone after it.
  std::string take() {
    fclose(fp);
    std::string s(buf, len);
    free(buf);
    return s;
  }
};

std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A piece ending in a newline keeps it, so sorted joins pieces without adding any.
    lines.push_back(text.substr(at, end - at + 1));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string sorted(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string &l : lines)
    out += l;
  return out;
}

// The trailer first, the other lines in byte order.
std::string sort_keys(const std::string &keys) {
  std::vector<std::string> lines = lines_of(keys);
  if (lines.empty())
    return std::string();
  // The trailer is the last line, written after every scan, so it comes off before the sort and
  // goes back in front.
  std::string trailer = lines.back();
  lines.pop_back();
  return trailer + sorted(lines);
}

// Reads the master text's lines as mkindex does: fgets pieces of at most
// 511 bytes.
template <typename F>
void each_master_line(const std::string &master, F f) {
  if (master.empty())
    return;
  // Opened for reading only, so the cast never lets the master text be written.
  FILE *fp = fmemopen(const_cast<char *>(master.data()), master.size(), "r");
  if (fp == nullptr)
    return;
  char buf[LINELEN];
  while (fgets(buf, LINELEN, fp) != nullptr)
    f(buf);
  fclose(fp);
}

}  // namespace

KeyTexts index_catalogue(const std::string &master, const std::string &dir,
                         const std::map<std::string, std::string> &owned) {
  MemOut art, tit, cut, wart, wtit, wcut;
  struct word_files words = {wart.fp, wtit.fp, wcut.fp};
  int file_count = 0, rec_count = 0;
  each_master_line(master, [&](char *buf) {
    struct master_line ml;
    // Only data lines are scanned; any other kind of line does not count toward file_count.
    if (read_master_line(buf, dir, &ml) != MASTER_DATA)
      return;
    int found;
    auto it = owned.find(ml.name);
    if (it != owned.end()) {
      const std::string &text = it->second;
      FILE *in = text.empty() ? nullptr
                              : fmemopen(const_cast<char *>(text.data()),
                                         text.size(), "r");
      // An empty owned text is a data file with no albums, and the disk is not read for it.
      found = in == nullptr ? 0
                            : scan_albums(in, ml.name, file_count, art.fp,
                                          tit.fp, cut.fp, &words);
      if (in != nullptr)
        fclose(in);
    } else {
      found = find_cds(ml.path.c_str(), file_count, art.fp, tit.fp, cut.fp,
                       &words);
    }
    // Counts every data line, even one that yields no album, so each file keeps its place in
    // master order.
    file_count++;
    rec_count += found;
  });
  for (FILE *fp : {art.fp, tit.fp})
    fprintf(fp, "%-12.12s|%.3d|%.3d|%ld\n", "", 0, rec_count, 0L);
  KeyTexts k;
  k.kar = art.take();
  k.kti = tit.take();
  k.kcu = cut.take();
  k.sar = sort_keys(k.kar);
  k.sti = sort_keys(k.kti);
  // The cut keys have no trailer, so all their lines are sorted.
  k.scu = sorted(lines_of(k.kcu));
  k.kaw = wart.take();
  k.ktw = wtit.take();
  k.kcw = wcut.take();
  k.saw = sorted(lines_of(k.kaw));
  k.stw = sorted(lines_of(k.ktw));
  k.scw = sorted(lines_of(k.kcw));
  k.albums = rec_count;
  return k;
}

int data_lines(const std::string &master) {
  int n = 0;
  each_master_line(master, [&n](char *buf) {
    char *flds[3];
    char *line = clean_up(buf);
    // A line counts when clean_up leaves text and split_flds finds two fields in it.
    if (*line != '\0' && split_flds(line, flds, '|', 0, 2) == 2)
      n++;
  });
  return n;
}
