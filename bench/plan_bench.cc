// Times the exact fill of a side and the exact split of a cassette at
// their largest sizes.  The anchor of each is the bare making of a table
// of its size (one byte for each cut and second of the fill, eight for
// each cut and second up to half the split), the least an exact search
// over seconds must do.  Prints the medians in milliseconds and the ratios.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "balance_sides.h"
#include "fill_side.h"

namespace {

const int kRuns = 21;

template <class Work>
double median_ms(Work work) {
  std::vector<double> ms;
  for (int i = 0; i < kRuns; i++) {
    auto start = std::chrono::steady_clock::now();
    work();
    std::chrono::duration<double, std::milli> took =
        std::chrono::steady_clock::now() - start;
    ms.push_back(took.count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[kRuns / 2];
}

std::vector<long> random_secs(std::mt19937 &rnd, int n, long lo, long hi) {
  std::uniform_int_distribution<long> len(lo, hi);
  std::vector<long> secs;
  for (int i = 0; i < n; i++)
    secs.push_back(len(rnd));
  return secs;
}

// The anchor: a table of cells cells made and filled with value.
template <class Cell>
size_t bare_table(size_t cells, Cell value) {
  std::vector<Cell> table(cells, value);
  return table[cells / 2] != 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1) {
    bool help = strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0;
    fprintf(help ? stdout : stderr, "Usage: plan-bench [-h]\n");
    if (!help)
      return 1;
    printf("  -h, --help  print this help and exit\n");
    return 0;
  }
  std::mt19937 rnd(546);
  // 500 kept cuts of 4 to 8 minutes for a side of a 546-minute tape:
  // both the room and the 50-cut limit bind.
  std::vector<long> kept = random_secs(rnd, 500, 240, 480);
  const long room = 546 * 60 / 2;
  size_t sink = 0;
  double fill = median_ms([&] { sink += fill_side(kept, room, 50).size(); });
  double table = median_ms(
      [&] { sink += bare_table<uint8_t>((kept.size() + 1) * (room + 1), 255); });
  printf("F: 500 kept cuts, 546-minute tape: %.2f ms, bare table %.2f ms "
         "(median of %d runs)\n", fill, table, kRuns);
  printf("ratio F/bare table: %.1f (target: F at most 50 ms)\n", fill / table);

  // Two full sides: 100 cuts of 2 to 6 minutes.
  std::vector<long> sides = random_secs(rnd, 100, 120, 360);
  double any = median_ms([&] { sink += balance_sides(sides, false, 50).size(); });
  double in_order =
      median_ms([&] { sink += balance_sides(sides, true, 50).size(); });
  long total = 0;
  for (long s : sides)
    total += s;
  table = median_ms([&] {
    sink += bare_table<uint64_t>((sides.size() + 1) * (total / 2 + 1), 1);
  });
  printf("B: two full sides (100 cuts): %.2f ms, keeping the order %.3f ms, "
         "bare table %.2f ms (median of %d runs)\n", any, in_order, table,
         kRuns);
  printf("ratio B/bare table: %.1f (target: B at most 10 ms)\n", any / table);
  return sink == 0;
}
