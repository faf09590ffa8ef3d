// The fill of a side and the split of a cassette against a search of
// every choice, on small random cases and on the cases a greedy choice
// gets wrong.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "balance_sides.h"
#include "fill_side.h"

namespace {

// Of two choices (bit i set: cut i taken), whether a comes first: at the
// first cut where they differ, a takes it.
bool earlier(unsigned a, unsigned b) {
  unsigned differ = a ^ b;
  return differ != 0 && (a & (differ & -differ)) != 0;
}

long sum_of(const std::vector<long> &secs, unsigned set) {
  long sum = 0;
  for (size_t i = 0; i < secs.size(); i++)
    if (set & (1u << i))
      sum += secs[i];
  return sum;
}

std::vector<int> brute_fill(const std::vector<long> &secs, long room,
                            int maxcuts) {
  unsigned best = 0;
  long best_sum = 0;
  for (unsigned set = 1; set < (1u << secs.size()); set++) {
    long sum = sum_of(secs, set);
    if (sum > room || __builtin_popcount(set) > maxcuts)
      continue;
    if (sum > best_sum || (sum == best_sum && earlier(set, best))) {
      best = set;
      best_sum = sum;
    }
  }
  std::vector<int> chosen;
  for (size_t i = 0; i < secs.size(); i++)
    if (best & (1u << i))
      chosen.push_back(static_cast<int>(i));
  return chosen;
}

std::vector<char> brute_split(const std::vector<long> &secs, bool keep_order,
                              int maxcuts) {
  int n = static_cast<int>(secs.size());
  long total = sum_of(secs, (1u << n) - 1);
  bool found = false;
  unsigned best = 0;
  long best_long = 0;
  bool best_first = false;
  for (unsigned set = 0; set < (1u << n); set++) {
    int on_first = __builtin_popcount(set);
    if (on_first > maxcuts || n - on_first > maxcuts)
      continue;
    if (keep_order && set != (1u << on_first) - 1)
      continue;
    long first = sum_of(secs, set), second = total - first;
    long longer = std::max(first, second);
    bool first_longer = first >= second;
    if (!found || longer < best_long ||
        (longer == best_long && first_longer && !best_first) ||
        (longer == best_long && first_longer == best_first &&
         earlier(set, best))) {
      found = true;
      best = set;
      best_long = longer;
      best_first = first_longer;
    }
  }
  std::vector<char> split;
  if (found)
    for (int i = 0; i < n; i++)
      split.push_back((best & (1u << i)) != 0);
  return split;
}

std::string show(const std::vector<long> &secs) {
  std::string s;
  for (long v : secs)
    s += std::to_string(v) + " ";
  return s;
}

// Few distinct lengths make many ties; zero lengths only where a side may
// hold them.
std::vector<long> random_secs(std::mt19937 &rnd, int n, long lo, long hi) {
  std::uniform_int_distribution<long> len(lo, hi);
  std::vector<long> secs;
  for (int i = 0; i < n; i++)
    secs.push_back(len(rnd));
  return secs;
}

TEST(FillSide, ExactFillsThatAGreedyChoiceMisses) {
  struct {
    std::vector<long> secs;
    long room;
    int maxcuts;
    std::vector<int> chosen;
  } cases[] = {
      {{360, 300, 300}, 600, 50, {1, 2}},
      {{300, 360, 300}, 600, 50, {0, 2}},
      {{100, 100, 100, 300}, 300, 50, {0, 1, 2}},
      {{100, 100, 100, 300}, 300, 2, {3}},
      {{100, 200}, 99, 50, {}},
      {{100, 200}, 300, 0, {}},
      {{}, 300, 50, {}},
      {{0, 100, -5}, 300, 50, {1}},
  };
  for (auto &c : cases)
    EXPECT_EQ(fill_side(c.secs, c.room, c.maxcuts), c.chosen)
        << show(c.secs) << "room " << c.room;
}

TEST(FillSide, MatchesASearchOfEveryChoice) {
  std::mt19937 rnd(15);
  for (int round = 0; round < 3000; round++) {
    int n = static_cast<int>(rnd() % 13);
    std::vector<long> secs = random_secs(rnd, n, 1, round % 2 ? 9 : 400);
    long room = static_cast<long>(rnd() % (round % 2 ? 40 : 1500));
    int maxcuts = static_cast<int>(rnd() % 6) + (round % 3 ? 0 : 50);
    ASSERT_EQ(fill_side(secs, room, maxcuts), brute_fill(secs, room, maxcuts))
        << show(secs) << "room " << room << " maxcuts " << maxcuts;
  }
}

TEST(FillSide, FullSizeStaysExact) {
  // 500 cuts on a 546-minute tape: 49 of the 5:30 cuts and the last one
  // make the side exact; a fiftieth 5:30 would pass it.
  std::vector<long> secs(499, 330);
  secs.push_back(210);
  std::vector<int> chosen = fill_side(secs, 16380, 50);
  long sum = 0;
  for (int i : chosen)
    sum += secs[i];
  EXPECT_EQ(sum, 16380);
  EXPECT_EQ(chosen.size(), 50u);
  EXPECT_EQ(chosen.front(), 0);
  EXPECT_EQ(chosen.back(), 499);
}

TEST(BalanceSides, MatchesASearchOfEveryChoice) {
  std::mt19937 rnd(18);
  for (int round = 0; round < 3000; round++) {
    int n = static_cast<int>(rnd() % 13);
    std::vector<long> secs = random_secs(rnd, n, 0, round % 2 ? 6 : 500);
    int maxcuts = static_cast<int>(rnd() % 8) + 1;
    bool keep_order = round % 3 == 0;
    ASSERT_EQ(balance_sides(secs, keep_order, maxcuts),
              brute_split(secs, keep_order, maxcuts))
        << show(secs) << "maxcuts " << maxcuts << " order " << keep_order;
  }
}

TEST(BalanceSides, TiesAndLimits) {
  struct {
    std::vector<long> secs;
    bool keep_order;
    int maxcuts;
    std::vector<char> split;
  } cases[] = {
      // 6:00 | 5:00 5:00 in order; any order puts 5 and 5 together.
      {{360, 300, 300}, true, 50, {1, 0, 0}},
      {{300, 300, 360}, false, 50, {1, 1, 0}},
      // A tie of 200 against 200: the first side takes the earliest cuts.
      {{100, 200, 100}, false, 50, {1, 0, 1}},
      // Uneven: the first side is the longer one.
      {{100, 200}, true, 50, {1, 0}},
      {{100, 100, 200}, true, 50, {1, 1, 0}},
      {{100, 200}, false, 50, {0, 1}},
      {{200, 100}, true, 50, {1, 0}},
      // The cut limit forces two cuts on each side.
      {{1, 1, 1, 100}, false, 2, {1, 0, 0, 1}},
      {{1, 1, 1, 100}, true, 2, {1, 1, 0, 0}},
      {{1, 1, 1}, false, 1, {}},
      {{}, false, 50, {}},
      {{MAXSPLIT, 1}, false, 50, {}},
      {{MAXSPLIT - 1, 1}, false, 50, {1, 0}},
      {{1, MAXSPLIT - 1}, true, 50, {1, 0}},
  };
  for (auto &c : cases)
    EXPECT_EQ(balance_sides(c.secs, c.keep_order, c.maxcuts), c.split)
        << show(c.secs) << "order " << c.keep_order;
}

}  // namespace
