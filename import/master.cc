// Master-file lines for the importer.
#include "master.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

// Accepts "cd" exactly or any word beginning "cas" or "rec", and then only if no byte is a space,
// a control byte, '|' or DEL. So "cassette" passes, while "rec 1" fails on its space.
bool valid_type(const std::string &type) {
  if (type != "cd" && type.compare(0, 3, "cas") != 0 &&
      type.compare(0, 3, "rec") != 0)
    return false;
  for (unsigned char c : type)
    if (c <= ' ' || c == '|' || c == 0x7F)
      return false;
  return true;
}

// Splits on LF only, so a CR of a CR LF end stays in its line. A last line without LF is kept as
// it is, and empty text gives no lines.
std::vector<std::string> lines_of_master(const std::string &text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

// The line's content: up to its line end or end-of-file mark.
static std::string content(const std::string &line) {
  // Cuts at the first LF, CR or 0x1A byte, so each of the three line ends, and a trailing
  // end-of-file byte, is left out.
  return line.substr(0, line.find_first_of("\n\r\x1a"));
}

// Leading spaces and tabs are dropped first. A line without '|' names nothing, so "  a.dat|cd\r\n"
// gives "a.dat" and "a.dat" alone gives "".
std::string master_name(const std::string &line) {
  std::string s = content(line);
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos)
    return std::string();
  s = s.substr(b);
  size_t bar = s.find('|');
  return bar == std::string::npos ? std::string() : s.substr(0, bar);
}

std::string master_type(const std::string &line) {
  std::string s = content(line);
  size_t bar = s.find('|');
  if (bar == std::string::npos)
    return std::string();
  // When no second '|' follows, the length passed is too large and substr stops at the content's
  // end, so "a|cd\r\n" gives "cd".
  return s.substr(bar + 1, s.find('|', bar + 1) - bar - 1);
}

std::string type_before(const std::vector<std::string> &lines,
                        const std::vector<std::string> &owned) {
  // Lines are tried in the text's order, so the type comes from the earliest owned line even if
  // later owned lines say another.
  for (const std::string &l : lines)
    if (std::find(owned.begin(), owned.end(), master_name(l)) != owned.end())
      return master_type(l);
  return std::string();
}

std::string data_path(const std::string &path) {
  size_t dot = path.rfind('.');
  size_t sep = path.find_last_of("/\\");
  std::string p = path;
  // A dot counts only after the last '/' or '\', so "a.b/c" becomes "a.b/c.dat" and "x/song.wav"
  // becomes "x/song.dat".
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep))
    p.erase(dot);
  return p + ".dat";
}

// The master's name without its extension, made safe for a master line.
static std::string data_stem(const std::string &master) {
  size_t slash = master.rfind('/');
  std::string stem = slash == std::string::npos ? master : master.substr(slash + 1);
  // With no dot, rfind gives npos and the whole name is kept.
  stem = stem.substr(0, stem.rfind('.'));
  for (char &c : stem) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u <= ' ' || c == '|' || c == '~' || c == '\\' || u == 0x7F)
      c = '_';
  }
  return stem;
}

std::vector<std::string> data_names(const std::string &master,
                                    const std::string &dir, size_t count,
                                    const std::vector<std::string> &owned_before,
                                    const std::set<std::string> &taken) {
  std::vector<std::string> names;
  // Earlier names are reused in their order, skipping any in taken, until count is reached.
  for (const std::string &d : owned_before)
    if (names.size() < count && taken.count(d) == 0)
      names.push_back(d);
  std::string stem = data_stem(master);
  // Numbers start at 01 and are printed with at least two digits. A name is passed over when
  // taken, when it is already among owned_before (even when that one was not reused), or when any
  // file of that name exists. The path is dir followed by the name, so dir must end with its
  // separator.
  for (int k = 1; names.size() < count; k++) {
    char num[16];
    snprintf(num, sizeof num, "%02d", k);
    std::string name = stem + "-import-" + num + ".dat";
    struct stat st;
    if (taken.count(name) != 0 ||
        std::find(owned_before.begin(), owned_before.end(), name) !=
            owned_before.end() ||
        lstat((dir + name).c_str(), &st) == 0)
      continue;
    names.push_back(name);
  }
  return names;
}

std::string new_master_text(const std::vector<std::string> &lines,
                            const std::set<std::string> &owned_before,
                            const std::vector<std::string> &names,
                            const std::string &type) {
  std::string owned_lines;
  for (const std::string &n : names)
    owned_lines += n + "|" + type + "\n";
  std::string text;
  bool placed = false;
  for (const std::string &l : lines) {
    // Lines naming no earlier owned file are copied byte for byte. The first owned line is
    // replaced by all the new lines, and every later owned line is dropped.
    if (owned_before.count(master_name(l)) == 0) {
      text += l;
    } else if (!placed) {
      text += owned_lines;
      placed = true;
    }
  }
  // With no owned line, a missing final line end is added first, so the new lines never join the
  // last old one. With names empty, owned lines are simply removed.
  if (!placed) {
    if (!text.empty() && text.back() != '\n')
      text += '\n';
    text += owned_lines;
  }
  return text;
}
