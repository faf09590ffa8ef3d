// Finding albums by the title of one of their cuts and keeping the chosen
// ones: the main menu's "F".
#ifndef ALBUMS_FIND_CUTS_H
#define ALBUMS_FIND_CUTS_H

// Opens the catalogue's sorted cut key file when it is not open yet, then
// runs search-and-select cycles until a cut is skipped or a range is
// invalid.  A missing or out-of-date cut key file is reported and the
// call returns.
void find_cuts();

#endif
