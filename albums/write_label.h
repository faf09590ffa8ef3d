// The cassette label writer: the recording facts, titles and cut lists of
// the two cassettes the four tape sides make.
#ifndef ALBUMS_WRITE_LABEL_H
#define ALBUMS_WRITE_LABEL_H

// Asks for the facts of each cassette whose first side holds cuts and
// writes them with the cut lists to bname + ".cas", or to the console
// when bname is "*".  The file is written once every answer is in; when
// input ends first, nothing is written.  With no cassette to label the
// user is told and nothing is asked or written.
void write_label(const char *bname);

#endif
