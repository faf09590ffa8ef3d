// The carried sheet, through libFLAC's metadata reader.  A CUESHEET tag is
// a sheet's text as it is; the cue sheet block has the tracks' places and
// no titles, and is turned into the text of a sheet of numbers alone.
#include "flac_sheet.h"

#include <strings.h>

#include <FLAC/metadata.h>

#include <cstring>
#include <utility>
#include <vector>

#include "cue.h"

namespace {

std::string tag_sheet(const char *path) {
  FLAC__StreamMetadata *tags = nullptr;
  if (!FLAC__metadata_get_tags(path, &tags))
    return std::string();
  std::string text;
  const FLAC__StreamMetadata_VorbisComment &vc = tags->data.vorbis_comment;
  const char *const key = "CUESHEET=";
  const size_t key_len = strlen(key);
  for (FLAC__uint32 i = 0; i < vc.num_comments; i++) {
    const FLAC__StreamMetadata_VorbisComment_Entry &e = vc.comments[i];
    if (e.length > key_len && e.length - key_len <= CUE_MAX_BYTES &&
        strncasecmp(reinterpret_cast<const char *>(e.entry), key, key_len) ==
            0) {
      text.assign(reinterpret_cast<const char *>(e.entry) + key_len,
                  e.length - key_len);
      break;
    }
  }
  FLAC__metadata_object_delete(tags);
  return text;
}

std::string block_sheet(const char *path, const std::string &name) {
  FLAC__StreamMetadata info;
  if (!FLAC__metadata_get_streaminfo(path, &info))
    return std::string();
  unsigned rate = info.data.stream_info.sample_rate;
  FLAC__StreamMetadata *block = nullptr;
  if (rate == 0 || !FLAC__metadata_get_cuesheet(path, &block))
    return std::string();
  const FLAC__StreamMetadata_CueSheet &cs = block->data.cue_sheet;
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
  FLAC__metadata_object_delete(block);
  return tracks.empty() ? std::string() : cue_text(name, tracks);
}

}  // namespace

void read_flac_sheet(Track *t) {
  t->cue.clear();
  if (t->format != "FLAC")
    return;
  t->cue = tag_sheet(t->path.c_str());
  if (t->cue.empty())
    t->cue = block_sheet(t->path.c_str(),
                         t->path.substr(t->path.rfind('/') + 1));
}
