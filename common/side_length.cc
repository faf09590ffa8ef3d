// side_length: one count of a recorded side for albums and albums-render.
#include "side_length.h"

long side_length(const std::vector<long> &secs, long gap, long leader) {
  if (secs.empty())
    return 0;
  long len = leader + gap * static_cast<long>(secs.size() - 1);
  for (long s : secs)
    len += s;
  return len;
}

long room_for_cuts(long limit, long length, int ncuts, long gap,
                   long leader) {
  // With cuts added, the side lasts length + their sums; an empty side
  // lasts leader − gap + their sums, its first cut having no gap before it.
  if (ncuts > 0)
    return limit - length;
  return limit - leader + gap;
}

long whole_seconds(long ms) {
  return (ms + 500) / 1000;
}
