// playlist_text: "#EXTM3U", then per cut "#EXTINF:seconds,artist - title"
// and the path; the length is rounded to the nearest second.
#include "playlist.h"

std::string playlist_text(const side_plan &p) {
  std::string text = "#EXTM3U\n";
  for (const side_cut &c : p.cuts) {
    text += "#EXTINF:" + std::to_string((c.ms + 500) / 1000) + ",";
    if (!c.artist.empty())
      text += c.artist + " - ";
    text += c.title + "\n" + c.path + "\n";
  }
  return text;
}
