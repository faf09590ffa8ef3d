// pack_cuts.
#include "cut_pool.h"

#include "define.h"

// The stretch of keep entry k, when it lies within the pool.
static bool holds(const struct keep &k) {
  return k.ka_beg >= 0 && k.ka_beg <= k.ka_end && k.ka_end <= tcuts;
}

void pack_cuts() {
  // held[j]: some kept album holds entry j.  to[j]: where entry j goes,
  // which is the number of held entries before it; to[tcuts] is the new
  // size, where the empty stretches at the end go.
  bool held[MAXCUTS] = {};
  int16_t to[MAXCUTS + 1];
  int old_tcuts = tcuts < 0 ? 0 : tcuts > int{MAXCUTS} ? int{MAXCUTS} : tcuts;
  tcuts = static_cast<int16_t>(old_tcuts);
  for (int i = 0; i < tkeep && i < MAXKEEP; i++)
    if (holds(keep[i]))
      for (int j = keep[i].ka_beg; j < keep[i].ka_end; j++)
        held[j] = true;
  int16_t n = 0;
  for (int j = 0; j < old_tcuts; j++) {
    to[j] = n;
    if (held[j])
      n++;
  }
  to[old_tcuts] = n;

  // Entries move only towards the front, so moving them in order never
  // overwrites one still to be moved.  A moved entry's texts go with it.
  for (int j = 0; j < old_tcuts; j++) {
    if (!held[j]) {
      clear_cut(cuts[j]);
    } else if (to[j] != j) {
      cuts[to[j]] = cuts[j];
      cuts[j] = {};
    }
  }
  // Nothing behind the held cuts keeps a text: loading cuts fills these
  // entries anew.
  for (int j = n; j < MAXCUTS; j++)
    clear_cut(cuts[j]);

  for (int i = 0; i < tkeep && i < MAXKEEP; i++) {
    struct keep &k = keep[i];
    if (!holds(k)) {
      k.ka_beg = k.ka_end = n;
      continue;
    }
    int16_t len = static_cast<int16_t>(k.ka_end - k.ka_beg);
    k.ka_beg = to[k.ka_beg];
    k.ka_end = static_cast<int16_t>(k.ka_beg + len);
  }
  tcuts = n;
}
