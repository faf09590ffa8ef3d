// The tape sides: the printers of the current side and the tape length.
#include "make_tape.h"

#include <cstdio>

#include "define.h"

void print_side() {
  printf("\nCurrent tape side is %d\n", tapeside + 1);
}

void tape_len() {
  printf("Current tape is %d minutes (%d per side)\n", tapelen / 30,
         tapelen / 60);
}
