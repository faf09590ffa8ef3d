// Ogg files made awkward on purpose: an encoded file's last page grown,
// by padding a packet the decoder skips, until its length falls where a
// reader of the file's end might miss it.
#ifndef TESTS_RENDER_OGG_PAGES_H
#define TESTS_RENDER_OGG_PAGES_H

#include <string>

namespace audio {

// The Opus or Vorbis file ogg with its last page grown by the fewest
// bytes that make its length `residue` past a multiple of 1024; the
// audio decodes to the same samples.  Empty when ogg's last page cannot
// be grown so.
std::string last_page_past_kib(const std::string &ogg, int residue);

}  // namespace audio

#endif
