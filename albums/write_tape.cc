// The output-format menu and the writers of the cut list, the album list
// and the cassette label.
#include "write_tape.h"

void write_tape() {
}
