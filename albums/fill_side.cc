// The exact fill of a tape side.  A table over the cuts from the back and
// over every sum up to the room holds the fewest cuts of that stretch that
// make the sum exactly; the fullest sum within the cut limit is then
// rebuilt from the front, taking each cut whenever the rest can still
// complete it, which gives the choice whose cuts come first.
#include "fill_side.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

std::vector<int> fill_side(const std::vector<long> &secs, long room,
                           int maxcuts) {
  std::vector<int> chosen;
  // Counts are held in bytes; no side holds anywhere near this many cuts.
  maxcuts = std::min(maxcuts, 250);
  long total = 0;
  for (long s : secs)
    if (s > 0)
      total += s;
  room = std::min(room, total);
  if (room <= 0 || maxcuts <= 0)
    return chosen;

  const uint8_t none = 255;  // no way within the cut limit
  size_t n = secs.size(), width = static_cast<size_t>(room) + 1;
  // fewest[i * width + s]: the fewest of cuts i.. summing to exactly s.
  std::vector<uint8_t> fewest((n + 1) * width, none);
  fewest[n * width] = 0;
  for (size_t i = n; i-- > 0;) {
    const uint8_t *next = &fewest[(i + 1) * width];
    uint8_t *row = &fewest[i * width];
    std::copy(next, next + width, row);
    long w = secs[i];
    if (w <= 0 || w > room)
      continue;
    for (size_t s = static_cast<size_t>(w); s < width; s++) {
      uint8_t with = next[s - w];
      if (with < maxcuts && with + 1 < row[s])
        row[s] = static_cast<uint8_t>(with + 1);
    }
  }

  long best = room;
  while (best > 0 && fewest[best] > maxcuts)
    best--;
  int left = maxcuts;
  for (size_t i = 0; i < n && best > 0; i++) {
    long w = secs[i];
    if (w <= 0 || w > best)
      continue;
    if (fewest[(i + 1) * width + (best - w)] <= left - 1) {
      chosen.push_back(static_cast<int>(i));
      best -= w;
      left--;
    }
  }
  return chosen;
}
