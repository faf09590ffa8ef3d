// An Opus packet of one frame (code 0) is grown by writing it as a code 3
// packet of one frame with padding, which an Opus decoder drops; a Vorbis
// packet by bytes after its end, which a Vorbis decoder does not read.
#include "ogg_pages.h"

#include <cstdint>
#include <vector>

namespace audio {

namespace {

uint32_t ogg_crc(const std::string &page) {
  uint32_t c = 0;
  for (unsigned char byte : page) {
    c ^= static_cast<uint32_t>(byte) << 24;
    for (int b = 0; b < 8; b++)
      c = c & 0x80000000u ? c << 1 ^ 0x04C11DB7u : c << 1;
  }
  return c;
}

// A page with the header of head (its first 26 bytes) holding packets,
// each ended on it.
std::string page_of(const std::string &head,
                    const std::vector<std::string> &packets) {
  std::string lacing, body;
  for (const std::string &p : packets) {
    lacing.append(p.size() / 255, '\xFF');
    lacing += static_cast<char>(p.size() % 255);
    body += p;
  }
  if (lacing.size() > 255)
    return "";
  std::string page = head.substr(0, 26);
  page.replace(22, 4, 4, '\0');
  page += static_cast<char>(lacing.size());
  page += lacing + body;
  uint32_t crc = ogg_crc(page);
  for (int i = 0; i < 4; i++)
    page[22 + i] = static_cast<char>(crc >> (8 * i) & 0xFF);
  return page;
}

// Packet p grown by extra bytes (none, or three or more for Opus); empty
// when it cannot be.
std::string grown(const std::string &p, size_t extra, bool opus) {
  if (extra == 0)
    return p;
  if (!opus)
    return p + std::string(extra, '\0');
  if (p.empty() || (p[0] & 3) != 0 || extra < 3)
    return "";
  // TOC with code 3, one frame with padding, the padding's length (each
  // 255 standing for 254 bytes and one more length byte), the frame, the
  // padding.
  size_t more = (extra - 3) / 255, last = (extra - 3) % 255;
  return std::string(1, static_cast<char>(p[0] | 3)) + '\x41' +
         std::string(more, '\xFF') + static_cast<char>(last) + p.substr(1) +
         std::string(more * 254 + last, '\0');
}

}  // namespace

std::string last_page_past_kib(const std::string &ogg, int residue) {
  size_t at = 0, last = 0;
  while (at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0) {
    size_t n = static_cast<unsigned char>(ogg[at + 26]), len = 27 + n;
    if (at + len > ogg.size())
      return "";
    for (size_t i = 0; i < n; i++)
      len += static_cast<unsigned char>(ogg[at + 27 + i]);
    last = at;
    at += len;
  }
  if (at != ogg.size() || (ogg[last + 5] & 1) != 0)
    return "";  // not whole pages, or the last starts inside a packet
  std::string page = ogg.substr(last);
  size_t n = static_cast<unsigned char>(page[26]), from = 27 + n;
  std::vector<std::string> packets(1);
  for (size_t i = 0; i < n; i++) {
    size_t v = static_cast<unsigned char>(page[27 + i]);
    packets.back() += page.substr(from, v);
    from += v;
    if (v < 255)
      packets.emplace_back();
  }
  packets.pop_back();
  bool opus = ogg.find("OpusHead") < 64;
  for (size_t extra = 0; extra < 4096; extra++) {
    std::vector<std::string> relaid = packets;
    relaid.back() = grown(packets.back(), extra, opus);
    if (relaid.back().empty())
      continue;
    std::string p = page_of(page, relaid);
    if (!p.empty() && p.size() % 1024 == static_cast<size_t>(residue))
      return ogg.substr(0, last) + p;
  }
  return "";
}

}  // namespace audio
