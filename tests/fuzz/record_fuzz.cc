// The import record reader, on records the importer did not write: a
// record it accepts is written back in a form it reads to the same
// record, and writing that again changes nothing; every cache line it
// accepts reads back the same after being written again; and the quick
// look, where it reads the record too, sees the same folders, data files
// and albums.
#include <string>

#include "cache.h"
#include "fuzz.h"
#include "glance.h"
#include "record.h"

static bool same(const Record &a, const Record &b) {
  if (a.folders != b.folders || a.data_files != b.data_files ||
      a.albums.size() != b.albums.size() || a.cuts.size() != b.cuts.size() ||
      a.others.size() != b.others.size())
    return false;
  for (size_t i = 0; i < a.albums.size(); i++)
    if (a.albums[i].data_file != b.albums[i].data_file ||
        a.albums[i].album != b.albums[i].album ||
        a.albums[i].artists != b.albums[i].artists ||
        a.albums[i].title != b.albums[i].title)
      return false;
  for (size_t i = 0; i < a.cuts.size(); i++)
    if (a.cuts[i].data_file != b.cuts[i].data_file ||
        a.cuts[i].album != b.cuts[i].album || a.cuts[i].cut != b.cuts[i].cut ||
        a.cuts[i].length_ms != b.cuts[i].length_ms ||
        a.cuts[i].title != b.cuts[i].title || a.cuts[i].path != b.cuts[i].path ||
        a.cuts[i].start != b.cuts[i].start || a.cuts[i].end != b.cuts[i].end)
      return false;
  for (size_t i = 0; i < a.others.size(); i++)
    if (a.others[i].kind != b.others[i].kind ||
        a.others[i].rest != b.others[i].rest)
      return false;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string text(reinterpret_cast<const char *>(data), size);
  Record rec;
  std::string why;
  Glance g;
  bool glanced = glance_record(text, &g);
  if (!parse_record(text, &rec, &why, true)) {
    MUST(why.compare(0, 5, "line ") == 0);
    return 0;
  }
  if (glanced) {
    MUST(g.folders == rec.folders);
    MUST(g.data_files == rec.data_files);
    MUST(g.albums == rec.albums.size());
  }
  std::string written = format_record(rec);
  Record again;
  MUST(parse_record(written, &again, &why, true));
  MUST(same(rec, again));
  MUST(format_record(again) == written);
  for (const RecordOther &o : rec.others) {
    Track t, back;
    if (o.kind != "F" || !parse_cache_line(o.rest, &t))
      continue;
    std::string line = cache_line(t);
    MUST(parse_cache_line(line, &back));
    MUST(cache_line(back) == line);
  }
  return 0;
}
