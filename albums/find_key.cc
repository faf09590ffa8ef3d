// STUB: replaced by the real key search.
#include "find_key.h"
int find_key(FILE *, const char *, struct key_match *, int) { return 0; }
