// The exact split of two sides.  Kept in order it is one pass over the
// leading runs.  Otherwise a table over the cuts from the back and over
// every sum holds, as bits, the numbers of cuts with which that stretch
// makes the sum exactly.  A sum the first side can take, its rest can take
// too, so the best split gives the first side the smallest reachable sum
// of at least half; it is rebuilt from the front, putting each cut on the
// first side whenever the rest can still complete it.
#include "balance_sides.h"

#include <cstddef>
#include <cstdint>

namespace {

// The bits of the counts lo to hi (clipped to 0 to 63).
uint64_t count_bits(int lo, int hi) {
  if (lo < 0)
    lo = 0;
  if (hi > 63)
    hi = 63;
  if (lo > hi)
    return 0;
  uint64_t upto = hi == 63 ? ~0ULL : (1ULL << (hi + 1)) - 1;
  return upto & ~((1ULL << lo) - 1);
}

std::vector<char> in_order(const std::vector<long> &secs, long total, int lo,
                           int hi) {
  int n = static_cast<int>(secs.size());
  std::vector<long> lead(n + 1, 0);
  for (int j = 0; j < n; j++)
    lead[j + 1] = lead[j] + secs[j];
  int best = -1;
  long best_long = 0;
  bool best_first = false;
  for (int j = lo; j <= hi; j++) {
    long first = lead[j], second = total - first;
    long longer = first >= second ? first : second;
    bool first_longer = first >= second;
    // A later run with the same length and side gives the first side more.
    if (best < 0 || longer < best_long ||
        (longer == best_long && (first_longer || !best_first))) {
      best = j;
      best_long = longer;
      best_first = first_longer;
    }
  }
  std::vector<char> on_first(n, 0);
  for (int j = 0; j < best; j++)
    on_first[j] = 1;
  return on_first;
}

std::vector<char> any_order(const std::vector<long> &secs, long total, int lo,
                            int hi) {
  size_t n = secs.size(), width = static_cast<size_t>(total) + 1;
  uint64_t keep = count_bits(0, hi);
  // counts[i * width + s]: with how many of cuts i.. the sum s is made.
  std::vector<uint64_t> counts((n + 1) * width, 0);
  counts[n * width] = 1;
  for (size_t i = n; i-- > 0;) {
    const uint64_t *next = &counts[(i + 1) * width];
    uint64_t *row = &counts[i * width];
    size_t w = static_cast<size_t>(secs[i]);
    for (size_t s = 0; s < width; s++)
      row[s] = next[s] | (s >= w ? (next[s - w] << 1) & keep : 0);
  }

  uint64_t allowed = count_bits(lo, hi);
  long target = (total + 1) / 2;
  while (target <= total && (counts[target] & allowed) == 0)
    target++;
  std::vector<char> on_first(n, 0);
  int used = 0;
  for (size_t i = 0; i < n; i++) {
    long w = secs[i];
    if (w > target)
      continue;
    uint64_t rest = counts[(i + 1) * width + (target - w)];
    if ((rest & count_bits(lo - used - 1, hi - used - 1)) != 0) {
      on_first[i] = 1;
      target -= w;
      used++;
    }
  }
  return on_first;
}

}  // namespace

std::vector<char> balance_sides(const std::vector<long> &secs, bool keep_order,
                                int maxcuts) {
  int n = static_cast<int>(secs.size());
  long total = 0;
  for (long s : secs) {
    if (s < 0)
      return {};
    total += s;
  }
  if (maxcuts > 63)
    maxcuts = 63;
  int lo = n - maxcuts > 0 ? n - maxcuts : 0;
  int hi = n < maxcuts ? n : maxcuts;
  if (lo > hi || total > MAXBALANCE)
    return {};
  if (keep_order)
    return in_order(secs, total, lo, hi);
  return any_order(secs, total, lo, hi);
}
