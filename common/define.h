// The global working state of albums: the records of the open catalogue,
// the kept albums, their cut pool and the tape sides, with their limits.
// mkindex links the same definitions but uses only Prog and debugsw.
#ifndef COMMON_DEFINE_H
#define COMMON_DEFINE_H

#include <cstdint>
#include <cstdio>
#include <ctime>

enum {
  MAXSIDES = 4,
  MAXKEEP = 30,
  MAXCUTS = 500,
  MAXDATA = 50,
  MAXTAPECUTS = 50,
  KEYLEN = 12,
};

// Every file line and keyboard answer is read into a buffer of this size.
enum { LINELEN = 512 };

struct data_file {
  FILE *df_fp;      // open for reading, or null while closed
  int32_t df_time;  // when last used; 0 while closed
  char *df_fname;   // path the file is opened under
};

struct key_match {
  int16_t km_file;  // data file number, from 0
  int16_t km_rec;   // album number within the file, from 1
  int32_t km_loc;   // byte position of the album line
};

struct keep {
  char *ka_name;    // title, or null
  char *ka_art;     // artist(s), or null
  int16_t ka_beg;   // first cut in cuts
  int16_t ka_end;   // one past the last cut
};

struct cuts {
  char *cut_name;
  int16_t cut_min;
  int16_t cut_sec;
  char *cut_art;    // the cut's own artist, or null
};

struct tape {
  int16_t tape_rec;  // keep-list index of the album, from 0
  int16_t tape_cut;  // cut index within that album, from 0
  int16_t tape_sec;  // playing time in seconds
  char *t_cname;
  char *t_cart;      // or null
};

struct tapestat {
  char *ts_name;     // or null
  char *ts_art;      // or null
  int16_t ts_num;    // cuts in use in ts_tape
  // Sum of their tape_sec.  Wider than a cut's time: fifty long cuts
  // pass 32767 seconds, and a side's total must never wrap.
  int32_t ts_time;
  struct tape ts_tape[MAXTAPECUTS];
};

extern struct data_file datafile[MAXDATA];
extern int16_t tot_dat;
extern int16_t max_open;
extern int16_t tot_albums;
extern FILE *art_file;
extern FILE *tit_file;
extern char *mast_name;

extern struct keep keep[MAXKEEP];
extern int16_t tkeep;
extern struct cuts cuts[MAXCUTS];
extern int16_t tcuts;

extern struct tapestat tapes[MAXSIDES];
extern int16_t tapeside;
extern int16_t tapelen;
// Seconds of silence between two cuts of a side, and before its first
// cut: the tape's settings, by which a side is counted and recorded.
extern int16_t tapegap;
extern int16_t tapeleader;

extern int16_t debugsw;
extern const char *Prog;

// Owned texts.  set_text releases what *slot held and stores a copy of
// text (none for null); every table text is set this way, so each copy
// has one owner and is released exactly once.
void set_text(char **slot, const char *text);

// Empty one entry: its texts are released and set to none, its numbers
// to 0.  An entry that is already empty is left as it is, so clearing
// twice is harmless.
void clear_keep(struct keep &k);
void clear_cut(struct cuts &c);
void clear_tape(struct tape &t);
// Clears every cut of the side, its title, artist, count and time.
void clear_side(struct tapestat &ts);

// Brings every table to its empty state.  Texts the entries point to are
// released; open files are not closed (the caller closes what it must).
void init();

#endif
