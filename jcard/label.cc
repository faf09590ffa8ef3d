// read_label and side_total.
#include "label.h"

#include <cerrno>
#include <cstring>

#include "decode.h"
#include "times.h"

namespace {

enum { BUFLEN = 512 };

// A label line is short; a longer one means the file is something else,
// and holding it whole would only waste memory.
const size_t MAX_LINE = 65536;

enum read_status { LINE_OK, LINE_EOF, LINE_BAD };

// Reads the next line into *line without its end.  A line longer than the
// buffer is read in pieces and joined, so no text is cut.
read_status next_line(FILE *fp, std::string *line, label_error *err) {
  line->clear();
  bool any = false;
  for (;;) {
    char buf[BUFLEN];
    // fgets marks the end of what it read with a NUL and leaves the rest of
    // the buffer alone, so after this fill the last NUL is that end even
    // when the line itself holds NUL bytes.
    memset(buf, '\n', sizeof buf);
    if (fgets(buf, sizeof buf, fp) == nullptr) {
      if (ferror(fp)) {
        err->message = std::string("cannot be read: ") + strerror(errno);
        return LINE_BAD;
      }
      return any ? LINE_OK : LINE_EOF;
    }
    any = true;
    size_t n = sizeof buf - 1;
    while (buf[n] != '\0')
      n--;
    if (n > 0 && buf[n - 1] == '\n') {
      line->append(buf, n - 1);
      return LINE_OK;
    }
    line->append(buf, n);
    if (line->size() > MAX_LINE) {
      err->message = "line too long for a label file";
      return LINE_BAD;
    }
  }
}

// Bytes no text file holds: control characters other than tab, carriage
// return and the end-of-file mark 26 that old systems leave.
int binary_byte(const std::string &raw) {
  for (unsigned char c : raw)
    if ((c < 0x20 && c != '\t' && c != '\r' && c != 26) || c == 0x7f)
      return c;
  return -1;
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Splits "name (MM:SS)" as the label writer ends a cut with a time.  A
// suffix of any other shape belongs to the name.
void parse_cut(const std::string &rest, label_cut *cut) {
  cut->name.text = rest;
  size_t open = rest.rfind(" (");
  if (open == std::string::npos || rest.back() != ')')
    return;
  std::string inside = rest.substr(open + 2, rest.size() - open - 3);
  size_t colon = inside.find(':');
  if (colon == std::string::npos || colon == 0 || inside.size() - colon != 3)
    return;
  for (size_t i = 0; i < inside.size(); i++)
    if (i != colon && !is_digit(inside[i]))
      return;
  if (inside[colon + 1] > '5')
    return;
  std::vector<char> buf(inside.begin(), inside.end());
  buf.push_back('\0');
  int16_t sec = parse_time(buf.data());
  if (sec < 0)
    return;
  cut->name.text = rest.substr(0, open);
  cut->has_time = true;
  cut->sec = sec;
}

// Where the reader is within a cassette block.
enum block_state {
  START,      // before a block's first line
  FACTS,      // reading the fact lines
  A_FIRST,    // the first cut of side A is due
  A_MORE,     // further cuts of A, or the empty line
  B_CUTS,     // cuts of B, or the next block
};

struct fact_slot {
  label_text cassette::*field;
  const char *what;
};

const fact_slot studio_facts[] = {
    {&cassette::date, "date of recording"},
    {&cassette::noise, "noise reduction"},
    {&cassette::artist, "artist"},
    {&cassette::title, "title"},
    {&cassette::large, "title for the large label"},
};

const fact_slot concert_facts[] = {
    {&cassette::date, "date of recording"},
    {&cassette::source, "source"},
    {&cassette::generation, "generation of tape"},
    {&cassette::noise, "noise reduction"},
    {&cassette::artist, "artist"},
    {&cassette::title, "title"},
    {&cassette::large, "title for the large label"},
};

bool fail(label_error *err, int line, const std::string &message) {
  err->line = line;
  err->message = message;
  return false;
}

}  // namespace

std::string text_from_bytes(const std::string &raw) {
  return text_utf8(raw);
}


bool read_label(FILE *fp, std::vector<cassette> *cassettes, label_error *err) {
  cassettes->clear();
  block_state state = START;
  const fact_slot *facts = nullptr;
  size_t nfacts = 0;
  size_t next_fact = 0;
  int first_empty = 0;  // an empty line where a block may begin
  int lineno = 0;
  std::string raw;
  std::string text;
  for (;;) {
    read_status rs = next_line(fp, &raw, err);
    if (rs == LINE_BAD)
      return fail(err, lineno + 1, err->message);
    if (rs == LINE_EOF)
      break;
    lineno++;
    int bad = binary_byte(raw);
    if (bad >= 0) {
      char msg[64];
      snprintf(msg, sizeof msg, "binary byte 0x%02X, not a label file", bad);
      return fail(err, lineno, msg);
    }
    // The content ends at a carriage return or the end-of-file mark, as
    // every reader of the catalogue's files has it.
    size_t end = raw.find_first_of("\r\x1a");
    if (end != std::string::npos)
      raw.erase(end);
    if (lineno == 1 && raw.compare(0, 3, "\xef\xbb\xbf") == 0)
      raw.erase(0, 3);
    // A line of mixed encodings (a cut name typed in one, the catalogue in
    // another) still prints: a byte with no character becomes U+FFFD.
    text = text_from_bytes(raw);
    bool is_cut = !text.empty() && text[0] == '\t';

    if (state == B_CUTS && !is_cut) {
      if (text.empty()) {
        first_empty = lineno;
        state = START;
        continue;
      }
      state = START;
    }
    switch (state) {
      case START:
        if (text.empty()) {
          if (first_empty == 0)
            first_empty = lineno;
          continue;
        }
        if (first_empty != 0)
          return fail(err, first_empty,
                      "empty line where the type of recording was expected");
        if (is_cut)
          return fail(err, lineno,
                      "cut line where the type of recording was expected");
        cassettes->emplace_back();
        cassettes->back().type = {text, lineno};
        cassettes->back().concert = text != "studio";
        if (cassettes->back().concert) {
          facts = concert_facts;
          nfacts = sizeof concert_facts / sizeof concert_facts[0];
        } else {
          facts = studio_facts;
          nfacts = sizeof studio_facts / sizeof studio_facts[0];
        }
        next_fact = 0;
        state = FACTS;
        break;
      case FACTS:
        if (is_cut)
          return fail(err, lineno,
                      std::string("cut line where the ") +
                          facts[next_fact].what + " was expected");
        cassettes->back().*(facts[next_fact].field) = {text, lineno};
        if (++next_fact == nfacts)
          state = A_FIRST;
        break;
      case A_FIRST:
      case A_MORE:
        if (!is_cut) {
          if (state == A_FIRST)
            return fail(err, lineno,
                        "expected the first cut of side A (a line beginning "
                        "with a tab)");
          if (!text.empty())
            return fail(err, lineno,
                        "expected a cut of side A or the empty line before "
                        "side B");
          state = B_CUTS;
          break;
        }
        cassettes->back().side[0].emplace_back();
        cassettes->back().side[0].back().name.line = lineno;
        parse_cut(text.substr(1), &cassettes->back().side[0].back());
        state = A_MORE;
        break;
      case B_CUTS:
        cassettes->back().side[1].emplace_back();
        cassettes->back().side[1].back().name.line = lineno;
        parse_cut(text.substr(1), &cassettes->back().side[1].back());
        break;
    }
  }

  switch (state) {
    case START:
    case B_CUTS:
      return true;
    case FACTS:
      return fail(err, lineno,
                  std::string("cassette block ends early, before the ") +
                      facts[next_fact].what);
    case A_FIRST:
      return fail(err, lineno,
                  "cassette block ends early, before the cuts of side A");
    case A_MORE:
      return fail(err, lineno,
                  "cassette block ends early, before the empty line after "
                  "side A");
  }
  return true;
}

long side_total(const std::vector<label_cut> &side) {
  long total = 0;
  for (const label_cut &cut : side)
    total += cut.sec;
  return total;
}
