// Editing the keep list from the keep menu: deleting and moving kept
// albums, and writing the list with its cuts to a file.
#ifndef ALBUMS_EDIT_KEEP_H
#define ALBUMS_EDIT_KEEP_H

// Deletes kept albums by positions typed as ranges, after showing them
// and asking.  A confirmed deletion clears every tape side, since the
// sides name their albums by position.
void del_albums();

// Moves one kept album to another position; the tape sides are left as
// they are.
void move_albums();

// Writes the keep list with every cut to a file the user names, creating,
// replacing or appending to it.
void write_albums();

#endif
