// The tag reader, on TagLib: the file's type gives its format, the
// property map its tags, the audio properties its length.  Where TagLib
// counts the encoder's delay and padding in the length (MP3, M4A), or
// only estimates it (MP3 without a Xing header), or misses the last page
// that gives it (Ogg), the length is taken from what the file says of them.
#include "tags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <taglib/aifffile.h>
#include <taglib/apefile.h>
#include <taglib/asffile.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/tfilestream.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2synchdata.h>
#include <taglib/mp4file.h>
#include <taglib/mpcfile.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/speexfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/trueaudiofile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/wavpackfile.h>
#include <taglib/xingheader.h>

#include "intact.h"
#include "decode.h"
#include "mp3_length.h"
#include "mp4_edits.h"
#include "ogg_length.h"
#include "raw_tags.h"
#include "text.h"

namespace {

// TagLib's own complaints about odd files would break into the progress
// line; the importer says what it needs in its own words.
class QuietListener : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String &) override {}
};

QuietListener quiet;

// Whether a descriptor can be opened again by its name under /proc: the
// same file, whatever its path names by then.
bool proc_fd = false;

// TagLib's stream over a file already open, under the file's own name,
// by whose extension TagLib tells its format.  It closes the descriptor.
class NamedStream : public TagLib::FileStream {
 public:
  NamedStream(int fd, const std::string &name)
      : TagLib::FileStream(fd, true), name_(name) {}
  TagLib::FileName name() const override { return name_.c_str(); }

 private:
  std::string name_;
};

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

// A length as the catalogue shows it, "m:ss".
std::string minutes(long ms) {
  long sec = (ms + 500) / 1000;
  char text[32];
  snprintf(text, sizeof text, "%ld:%02ld", sec / 60, sec % 60);
  return text;
}

// The Vorbis comment block of a FLAC, Ogg Vorbis or Opus file, read
// through TagLib's own file access; empty for other files.
TagLib::ByteVector comment_block(TagLib::File *f) {
  if (dynamic_cast<TagLib::Ogg::Vorbis::File *>(f) != nullptr)
    return static_cast<TagLib::Ogg::File *>(f)->packet(1).mid(7);
  if (dynamic_cast<TagLib::Ogg::Opus::File *>(f) != nullptr)
    return static_cast<TagLib::Ogg::File *>(f)->packet(1).mid(8);
  if (dynamic_cast<TagLib::FLAC::File *>(f) == nullptr)
    return TagLib::ByteVector();
  // fLaC, then metadata blocks: a type byte (high bit on the last one)
  // and a 24-bit length.
  f->seek(0);
  if (f->readBlock(4) != "fLaC")
    return TagLib::ByteVector();
  for (int blocks = 0; blocks < 128; blocks++) {
    TagLib::ByteVector head = f->readBlock(4);
    if (head.size() != 4)
      break;
    unsigned char type = static_cast<unsigned char>(head[0]);
    long len = static_cast<long>(head.toUInt(1U, 3U, true));
    if ((type & 0x7F) == 4)
      return f->readBlock(static_cast<unsigned long>(len));
    if (type & 0x80)
      break;
    f->seek(len, TagLib::File::Current);
  }
  return TagLib::ByteVector();
}

// An M4A's length without the encoder's priming and padding: by the
// iTunSMPB tag, else by the edit list; TagLib's length counts them, so
// neither may be longer than it.
long m4a_length(TagLib::MP4::File *f, const std::string &path, int rate,
                long length_ms) {
  TagLib::MP4::Tag *tag = f->tag();
  const char *const SMPB = "----:com.apple.iTunes:iTunSMPB";
  if (tag != nullptr && tag->contains(SMPB)) {
    TagLib::StringList v = tag->item(SMPB).toStringList();
    long tagged = v.isEmpty() ? 0 : smpb_length(v.front().to8Bit(true), rate);
    if (tagged > 0 && tagged <= length_ms + 1)
      return tagged;
  }
  long edited;
  if (mp4_edit_length(path, &edited) && edited > 0 && edited <= length_ms + 1)
    return edited;
  return length_ms;
}

// The text frames of an MP3's ID3v2.3 or 2.4 tag that claim UTF-8 but
// hold bytes that are not, put in pm under their property names: TagLib
// drops their text, but taggers write them.  The tag is read from the
// file's start, where the importer's files have it.
void latin1_id3(TagLib::File *f, TagLib::PropertyMap *pm) {
  if (dynamic_cast<TagLib::MPEG::File *>(f) == nullptr)
    return;
  f->seek(0);
  TagLib::ByteVector head = f->readBlock(TagLib::ID3v2::Header::size());
  if (head.size() != TagLib::ID3v2::Header::size() || !head.startsWith("ID3"))
    return;
  TagLib::ID3v2::Header header(head);
  TagLib::ByteVector tag = head + f->readBlock(header.tagSize());
  for (const auto &frame : latin1_frames(std::string(tag.data(), tag.size()))) {
    TagLib::StringList values;
    for (const std::string &v : frame.second)
      values.append(TagLib::String(v, TagLib::String::UTF8));
    TagLib::ID3v2::TextIdentificationFrame text(
        TagLib::ByteVector(frame.first.data(), 4), TagLib::String::UTF8);
    text.setText(values);
    TagLib::PropertyMap props = text.asProperties();
    for (TagLib::PropertyMap::ConstIterator it = props.begin();
         it != props.end(); ++it)
      pm->replace(it->first, it->second);
  }
}

}  // namespace

