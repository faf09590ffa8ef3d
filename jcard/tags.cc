// embedded_cover over each kind of file TagLib gives pictures for.
#include "tags.h"

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include "open_in.h"

namespace {

// A file opened and checked to be a regular file, handed to TagLib as it
// stands, so that TagLib reads what was checked (a FIFO put in a file's
// place would block it for ever).  Named by its path, so that TagLib tells
// its kind by the extension as it does for a path.
class checked_stream : public TagLib::FileStream {
 public:
  checked_stream(int fd, const std::string &path)
      : TagLib::FileStream(fd, true), path_(path) {}
  TagLib::FileName name() const override { return path_.c_str(); }

 private:
  std::string path_;
};

// Keeps the best picture seen: a front cover larger than the one held,
// else the first of any kind.
struct chooser {
  TagLib::ByteVector best;
  bool front = false;
  bool any = false;

  void offer(const TagLib::ByteVector &data, bool is_front) {
    if (data.isEmpty())
      return;
    if (any && !(is_front && (!front || data.size() > best.size())))
      return;
    best = data;
    front = is_front;
    any = true;
  }
};

void from_id3v2(TagLib::ID3v2::Tag *tag, chooser *c) {
  if (tag == nullptr)
    return;
  for (TagLib::ID3v2::Frame *f : tag->frameList("APIC")) {
    auto *pic = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(f);
    if (pic != nullptr)
      c->offer(pic->picture(),
               pic->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover);
  }
}

void from_pictures(const TagLib::List<TagLib::FLAC::Picture *> &list,
                   chooser *c) {
  for (TagLib::FLAC::Picture *p : list)
    c->offer(p->data(), p->type() == TagLib::FLAC::Picture::FrontCover);
}

void from_xiph(TagLib::Ogg::XiphComment *tag, chooser *c) {
  if (tag != nullptr)
    from_pictures(tag->pictureList(), c);
}

}  // namespace

bool embedded_cover(const std::string &path, std::string *bytes) {
  int fd = open_in_fd(path.c_str());
  if (fd < 0)
    return false;
  // The stream owns the descriptor once it has opened it.
  checked_stream stream(fd, path);
  if (!stream.isOpen()) {
    close(fd);
    return false;
  }
  TagLib::FileRef ref(&stream, false);
  if (ref.isNull())
    return false;
  TagLib::File *file = ref.file();
  chooser c;
  if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file)) {
    from_id3v2(mpeg->ID3v2Tag(), &c);
  } else if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
    from_pictures(flac->pictureList(), &c);
    from_xiph(flac->xiphComment(), &c);
    from_id3v2(flac->ID3v2Tag(), &c);
  } else if (auto *vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File *>(file)) {
    from_xiph(vorbis->tag(), &c);
  } else if (auto *opus = dynamic_cast<TagLib::Ogg::Opus::File *>(file)) {
    from_xiph(opus->tag(), &c);
  } else if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file)) {
    TagLib::MP4::Tag *tag = mp4->tag();
    if (tag != nullptr && tag->contains("covr")) {
      TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
      if (!covers.isEmpty())
        c.offer(covers.front().data(), true);
    }
  } else if (auto *wav = dynamic_cast<TagLib::RIFF::WAV::File *>(file)) {
    from_id3v2(wav->ID3v2Tag(), &c);
  } else if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file)) {
    from_id3v2(aiff->tag(), &c);
  }
  if (!c.any)
    return false;
  bytes->assign(c.best.data(), c.best.size());
  return true;
}
