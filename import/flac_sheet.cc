// The carried sheet, through libFLAC's metadata reader, in one pass over
// the file's metadata blocks.  A CUESHEET tag is a sheet's text as it is;
// the cue sheet block has the tracks' places and no titles, and is turned
// into the text of a sheet of numbers alone.
#include "flac_sheet.h"

#include <strings.h>

#include <FLAC/metadata.h>

#include <cstring>
#include <utility>
#include <vector>

#include "cue.h"

namespace {

std::string tag_sheet(const FLAC__StreamMetadata_VorbisComment &vc) {
  const char *const key = "CUESHEET=";
  const size_t key_len = strlen(key);
  for (FLAC__uint32 i = 0; i < vc.num_comments; i++) {
    const FLAC__StreamMetadata_VorbisComment_Entry &e = vc.comments[i];
    if (e.length > key_len && e.length - key_len <= CUE_MAX_BYTES &&
        strncasecmp(reinterpret_cast<const char *>(e.entry), key, key_len) ==
            0)
      return std::string(reinterpret_cast<const char *>(e.entry) + key_len,
                         e.length - key_len);
  }
  return std::string();
}

std::string block_sheet(const FLAC__StreamMetadata_CueSheet &cs,
                        unsigned rate, const std::string &name) {
  std::vector<std::pair<int, long>> tracks;
  for (FLAC__uint32 i = 0; i < cs.num_tracks; i++) {
    const FLAC__StreamMetadata_CueSheet_Track &t = cs.tracks[i];
    // The lead-out (170 on a CD, 255 else) ends the disc; data tracks
    // are no cuts.
    if (t.number < 1 || t.number > 99 || t.type != 0)
      continue;
    for (FLAC__byte k = 0; k < t.num_indices; k++)
      if (t.indices[k].number == 1) {
        FLAC__uint64 at = t.offset + t.indices[k].offset;
        if (at > FLAC__uint64(1) << 40)
          break;
        tracks.push_back({t.number, static_cast<long>(
                                        (at * CUE_FRAMES + rate / 2) / rate)});
        break;
      }
  }
  return tracks.empty() ? std::string() : cue_text(name, tracks);
}

// The block the iterator stands on, or null.
FLAC__StreamMetadata *block_of(FLAC__Metadata_SimpleIterator *it,
                               FLAC__MetadataType type) {
  return FLAC__metadata_simple_iterator_get_block_type(it) == type
             ? FLAC__metadata_simple_iterator_get_block(it)
             : nullptr;
}

}  // namespace

void read_flac_sheet(Track *t) {
  t->cue.clear();
  if (t->format != "FLAC")
    return;
  FLAC__Metadata_SimpleIterator *it = FLAC__metadata_simple_iterator_new();
  if (it == nullptr)
    return;
  if (!FLAC__metadata_simple_iterator_init(it, t->path.c_str(), true,
                                           false)) {
    FLAC__metadata_simple_iterator_delete(it);
    return;
  }
  unsigned rate = 0;
  std::string tag, table;
  int blocks = 0;
  do {
    FLAC__StreamMetadata *b;
    if ((b = block_of(it, FLAC__METADATA_TYPE_STREAMINFO)) != nullptr) {
      rate = b->data.stream_info.sample_rate;
    } else if ((b = block_of(it, FLAC__METADATA_TYPE_VORBIS_COMMENT)) !=
               nullptr) {
      tag = tag_sheet(b->data.vorbis_comment);
    } else if ((b = block_of(it, FLAC__METADATA_TYPE_CUESHEET)) != nullptr &&
               rate > 0) {
      table = block_sheet(b->data.cue_sheet, rate,
                          t->path.substr(t->path.rfind('/') + 1));
    }
    if (b != nullptr)
      FLAC__metadata_object_delete(b);
  } while (++blocks < 128 && FLAC__metadata_simple_iterator_next(it));
  FLAC__metadata_simple_iterator_delete(it);
  t->cue = tag.empty() ? table : tag;
}
