// STUB: replaced by the real catalogue opening.
#include "open_mast.h"
#include <cstdlib>
void open_mast(const char *) {}
void rebuild_keys(const char *) { exit(1); }
void open_dat(int16_t) {}
void close_dat(int16_t) {}
void age_dat() {}
void close_catalogue() {}
