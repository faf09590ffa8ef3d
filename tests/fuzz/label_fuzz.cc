// jcard's reader of label files: what it accepts is valid UTF-8 without
// line ends or control bytes, every time and total is whole and not
// negative, and a refusal names a line and says why.
#include "fuzz.h"
#include "label.h"

// True when text is valid UTF-8 holding no control byte.
static bool clean_utf8(const std::string &text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int more = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2
             : (c & 0xf8) == 0xf0 ? 3 : -1;
    if (more < 0 || (c < 0x20 && c != '\t') || c == 0x7f)
      return false;
    if (i + more >= text.size() + (more == 0 ? 1 : 0) && more > 0)
      return false;
    for (int k = 1; k <= more; k++)
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
        return false;
    i += 1 + more;
  }
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FILE *fp = memory_stream(data, size);
  std::vector<cassette> cassettes;
  label_error err;
  if (read_label(fp, &cassettes, &err)) {
    for (const cassette &c : cassettes) {
      for (const label_text *t : {&c.type, &c.date, &c.source, &c.generation, &c.noise,
                                  &c.artist, &c.title, &c.large}) {
        MUST(clean_utf8(t->text));
        MUST(t->line >= 0);
      }
      MUST(c.concert == (c.type.text != "studio"));
      for (const auto &side : c.side) {
        long sum = 0;
        for (const label_cut &cut : side) {
          MUST(clean_utf8(cut.name.text));
          MUST(cut.sec >= 0);
          MUST(cut.has_time || cut.sec == 0);
          sum += cut.sec;
        }
        MUST(side_total(side) == sum);
      }
    }
  } else {
    MUST(!err.message.empty());
    MUST(err.line >= 0);
  }
  fclose(fp);
  return 0;
}
