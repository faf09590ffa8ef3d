// The cue sheet reader: one line at a time, each starting with its
// command word; times are minutes, seconds and frames.  Commands it has
// no use for (CATALOG, FLAGS, ISRC, PREGAP, SONGWRITER, ...) are passed
// over, as players do.
#include "cue.h"

#include <cstdio>

#include "decode.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string upper(const std::string &s) {
  std::string out = s;
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The rest of a line after its next word or quoted text, which goes to
// *word; false when a quote is not closed.
bool next_word(const std::string &line, size_t *at, std::string *word) {
  size_t i = *at;
  while (i < line.size() && blank(line[i]))
    i++;
  word->clear();
  if (i < line.size() && line[i] == '"') {
    size_t end = line.find('"', i + 1);
    if (end == std::string::npos)
      return false;
    word->assign(line, i + 1, end - i - 1);
    *at = end + 1;
    return true;
  }
  size_t end = i;
  while (end < line.size() && !blank(line[end]))
    end++;
  word->assign(line, i, end - i);
  *at = end;
  return true;
}

// The rest of the line as one text: quoted, or everything up to the end
// with the blanks around it dropped.
bool rest_text(const std::string &line, size_t at, std::string *text) {
  while (at < line.size() && blank(line[at]))
    at++;
  if (at < line.size() && line[at] == '"')
    return next_word(line, &at, text);
  size_t end = line.size();
  while (end > at && blank(line[end - 1]))
    end--;
  text->assign(line, at, end - at);
  return true;
}

// A number of 1 to digits digits, no more than max.
bool small_number(const std::string &s, size_t digits, long max, long *out) {
  if (s.empty() || s.size() > digits)
    return false;
  long v = 0;
  for (char c : s) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  if (v > max)
    return false;
  *out = v;
  return true;
}

// "mm:ss:ff" in frames.
bool cue_time(const std::string &s, long *frames) {
  size_t c1 = s.find(':');
  size_t c2 = c1 == std::string::npos ? c1 : s.find(':', c1 + 1);
  if (c2 == std::string::npos)
    return false;
  long mm, ss, ff;
  if (!small_number(s.substr(0, c1), 4, 9999, &mm) ||
      !small_number(s.substr(c1 + 1, c2 - c1 - 1), 2, 59, &ss) ||
      !small_number(s.substr(c2 + 1), 2, CUE_FRAMES - 1, &ff))
    return false;
  *frames = (mm * 60 + ss) * CUE_FRAMES + ff;
  return true;
}

// A FILE name that stays in the sheet's folder: relative, and no part
// of it "..".
bool inside_folder(const std::string &name) {
  if (name[0] == '/' || name[0] == '\\' ||
      (name.size() >= 2 && name[1] == ':'))
    return false;
  size_t start = 0;
  for (size_t i = 0; i <= name.size(); i++)
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (name.compare(start, i - start, "..") == 0 && i - start == 2)
        return false;
      start = i + 1;
    }
  return true;
}

// The bytes but for a byte order mark, or false when they are not text:
// control characters other than tab, line ends and the end-of-file mark.
bool text_bytes(const std::string &bytes, std::string *text, int *line) {
  size_t from = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  *line = 1;
  for (size_t i = from; i < bytes.size(); i++) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n')
      (*line)++;
    else if ((c < 0x20 && c != '\t' && c != '\r' && c != 0x1A) || c == 0x7F)
      return false;
  }
  *text = text_utf8(bytes.data() + from, bytes.size() - from);
  return true;
}

struct Reader {
  CueSheet *sheet;
  bool inside;             // a sheet carried inside its audio file
  int number = 0;          // the line being read
  long last = -1;          // the last INDEX in the current file
  int index_seen = -1;     // the last INDEX number of the current track
  std::string why;

  CueTrack *track() {
    return sheet->tracks.empty() ? nullptr : &sheet->tracks.back();
  }
  bool fail(const std::string &text) {
    why = text;
    return false;
  }
  bool line(const std::string &l);
  bool index(const std::string &l, size_t at);
  bool ended_track();
};

