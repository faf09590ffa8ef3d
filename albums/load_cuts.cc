// STUB: replaced by the real cut loader.
#include "load_cuts.h"
#include "define.h"
int16_t load_cuts(FILE *) { return tcuts; }
