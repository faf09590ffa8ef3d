// Where the running albums stands: installed together with its helpers
// (bin/albums beside bin/albums-reindex, the help file in share/albums),
// or built in a source tree, where the helpers keep their own places.
#ifndef ALBUMS_INSTALLED_H
#define ALBUMS_INSTALLED_H

#include <string>

// The folder of the running program, with its final slash; empty when
// the system cannot tell.
std::string program_dir();

// The command that indexes a catalogue and sorts its keys, as the user
// types it: "albums-reindex" where it is installed beside the program,
// else "scripts/reindex" of the source tree.
const char *reindex_command();

#endif
