// STUB: replaced by the real album search.
#include "add_albums.h"
void add_albums() {}
