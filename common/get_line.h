// Reading one line of a catalogue file.  fgets reads at most 511
// characters into the 512-byte line buffer, so a line of exactly 511
// characters leaves its line end unread, where it would pass for a line
// of its own; get_line takes it with the line.
#ifndef COMMON_GET_LINE_H
#define COMMON_GET_LINE_H

#include <cstdio>

// Reads the next line of fp into buf (LINELEN bytes) as fgets does.  When
// the line fills the buffer and its line end (LF, or CR LF) follows, the
// line end is read too and *ends (when given) points at it; otherwise
// *ends is "" and the line end, if any, is in buf.  A line longer than 511
// characters still comes in pieces.  Returns buf, or null at the end of
// the file or on a read error.
char *get_line(char *buf, FILE *fp, const char **ends = nullptr);

#endif
