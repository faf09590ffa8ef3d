// The global tables and their reset.
#include "define.h"

#include "fields.h"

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

int16_t debugsw;
const char *Prog = "";

// Texts are released here so that a second catalogue in one run does not
// keep the first one's copies alive; nothing reads them afterwards.
static void drop(char **text) {
  free_up(*text);
  *text = nullptr;
}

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
    drop(&df.df_fname);
  }
  tkeep = 0;
  for (struct keep &k : keep) {
    drop(&k.ka_name);
    drop(&k.ka_art);
    k.ka_beg = 0;
    k.ka_end = 0;
  }
  tcuts = 0;
  for (struct cuts &c : cuts) {
    drop(&c.cut_name);
    drop(&c.cut_art);
    c.cut_min = 0;
    c.cut_sec = 0;
  }
  tapelen = 2700;
  tapeside = 0;
  for (struct tapestat &ts : tapes) {
    drop(&ts.ts_name);
    drop(&ts.ts_art);
    ts.ts_num = 0;
    ts.ts_time = 0;
    for (struct tape &t : ts.ts_tape) {
      t.tape_rec = 0;
      t.tape_cut = 0;
      t.tape_sec = 0;
      drop(&t.t_cname);
      drop(&t.t_cart);
    }
  }
}