void tags_init() {
  TagLib::setDebugListener(&quiet);
  proc_fd = access("/proc/self/fd", F_OK) == 0;
  mp3_length_init();
}

bool read_tags(Track *t, std::string *why) {
  // TagLib says only that it failed; the system says why a file cannot
  // be opened.  O_NONBLOCK, then a look at what was opened: a FIFO put in
  // place after the walk must not stop the import.
  int fd = open(t->path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::string("cannot open: ") + strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    *why = "not a regular file";
    return false;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1)
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::unique_ptr<NamedStream> stream(new NamedStream(fd, t->path));
  if (!stream->isOpen()) {
    *why = std::string("cannot open: ") + strerror(errno);
    close(fd);
    return false;
  }
  if (t->size == 0) {
    *why = "empty file";
    return false;
  }
  // The readers that take a name are given the descriptor's.
  const std::string same = proc_fd ? "/proc/self/fd/" + std::to_string(fd)
                                   : t->path;
  long has_ms, of_ms;
  Intact intact = check_intact(same, &has_ms, &of_ms);
  if (intact == Intact::CUT_SHORT) {
    *why = "cut short: it holds " + minutes(has_ms) + " of its " +
           minutes(of_ms);
    return false;
  }
  if (intact == Intact::ABSURD) {
    *why = "not an audio file it can read";
    return false;
  }
  TagLib::FileRef ref(stream.get(), true, TagLib::AudioProperties::Average);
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
  if (mpeg != nullptr) {
    // A Xing header gives the frame count; without one (or with VBRI's)
    // every frame header is read.
    const TagLib::MPEG::XingHeader *xing =
        mpeg->audioProperties()->xingHeader();
    bool scan =
        xing == nullptr || xing->type() != TagLib::MPEG::XingHeader::Xing;
    if (!mp3_length(same, scan, &t->length_ms, why))
      return false;
    // The Xing or Info frame counts the bytes of the frames from itself
    // on: a file that ends before them is cut short, as a scan of the
    // frames it holds confirms.
    long held;
    if (!scan && xing->totalSize() > 0 &&
        mpeg->length() - mpeg->firstFrameOffset() <
            static_cast<long>(xing->totalSize()) &&
        mp3_length(same, true, &held, why) && held < t->length_ms) {
      *why = "cut short: it holds " + minutes(held) + " of its " +
             minutes(t->length_ms);
      return false;
    }
    why->clear();
  }
  TagLib::MP4::File *mp4 = dynamic_cast<TagLib::MP4::File *>(f);
  if (mp4 != nullptr)
    t->length_ms = m4a_length(mp4, same, props->sampleRate(), t->length_ms);
  if (dynamic_cast<TagLib::Ogg::Vorbis::File *>(f) != nullptr ||
      dynamic_cast<TagLib::Ogg::Opus::File *>(f) != nullptr) {
    long ms;
    if (ogg_length(same, &ms))
      t->length_ms = ms;
  }
  if (t->length_ms <= 0 || props->sampleRate() <= 0) {
    *why = "no audio in it";
    return false;
  }
  // What no audio file has: the file's numbers are not to be believed.
  if (props->sampleRate() < 1000 || t->length_ms > 2147483647L) {
    *why = "not an audio file it can read";
    return false;
  }

  TagLib::PropertyMap pm = f->properties();
  latin1_id3(f, &pm);
  t->album_artists = values(pm, "ALBUMARTIST");
  if (t->album_artists.empty())  // as some taggers spell it
    t->album_artists = values(pm, "ALBUM ARTIST");
  t->artists = values(pm, "ARTIST");
  t->album = first(pm, "ALBUM");
  t->title = first(pm, "TITLE");
  t->date = first(pm, "DATE");
  if (t->date.empty())
    t->date = first(pm, "YEAR");
  RawComments raw;
  TagLib::ByteVector block = comment_block(f);
  latin1_entries(std::string(block.data(), block.size()), &raw);
  auto fill = [&raw](const char *key, std::vector<std::string> *v) {
    if (v->empty() && raw.count(key) != 0)
      *v = raw[key];
  };
  fill("ALBUMARTIST", &t->album_artists);
  fill("ARTIST", &t->artists);
  for (auto one : {std::make_pair("ALBUM", &t->album),
                   std::make_pair("TITLE", &t->title),
                   std::make_pair("DATE", &t->date)})
    if (one.second->empty() && raw.count(one.first) != 0)
      *one.second = raw[one.first][0];
  t->disc = number(first(pm, "DISCNUMBER"));
  t->track = number(first(pm, "TRACKNUMBER"));
  t->compilation = number(first(pm, "COMPILATION")) != 0;
  return true;
}
