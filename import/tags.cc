// The tag reader, on TagLib: the file's type gives its format, the
// property map its tags, the audio properties its length.  MP3 files
// without a Xing or VBRI header are measured frame by frame instead, as
// TagLib only estimates their length.
#include "tags.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>

#include "mp3_length.h"

namespace {

// TagLib's own complaints about odd files would break into the progress
// line; the importer says what it needs in its own words.
class QuietListener : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String &) override {}
};

QuietListener quiet;

const char *format_of(TagLib::File *f) {
  if (dynamic_cast<TagLib::MPEG::File *>(f) != nullptr)
    return "MP3";
  if (dynamic_cast<TagLib::FLAC::File *>(f) != nullptr ||
      dynamic_cast<TagLib::Ogg::FLAC::File *>(f) != nullptr)
    return "FLAC";
  if (dynamic_cast<TagLib::Ogg::Vorbis::File *>(f) != nullptr)
    return "Ogg";
  if (dynamic_cast<TagLib::Ogg::Opus::File *>(f) != nullptr)
    return "Opus";
  if (dynamic_cast<TagLib::Ogg::Speex::File *>(f) != nullptr)
    return "Speex";
  if (dynamic_cast<TagLib::MP4::File *>(f) != nullptr)
    return "M4A";
  if (dynamic_cast<TagLib::RIFF::WAV::File *>(f) != nullptr)
    return "WAV";
  if (dynamic_cast<TagLib::RIFF::AIFF::File *>(f) != nullptr)
    return "AIFF";
  if (dynamic_cast<TagLib::WavPack::File *>(f) != nullptr)
    return "WavPack";
  if (dynamic_cast<TagLib::APE::File *>(f) != nullptr)
    return "APE";
  if (dynamic_cast<TagLib::MPC::File *>(f) != nullptr)
    return "MPC";
  if (dynamic_cast<TagLib::ASF::File *>(f) != nullptr)
    return "WMA";
  if (dynamic_cast<TagLib::TrueAudio::File *>(f) != nullptr)
    return "TTA";
  return nullptr;
}

std::string utf8(const TagLib::String &s) {
  return s.to8Bit(true);
}

// Every value of a tag, empty ones left out.
std::vector<std::string> values(const TagLib::PropertyMap &pm,
                                const char *key) {
  std::vector<std::string> out;
  TagLib::PropertyMap::ConstIterator it = pm.find(key);
  if (it == pm.end())
    return out;
  for (const TagLib::String &v : it->second) {
    std::string s = utf8(v);
    if (!s.empty())
      out.push_back(s);
  }
  return out;
}

std::string first(const TagLib::PropertyMap &pm, const char *key) {
  std::vector<std::string> v = values(pm, key);
  return v.empty() ? std::string() : v[0];
}

// The number before any "/" of a "3/12" tag; 0 when there is none.
int number(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    i++;
  long n = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6;
       i++, digits++)
    n = n * 10 + (text[i] - '0');
  return digits == 0 ? 0 : static_cast<int>(n);
}

}  // namespace

void tags_init() {
  TagLib::setDebugListener(&quiet);
  mp3_length_init();
}

bool read_tags(Track *t, std::string *why) {
  // TagLib says only that it failed; the system says why a file cannot
  // be opened.  O_NONBLOCK: a FIFO put in place after the scan must not
  // stop the import.
  int fd = open(t->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::string("cannot open: ") + strerror(errno);
    return false;
  }
  close(fd);
  if (t->size == 0) {
    *why = "empty file";
    return false;
  }
  TagLib::FileRef ref(t->path.c_str(), true,
                      TagLib::AudioProperties::Average);
  TagLib::File *f = ref.file();
  if (f == nullptr || !f->isValid()) {
    *why = "not an audio file it can read";
    return false;
  }
  const char *format = format_of(f);
  TagLib::AudioProperties *props = f->audioProperties();
  if (format == nullptr || props == nullptr) {
    *why = "not an audio file it can read";
    return false;
  }
  t->format = format;
  t->length_ms = props->lengthInMilliseconds();
  TagLib::MPEG::File *mpeg = dynamic_cast<TagLib::MPEG::File *>(f);
  if (mpeg != nullptr && mpeg->audioProperties()->xingHeader() == nullptr) {
    if (!mp3_length(t->path, &t->length_ms, why))
      return false;
  }
  if (t->length_ms <= 0 || props->sampleRate() <= 0) {
    *why = "no audio in it";
    return false;
  }

  TagLib::PropertyMap pm = f->properties();
  t->album_artists = values(pm, "ALBUMARTIST");
  t->artists = values(pm, "ARTIST");
  t->album = first(pm, "ALBUM");
  t->title = first(pm, "TITLE");
  t->date = first(pm, "DATE");
  t->disc = number(first(pm, "DISCNUMBER"));
  t->track = number(first(pm, "TRACKNUMBER"));
  t->compilation = number(first(pm, "COMPILATION")) != 0;
  return true;
}
