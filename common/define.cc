// The global tables and their reset.
#include "define.h"

#include "fields.h"
#include "side_length.h"

struct data_file datafile[MAXDATA];
int16_t tot_dat;
int16_t max_open;
int16_t tot_albums;
FILE *art_file;
FILE *tit_file;
char *mast_name;

struct keep keep[MAXKEEP];
int16_t tkeep;
struct cuts cuts[MAXCUTS];
int16_t tcuts;

struct tapestat tapes[MAXSIDES];
int16_t tapeside;
int16_t tapelen;
int16_t tapegap;
int16_t tapeleader;

int16_t debugsw;
const char *Prog = "";

void set_text(char **slot, const char *text) {
  // The copy is made before the old text is released, so set_text(slot, *slot) copies the slot's
  // own text while it is still valid.
  char *copy = getcore(text);
  free_up(*slot);
  *slot = copy;
}

void clear_keep(struct keep &k) {
  set_text(&k.ka_name, nullptr);
  set_text(&k.ka_art, nullptr);
  k.ka_beg = 0;
  k.ka_end = 0;
}

void clear_cut(struct cuts &c) {
  set_text(&c.cut_name, nullptr);
  set_text(&c.cut_art, nullptr);
  c.cut_min = 0;
  c.cut_sec = 0;
}

void clear_tape(struct tape &t) {
  t.tape_rec = 0;
  t.tape_cut = 0;
  t.tape_sec = 0;
  set_text(&t.t_cname, nullptr);
  set_text(&t.t_cart, nullptr);
}

void clear_side(struct tapestat &ts) {
  set_text(&ts.ts_name, nullptr);
  set_text(&ts.ts_art, nullptr);
  ts.ts_num = 0;
  ts.ts_time = 0;
  // Every one of the MAXTAPECUTS entries is cleared, not only the first ts_num, so texts left past
  // a lowered count are released too.
  for (struct tape &t : ts.ts_tape)
    clear_tape(t);
}

// Texts are released here too, so that a second catalogue in one run does
// not keep the first one's copies alive.
void init() {
  debugsw = 0;
  max_open = 5;
  tot_albums = 0;
  tot_dat = 0;
  tit_file = nullptr;
  art_file = nullptr;
  for (struct data_file &df : datafile) {
    df.df_fp = nullptr;
    df.df_time = 0;
    set_text(&df.df_fname, nullptr);
  }
  tkeep = 0;
  // All MAXKEEP and MAXCUTS entries are cleared whatever tkeep and tcuts say, which is harmless
  // for empty ones since set_text with null on a null slot stores null again.
  for (struct keep &k : keep)
    clear_keep(k);
  tcuts = 0;
  for (struct cuts &c : cuts)
    clear_cut(c);
  tapelen = 2700;
  tapeside = 0;
  tapegap = DEFAULT_GAP;
  tapeleader = DEFAULT_LEADER;
  for (struct tapestat &ts : tapes)
    clear_side(ts);
}
