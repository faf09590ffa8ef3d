// Reading an album's cut lines into the cut pool.
#include "load_cuts.h"

#include <cstdlib>
#include <cstring>

#include "console.h"
#include "define.h"
#include "fields.h"
#include "get_line.h"
#include "times.h"

static bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// A copy like getcore's, but the caller reports a failure itself, since
// running out of memory here has its own messages and status.
static char *copy_text(const char *str) {
  size_t len = strlen(str) + 1;
  char *copy = static_cast<char *>(malloc(len));
  if (copy != nullptr)
    memcpy(copy, str, len);
  return copy;
}

int16_t load_cuts(FILE *fp) {
  char buf[LINELEN];
  char *flds[4];
  int ncut = 0;

  while (get_line(buf, fp) != nullptr) {
    char *line = clean_up(buf);
    if (buf[0] == '\0')
      continue;
    if (!is_blank(buf[0]))
      break;  // the next album line
    if (tcuts >= MAXCUTS) {
      eprintf("Can only store %d cuts\n", MAXCUTS);
      break;
    }
    ncut++;

    int nflds = split_flds(line, flds, '|', 0, 3);
    if (nflds < 1 || nflds > 3) {
      eprintf("Line for Cut %d has %d fields\n", ncut, nflds);
      if (nflds < 1)
        continue;
      nflds = 3;  // a bar after the third field: its empty fourth is dropped
    }

    struct cuts &cut = cuts[tcuts];
    cut.cut_name = copy_text(flds[0]);
    if (cut.cut_name == nullptr) {
      fatal_sys(5, "Can't allocate space for cut %d >>%s<<\n", ncut, flds[0]);
    }

    int16_t tmp = 0;
    if (nflds < 2 || flds[1][0] == '\0') {
      eprintf("No time given for cut %d\n", ncut);
    } else {
      tmp = parse_time(flds[1]);
      if (tmp < 0) {
        eprintf("Invalid time (%s) for cut %d ignored\n", flds[1], ncut);
        tmp = 0;
      }
    }
    cut.cut_min = static_cast<int16_t>(tmp / 60);
    cut.cut_sec = static_cast<int16_t>(tmp % 60);

    cut.cut_art = nullptr;
    if (nflds > 2 && flds[2][0] != '\0') {
      cut.cut_art = copy_text(flds[2]);
      if (cut.cut_art == nullptr)
        fatal_sys(5, "Can't allocate space for artist (%s) for cut %d\n",
                  flds[2], ncut);
    }
    tcuts++;
  }
  return tcuts;
}
