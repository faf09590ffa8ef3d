// STUB: replaced by the real help viewer.
#include "help.h"
void help_init(const char *) {}
void help(const char *) {}
void help_close() {}
