// Text mending for the importer.
#include "text.h"

#include <algorithm>

#include "decode.h"

std::string as_utf8(const std::string &text) {
  return text_utf8(text);
}

static std::string trim(const std::string &s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos)
    return std::string();
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

std::string mend(const std::string &text) {
  std::string s = as_utf8(text);
  // The text is valid UTF-8 by now, so every byte of a multi-byte character is 0x80 or above and
  // this loop leaves it alone; only ASCII bytes are changed.
  for (char &c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '|')
      c = '/';
    else if (u < 0x20 || u == 0x7F)
      c = ' ';
  }
  // Trimming comes after control characters become blanks, so a leading tab or line end is dropped
  // too.
  return trim(s);
}

std::string mend_artist(const std::string &text) {
  std::string s = mend(text);
  std::replace(s.begin(), s.end(), '~', '-');
  return s;
}

std::string join_artists(const std::vector<std::string> &names) {
  std::vector<std::string> seen;
  std::string out;
  for (const std::string &name : names) {
    std::string m = mend_artist(name);
    // Names are compared after mending, so {"A", " A", "B|C"} gives "A~B/C".
    if (m.empty() || std::find(seen.begin(), seen.end(), m) != seen.end())
      continue;
    seen.push_back(m);
    if (!out.empty())
      out += '~';
    out += m;
  }
  return out;
}

std::string cut_utf8(const std::string &text, size_t max) {
  if (text.size() <= max)
    return text;
  size_t end = max;
  // text.size() > max here, so text[max] exists; stepping back over continuation bytes (10xxxxxx)
  // stops on a lead byte. For "é" (C3 A9) with max 1, text[1] is A9, end becomes 0, and the result
  // is empty.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    end--;
  std::string s = text.substr(0, end);
  while (!s.empty() && s.back() == ' ')
    s.pop_back();
  return s;
}

std::string title_of_file(const std::string &name, int *number) {
  std::string stem = name;
  size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0)
    stem.erase(dot);
  *number = 0;
  size_t i = 0;
  while (i < stem.size() && i < 4 && stem[i] >= '0' && stem[i] <= '9')
    i++;
  // A fourth digit (i == 4) rejects a leading year such as "2001 Song"; a stem of digits only
  // keeps its name.
  if (i == 0 || i > 3 || i == stem.size())
    return stem;
  size_t j = i;
  // "01 - Song" gives i = 2; the blanks, the "-" and the blanks after it are skipped, so the
  // result is "Song" with *number 1.
  if (stem[j] == '.' || stem[j] == '-' || stem[j] == '_') {
    j++;
  } else if (stem[j] == ' ') {
    while (j < stem.size() && stem[j] == ' ')
      j++;
    if (j < stem.size() && (stem[j] == '-' || stem[j] == '.'))
      j++;
  } else {
    return stem;
  }
  while (j < stem.size() && stem[j] == ' ')
    j++;
  if (j == stem.size())
    return stem;
  *number = std::stoi(stem.substr(0, i));
  return stem.substr(j);
}

bool disc_folder(const std::string &name, int *disc) {
  std::string lower;
  for (char c : name)
    lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  size_t i;
  if (lower.compare(0, 4, "disc") == 0 || lower.compare(0, 4, "disk") == 0)
    i = 4;
  else if (lower.compare(0, 2, "cd") == 0)
    i = 2;
  else
    return false;
  while (i < lower.size() && (lower[i] == ' ' || lower[i] == '_' ||
                              lower[i] == '-' || lower[i] == '.'))
    i++;
  size_t start = i;
  int n = 0;
  while (i < lower.size() && i - start < 3 && lower[i] >= '0' &&
         lower[i] <= '9')
    n = n * 10 + (lower[i++] - '0');
  // Any text after the digits, a fourth digit or the number 0 ("CD0") fails.
  if (i == start || i != lower.size() || n == 0)
    return false;
  *disc = n;
  return true;
}

std::string year_of(const std::string &date) {
  // "12/03/1998" gives "1998"; "19985" also gives "1998".
  for (size_t i = 0; i + 4 <= date.size(); i++) {
    size_t k = 0;
    while (k < 4 && date[i + k] >= '0' && date[i + k] <= '9')
      k++;
    if (k == 4)
      return date.substr(i, 4);
  }
  return std::string();
}
