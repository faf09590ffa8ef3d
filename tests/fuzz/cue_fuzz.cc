// The cue sheet reader, on sheets no ripper wrote: a sheet it refuses
// names a line of it; one it takes has at most 99 tracks and files, every
// track in a file it names, and its tracks' starts rising within each
// file; and the table of its audio tracks, written as a sheet, reads back
// to the same starts.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cue.h"
#include "fuzz.h"

static void check(const std::string &bytes, bool inside) {
  CueSheet s;
  int line = 0;
  std::string why;
  if (!parse_cue(bytes, inside, &s, &line, &why)) {
    long lines = 1;
    for (char c : bytes)
      lines += c == '\n';
    MUST(!why.empty());
    MUST(line >= 1 && line <= lines);
    return;
  }
  MUST(s.tracks.size() <= 99 && s.files.size() <= 99);
  MUST(!inside || s.files.size() == 1);
  std::map<int, long> last;
  std::vector<std::pair<int, long>> table;
  for (const CueTrack &t : s.tracks) {
    MUST(t.number >= 1 && t.number <= 99);
    MUST(t.file >= 0 && t.file < static_cast<int>(s.files.size()));
    MUST(t.start >= 0);
    auto it = last.find(t.file);
    MUST(it == last.end() || it->second < t.start);
    last[t.file] = t.start;
    if (t.file == 0)
      table.push_back({t.number, t.start});
  }
  if (table.empty())
    return;  // its first file has no track
  CueSheet back;
  MUST(parse_cue(cue_text(s.files[0].name, table), true, &back, &line, &why));
  MUST(back.tracks.size() == table.size());
  for (size_t i = 0; i < table.size(); i++)
    MUST(back.tracks[i].start == table[i].second);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  check(bytes, false);
  check(bytes, true);
  return 0;
}