bool Reader::line(const std::string &l) {
  size_t at = 0;
  std::string word, text;
  next_word(l, &at, &word);
  std::string command = upper(word);
  CueTrack *t = track();
  if (command.empty() || command == "REM") {
    if (!next_word(l, &at, &word))
      return true;  // a remark may hold anything
    std::string what = upper(word);
    if (what == "DATE" && rest_text(l, at, &text))
      sheet->date = text;
    long disc;
    if (what == "DISCNUMBER" && rest_text(l, at, &text) &&
        small_number(text, 3, 999, &disc))
      sheet->disc = static_cast<int>(disc);
    return true;
  }
  if (command == "FILE") {
    if (!next_word(l, &at, &word))
      return fail("a quote is not closed");
    if (word.empty())
      return fail("FILE without a name");
    if (!inside && !inside_folder(word))
      return fail("FILE names a file outside the sheet's folder");
    if (inside && !sheet->files.empty())
      return fail("a second FILE in a sheet inside an audio file");
    if (sheet->files.size() >= 99)
      return fail("more than 99 files");
    sheet->files.push_back({word, number});
    last = -1;
    return true;
  }
  if (command == "TRACK") {
    if (sheet->files.empty())
      return fail("TRACK before any FILE");
    if (!ended_track())
      return false;
    long n;
    if (!next_word(l, &at, &word) || !small_number(word, 3, 99, &n) || n < 1)
      return fail("TRACK without a number from 1 to 99");
    if (sheet->tracks.size() >= 99)
      return fail("more than 99 tracks");
    next_word(l, &at, &text);
    CueTrack nt;
    nt.number = static_cast<int>(n);
    nt.audio = upper(text) == "AUDIO";
    nt.line = number;
    sheet->tracks.push_back(nt);
    index_seen = -1;
    return true;
  }
  if (command == "TITLE" || command == "PERFORMER") {
    if (!rest_text(l, at, &text))
      return fail("a quote is not closed");
    std::string *field =
        t != nullptr ? (command == "TITLE" ? &t->title : &t->performer)
                     : (command == "TITLE" ? &sheet->title : &sheet->performer);
    *field = text;
    return true;
  }
  if (command == "INDEX")
    return index(l, at);
  return true;
}

bool Reader::index(const std::string &l, size_t at) {
  CueTrack *t = track();
  if (t == nullptr)
    return fail("INDEX before any TRACK");
  std::string word, time;
  long n, frames;
  next_word(l, &at, &word);
  next_word(l, &at, &time);
  if (!small_number(word, 2, 99, &n))
    return fail("INDEX without a number from 0 to 99");
  if (!cue_time(time, &frames))
    return fail("INDEX time is not minutes:seconds:frames");
  if (n <= index_seen)
    return fail("INDEX " + word + " comes after INDEX " +
                (index_seen < 10 ? "0" : "") + std::to_string(index_seen));
  if (frames <= last)
    return fail("INDEX " + word + " does not come after the index before it");
  if (n == 1) {
    t->file = static_cast<int>(sheet->files.size()) - 1;
    t->start = frames;
    t->start_line = number;
  }
  index_seen = static_cast<int>(n);
  last = frames;
  return true;
}

// The track before the one that starts needs its INDEX 01.
bool Reader::ended_track() {
  CueTrack *t = track();
  if (t == nullptr || t->start >= 0)
    return true;
  number = t->line;
  char text[64];
  snprintf(text, sizeof text, "TRACK %02d has no INDEX 01", t->number);
  return fail(text);
}

}  // namespace

bool parse_cue(const std::string &bytes, bool inside, CueSheet *sheet,
               int *line, std::string *why) {
  *sheet = CueSheet();
  *line = 1;
  if (bytes.size() > CUE_MAX_BYTES) {
    *why = "larger than 256 KiB: not a cue sheet";
    return false;
  }
  std::string text;
  if (!text_bytes(bytes, &text, line)) {
    *why = "not text";
    return false;
  }
  Reader r;
  r.sheet = sheet;
  r.inside = inside;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    std::string l = text.substr(at, end - at);
    at = end + 1;
    r.number++;
    while (!l.empty() && (l.back() == '\r' || l.back() == '\x1A'))
      l.pop_back();
    if (!r.line(l)) {
      *line = r.number;
      *why = r.why;
      return false;
    }
  }
  if (!r.ended_track()) {
    *line = r.number;
    *why = r.why;
    return false;
  }
  bool audio = false;
  for (const CueTrack &t : sheet->tracks)
    audio = audio || t.audio;
  if (!audio) {
    *line = 1;
    *why = "no AUDIO track in it";
    return false;
  }
  return true;
}

std::string cue_text(const std::string &file,
                     const std::vector<std::pair<int, long>> &tracks) {
  std::string name = file;
  for (char &c : name)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20)
      c = '_';
  std::string text = "FILE \"" + name + "\" WAVE\n";
  for (const auto &t : tracks) {
    char line[96];
    long f = t.second;
    snprintf(line, sizeof line, "  TRACK %02d AUDIO\n    INDEX 01 %02ld:%02ld:%02ld\n",
             t.first, f / (60 * CUE_FRAMES), f / CUE_FRAMES % 60,
             f % CUE_FRAMES);
    text += line;
  }
  return text;
}
