// The master file's lines as the importer sees them: which name a data
// file, which of those it owns, and the new text with its own lines in
// the place of the old ones and every other line as it was.
#ifndef IMPORT_MASTER_H
#define IMPORT_MASTER_H

#include <set>
#include <string>
#include <vector>

// A type word mkindex takes and that fits in a master line.
bool valid_type(const std::string &type);

// The text's lines, each with its own line end (LF, CR LF or none).
std::vector<std::string> lines_of_master(const std::string &text);

// The first field of a master line as mkindex reads it, or "" for a line
// that names no data file.
std::string master_name(const std::string &line);

// The second field of a master line.
std::string master_type(const std::string &line);

// The type of the first line naming one of owned, "" when none does.
std::string type_before(const std::vector<std::string> &lines,
                        const std::vector<std::string> &owned);

// The file mkindex reads for a data line's path: its extension replaced
// by ".dat".
std::string data_path(const std::string &path);

// Names for count data files of the master file master (in folder dir):
// first those of owned_before that no hand-typed line names, then new
// ones "NAME-import-NN.dat" that neither a line of taken nor a file of
// the folder has.
std::vector<std::string> data_names(const std::string &master,
                                    const std::string &dir, size_t count,
                                    const std::vector<std::string> &owned_before,
                                    const std::set<std::string> &taken);

// The new master text: lines naming a file of owned_before are replaced,
// where the first of them stood, by a line "name|type" for each of names;
// with none of them, the new lines go at the end.
std::string new_master_text(const std::vector<std::string> &lines,
                            const std::set<std::string> &owned_before,
                            const std::vector<std::string> &names,
                            const std::string &type);

#endif
