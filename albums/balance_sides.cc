// The exact split of two sides.  Kept in order it is one pass over the
// leading runs.  Otherwise a table over the cuts from the back and over
// every sum up to half the total holds, as bits, the numbers of cuts with
// which that stretch makes the sum exactly.  What one side can take the
// other can take too, so the best split gives the second side the largest
// reachable sum of at most half; it is rebuilt from the front.
#include "balance_sides.h"

#include <algorithm>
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

// Cuts are added to a row of the table a block of sums at a time, a size
// the compiler turns into whole vector steps.
const size_t kBlock = 8;

// to[t] also takes the counts of from[t] with one cut more, up to those in
// keep, for t from 0 up to count rounded up to whole blocks; both must
// have room for that, and they must not overlap.
void add_cut(const uint64_t *__restrict from, uint64_t *__restrict to,
             size_t count, uint64_t keep) {
  for (size_t b = 0; b < count; b += kBlock)
    for (size_t j = 0; j < kBlock; j++)
      to[b + j] |= (from[b + j] << 1) & keep;
}

std::vector<char> any_order(const std::vector<long> &secs, long total, int lo,
                            int hi) {
  size_t n = secs.size(), width = static_cast<size_t>(total / 2) + 1;
  // A row has room past its sums for the last block a cut may reach; what
  // lies there is never read as a sum.
  size_t stride = (width + kBlock - 1) / kBlock * kBlock + kBlock;
  uint64_t keep = count_bits(0, hi);
  // counts[i * stride + s]: with how many of cuts i.. the sum s is made.
  std::vector<uint64_t> counts((n + 1) * stride, 0);
  counts[n * stride] = 1;
  for (size_t i = n; i-- > 0;) {
    const uint64_t *next = &counts[(i + 1) * stride];
    uint64_t *row = &counts[i * stride];
    std::copy(next, next + stride, row);
    size_t w = static_cast<size_t>(secs[i]);
    if (w < width)
      add_cut(next, row + w, width - w, keep);
  }

  // The second side takes the largest sum of at most half; the first side
  // the rest.  Giving the first side the earliest cuts is giving the
  // second side a cut only when the rest cannot do without it.
  uint64_t allowed = count_bits(lo, hi);
  long rest = total / 2;
  while ((counts[rest] & allowed) == 0)
    rest--;
  std::vector<char> on_first(n, 1);
  int used = 0;
  for (size_t i = 0; i < n; i++) {
    uint64_t without = counts[(i + 1) * stride + rest];
    if ((without & count_bits(lo - used, hi - used)) != 0)
      continue;
    on_first[i] = 0;
    rest -= secs[i];
    used++;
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
  if (lo > hi || total > MAXSPLIT)
    return {};
  if (keep_order)
    return in_order(secs, total, lo, hi);
  return any_order(secs, total, lo, hi);
}
