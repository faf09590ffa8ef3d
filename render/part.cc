// decode_part over decode_from, which enters the file at the part's start,
// and stops at its end.  At 44.1 kHz the decoder hands the file's own
// samples on, so a part is exact to the sample.
#include "part.h"

#include <cstdio>

namespace {

std::string minutes(long long frames) {
  long long sec = (frames + OUT_RATE / 2) / OUT_RATE;
  char text[32];
  snprintf(text, sizeof text, "%lld:%02lld", sec / 60, sec % 60);
  return text;
}

}  // namespace

bool decode_part(const char *path, long long start, long long end,
                 const audio_sink &sink, std::string *why) {
  if (start <= 0 && end < 0)
    return decode_file(path, sink, why);
  long long at = start;  // the file's frame handed on next
  bool ended = false, stopped = false;
  auto part = [&](const float *s, long frames) {
    long long from = at, to = at + frames;
    at = to;
    if (to <= start)
      return true;
    long skip = static_cast<long>(from < start ? start - from : 0);
    long take = frames - skip;
    if (end >= 0 && to > end) {
      take = static_cast<long>(end - (from + skip));
      ended = true;
    }
    if (take > 0 && !sink(s + skip * OUT_CHANNELS, take)) {
      stopped = true;
      return false;
    }
    return !ended && at != end;
  };
  bool ok = decode_from(path, start, part, why);
  if (at == end)
    ended = true;
  if (!ok && (stopped || !ended))
    return false;
  if (at <= start) {
    *why = "it ends before the cut's start at " + minutes(start);
    return false;
  }
  if (!ended && end >= 0) {
    *why = "it ends at " + minutes(at) + ", before the cut's end at " +
           minutes(end);
    return false;
  }
  why->clear();
  return true;
}
