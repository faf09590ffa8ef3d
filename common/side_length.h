// The length of a tape side as it is recorded: a leader of silence, the
// cuts, and a gap of silence between each two cuts.  The planner and the
// render both count a side this way, so what the one proposes is what the
// other writes.
#ifndef COMMON_SIDE_LENGTH_H
#define COMMON_SIDE_LENGTH_H

#include <vector>

enum {
  DEFAULT_GAP = 2,     // seconds between two cuts, unless the tape says
  DEFAULT_LEADER = 4,  // seconds before the first cut, unless the tape says
  MAXGAP = 60,         // the longest gap the tape takes
  MAXLEADER = 60,      // the longest leader the tape takes
};

// The seconds a side of cuts of secs seconds lasts: leader + the cuts +
// gap × (cuts − 1).  A side without cuts lasts 0: nothing is recorded.
long side_length(const std::vector<long> &secs, long gap, long leader);

// What adding cuts to a side costs, counted as each added cut's seconds
// plus one gap: the room for those sums on a side of limit seconds that
// now holds ncuts cuts lasting length (side_length).  A side without cuts
// takes a leader with its first cut but no gap before it.  May be
// negative when the side is already over.
long room_for_cuts(long limit, long length, int ncuts, long gap, long leader);

// A length in milliseconds as a cut's time in whole seconds: rounded to
// the nearest second, a half second up, as the catalogue's times are.
long whole_seconds(long ms);

#endif
