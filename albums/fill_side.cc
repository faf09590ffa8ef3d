// The exact fill of a tape side.  A table over the cuts from the back and
// over every sum up to the room holds the fewest cuts of that stretch that
// make the sum exactly; the fullest sum within the cut limit is then
// rebuilt from the front, taking each cut whenever the rest can still
// complete it, which gives the choice whose cuts come first.
#include "fill_side.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Cuts are added to a row of the table a block of sums at a time, a size
// the compiler turns into whole vector steps.
const size_t kBlock = 32;

// to[t] becomes from[t] + 1 where that is fewer and within limit, for t
// from 0 up to count rounded up to whole blocks; both must have room
// for that, and they must not overlap.
void add_cut(const uint8_t *__restrict from, uint8_t *__restrict to,
             size_t count, uint8_t limit) {
  for (size_t b = 0; b < count; b += kBlock)
    for (size_t j = 0; j < kBlock; j++) {
      uint8_t with = from[b + j];
      uint8_t over = static_cast<uint8_t>(-(with >= limit));
      uint8_t taken = static_cast<uint8_t>((with + 1) | over);
      to[b + j] = std::min(to[b + j], taken);
    }
}

}  // namespace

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
  // A row has room past its sums for the last block a cut may reach; what
  // lies there is never read as a sum.
  size_t stride = (width + kBlock - 1) / kBlock * kBlock + kBlock;
  // fewest[i * stride + s]: the fewest of cuts i.. summing to exactly s.
  std::vector<uint8_t> fewest((n + 1) * stride, none);
  fewest[n * stride] = 0;
  for (size_t i = n; i-- > 0;) {
    const uint8_t *next = &fewest[(i + 1) * stride];
    uint8_t *row = &fewest[i * stride];
    std::copy(next, next + stride, row);
    long w = secs[i];
    if (w > 0 && w <= room)
      add_cut(next, row + w, width - w, static_cast<uint8_t>(maxcuts));
  }

  long best = room;
  while (best > 0 && fewest[best] > maxcuts)
    best--;
  int left = maxcuts;
  for (size_t i = 0; i < n && best > 0; i++) {
    long w = secs[i];
    if (w <= 0 || w > best)
      continue;
    if (fewest[(i + 1) * stride + (best - w)] <= left - 1) {
      chosen.push_back(static_cast<int>(i));
      best -= w;
      left--;
    }
  }
  return chosen;
}
