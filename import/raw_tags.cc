// Tag bytes read by hand, with the tag library's byte helpers: the ID3v2
// header, synchsafe integers and unsynchronisation are its.
#include "raw_tags.h"

#include <cstdint>
#include <cstdio>

#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/tbytevector.h>

#include "decode.h"
#include "text.h"

namespace {

uint32_t le32(const TagLib::ByteVector &v, unsigned at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(v[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(v[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(v[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(v[at + 3])) << 24;
}

}  // namespace

void latin1_entries(const std::string &bytes, RawComments *out) {
  const TagLib::ByteVector block(bytes.data(),
                                 static_cast<unsigned>(bytes.size()));
  unsigned size = block.size();
  if (size < 8)
    return;
  // The block is a little-endian vendor length, the vendor string, an entry count, and then
  // entries of length and bytes. Requiring vendor <= size - 8 leaves room for the count after the
  // vendor string.
  uint32_t vendor = le32(block, 0);
  if (vendor > size - 8)
    return;
  unsigned at = 4 + vendor;
  uint32_t count = le32(block, at);
  at += 4;
  // The loop stops at the count or when fewer than 4 bytes remain. An entry whose length runs past
  // the end ends the whole read.
  for (uint32_t i = 0; i < count && size - at >= 4; i++) {
    uint32_t len = le32(block, at);
    at += 4;
    if (len > size - at)
      return;
    std::string entry(block.data() + at, len);
    at += len;
    size_t eq = entry.find('=');
    if (eq == std::string::npos)
      continue;
    std::string value = entry.substr(eq + 1);
    // Values that as_utf8 leaves unchanged are skipped, so only the others are kept, converted by
    // as_utf8.
    if (as_utf8(value) == value)
      continue;  // valid: TagLib has it
    std::string name = entry.substr(0, eq);
    // Only ASCII letters are raised to capitals. Repeated names gather their values in order under
    // one key.
    for (char &c : name)
      if (c >= 'a' && c <= 'z')
        c = static_cast<char>(c - 'a' + 'A');
    (*out)[name].push_back(as_utf8(value));
  }
}

std::vector<std::pair<std::string, std::vector<std::string>>> latin1_frames(
    const std::string &bytes) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  const unsigned head_size = TagLib::ID3v2::Header::size();
  if (bytes.size() < head_size || bytes.compare(0, 3, "ID3") != 0)
    return out;
  TagLib::ID3v2::Header header(TagLib::ByteVector(bytes.data(), head_size));
  const unsigned version = header.majorVersion();
  if (version != 3 && version != 4)
    return out;  // 2.2 has no UTF-8
  // The whole tag, header plus the size the header gives, must lie within bytes.
  if (bytes.size() - head_size < header.tagSize())
    return out;
  TagLib::ByteVector body(bytes.data() + head_size, header.tagSize());
  // In 2.3 unsynchronisation covers the whole tag and is undone before frames are parsed. In 2.4
  // it is undone per frame.
  if (version == 3 && header.unsynchronisation())
    body = TagLib::ID3v2::SynchData::decode(body);
  // The extended header's size is the file's word: a tag whose frames
  // would start past its end has none to read.
  unsigned long long start = 0;
  if (header.extendedHeader() && body.size() >= 4)
    start = version == 4 ? TagLib::ID3v2::SynchData::toUInt(body.mid(0, 4))
                         : body.toUInt(0U, true) + 4ULL;
  if (start > body.size())
    return out;
  unsigned at = static_cast<unsigned>(start);
  // The scan ends at padding (a zero byte) or when less than a 10-byte frame header remains.
  while (body.size() - at >= 10 && body[at] != '\0') {
    TagLib::ByteVector id = body.mid(at, 4);
    unsigned size = version == 4
                        ? TagLib::ID3v2::SynchData::toUInt(body.mid(at + 4, 4))
                        : body.toUInt(at + 4, true);
    unsigned char flags = static_cast<unsigned char>(body[at + 9]);
    at += 10;
    // A frame claiming more bytes than remain ends the scan, since no later frame boundary can be
    // trusted.
    if (size > body.size() - at)
      break;
    TagLib::ByteVector data = body.mid(at, size);
    at += size;
    if (id[0] != 'T' || id == "TXXX")
      continue;
    if (version == 4) {
      // Compressed or encrypted; grouping byte, data length indicator,
      // unsynchronisation of the frame or of the whole tag.
      if (flags & 0x0C)
        continue;
      // The grouping byte comes before the data-length indicator, so it is removed first.
      if (flags & 0x40)
        data = data.mid(1);
      if (flags & 0x01)
        data = data.mid(4);
      if ((flags & 0x02) || header.unsynchronisation())
        data = TagLib::ID3v2::SynchData::decode(data);
    } else {
      if (flags & 0xC0)
        continue;
      if (flags & 0x20)
        data = data.mid(1);
    }
    // Only frames whose encoding byte is 3 (UTF-8) are read here.
    if (data.size() < 2 || data[0] != 3)
      continue;
    std::string text_bytes(data.data() + 1, data.size() - 1);
    if (valid_utf8(text_bytes.data(), text_bytes.size()))
      continue;  // TagLib has it
    std::string text = text_utf8(text_bytes);
    std::vector<std::string> values;
    size_t from = 0;
    // Values are split on NUL bytes and empty pieces are dropped, so "a\0\0b" gives "a" and "b".
    while (from <= text.size()) {
      size_t nul = text.find('\0', from);
      if (nul == std::string::npos)
        nul = text.size();
      if (nul > from)
        values.push_back(text.substr(from, nul - from));
      from = nul + 1;
    }
    if (!values.empty())
      out.emplace_back(std::string(id.data(), id.size()), values);
  }
  return out;
}

long smpb_length(const std::string &value, int rate) {
  unsigned zero, priming, padding;
  unsigned long long samples;
  // Priming and padding are read but do not enter the result. For example, samples 6BAA8 (441000)
  // at 44100 Hz give (441000000 + 22050) / 44100 = 10000 ms.
  if (rate <= 0 ||
      sscanf(value.c_str(), "%x %x %x %llx", &zero, &priming, &padding,
             &samples) != 4 ||
      samples == 0 || samples >= 1ULL << 40)
    return 0;
  return static_cast<long>((samples * 1000 + rate / 2) / rate);
}
