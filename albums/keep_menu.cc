// STUB: replaced by the real keep menu.
#include "keep_menu.h"
char get_albums() { return 'Q'; }
void list_albums(FILE *, int) {}
void list_album(FILE *, int, int) {}
void list_cuts(FILE *, int, int) {}
void zap_all() {}
void pause_console() {}
