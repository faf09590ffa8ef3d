// The bytes of tags the importer reads by hand, where the tag library
// drops text it cannot read as it claims to be or trusts a number it
// should not: plain bytes in, plain text out, so that they can be tried
// on any bytes.
#ifndef IMPORT_RAW_TAGS_H
#define IMPORT_RAW_TAGS_H

#include <map>
#include <string>
#include <utility>
#include <vector>

// Tag values by name, as read from the tag's own bytes.
typedef std::map<std::string, std::vector<std::string>> RawComments;

// The entries of a Vorbis comment block (the packet after its header
// bytes) whose value is not valid UTF-8, read as Latin-1, under their
// names in capitals.
void latin1_entries(const std::string &block, RawComments *out);

// The text frames of an ID3v2.3 or 2.4 tag (its 10-byte header and its
// body, as they stand at the start of the file) that claim UTF-8 but hold
// bytes that are not, read as Latin-1: each frame's ID and its values, in
// the tag's order.  Nothing for other versions or a tag cut short.
std::vector<std::pair<std::string, std::vector<std::string>>> latin1_frames(
    const std::string &tag);

// The length in milliseconds an iTunSMPB value gives at rate (priming,
// padding and the count of samples between, in hexadecimal); 0 when it
// gives none.
long smpb_length(const std::string &value, int rate);

#endif
