// decode_file over FFmpeg: the container is opened with libavformat, the
// best audio stream decoded with libavcodec and brought to 44.1 kHz
// stereo float by libswresample.  Every failure becomes a plain reason.
#include "decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace {

std::string av_reason(int rc) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = "";
  av_strerror(rc, buf, sizeof buf);
  return buf;
}

// The library's own log would interleave with our messages; every
// failure is reported through the reasons instead.
void quiet_library() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// The state of one decoding, released in one place whatever the path out.
struct decoding {
  AVFormatContext *fmt = nullptr;
  AVCodecContext *ctx = nullptr;
  SwrContext *swr = nullptr;
  AVPacket *pkt = nullptr;
  AVFrame *frame = nullptr;
  int stream = -1;
  // What swr was set up for; a stream that changes it midway is refused.
  int in_rate = 0;
  int in_format = -1;
  AVChannelLayout in_layout{};
  std::vector<float> out;
  long long limit = -1;  // output frames the stream holds; -1: to its end
  long long given = 0;   // output frames handed to the sink
  // Decoding from a frame on: the first output frame to hand on, where
  // the next output frame lies (-1 until the first frame after a seek
  // tells), and whether the seek landed past from.
  long long from = 0;
  long long pos = 0;
  bool landed_late = false;
  const audio_sink *sink = nullptr;
  bool stopped = false;  // the sink said stop

  ~decoding() {
    av_channel_layout_uninit(&in_layout);
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
  }
};

// An MP4's audio ends where its iTunSMPB tag (priming, padding and the
// count of samples between, in hexadecimal) or else its edit list says:
// the library skips the encoder's priming at the start but plays the
// last frame whole, the encoder's padding with it.  The importer counts
// the same length.
void set_limit(decoding &d) {
  const AVStream *st = d.fmt->streams[d.stream];
  int rate = st->codecpar->sample_rate;
  if (strstr(d.fmt->iformat->name, "mp4") == nullptr || rate <= 0)
    return;
  long long samples = -1;
  const AVDictionaryEntry *e =
      av_dict_get(d.fmt->metadata, "iTunSMPB", nullptr, 0);
  unsigned zero, priming, padding;
  unsigned long long n;
  if (e != nullptr &&
      sscanf(e->value, "%x %x %x %llx", &zero, &priming, &padding, &n) == 4 &&
      n > 0 && n < 1ULL << 40)
    samples = static_cast<long long>(n);
  else if (st->duration > 0)
    samples = av_rescale_q(st->duration, st->time_base, AVRational{1, rate});
  if (samples > 0)
    d.limit = av_rescale(samples, OUT_RATE, rate);
}

bool open_stream(decoding &d, const char *path, std::string *why) {
  int rc = avformat_open_input(&d.fmt, path, nullptr, nullptr);
  if (rc < 0) {
    *why = av_reason(rc);
    return false;
  }
  rc = avformat_find_stream_info(d.fmt, nullptr);
  if (rc < 0) {
    *why = av_reason(rc);
    return false;
  }
  const AVCodec *codec = nullptr;
  d.stream = av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (d.stream < 0 || codec == nullptr) {
    *why = "no audio stream";
    return false;
  }
  d.ctx = avcodec_alloc_context3(codec);
  d.pkt = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (d.ctx == nullptr || d.pkt == nullptr || d.frame == nullptr) {
    *why = av_reason(AVERROR(ENOMEM));
    return false;
  }
  rc = avcodec_parameters_to_context(d.ctx, d.fmt->streams[d.stream]->codecpar);
  if (rc >= 0) {
    // The renderer decodes several files at once; one thread each.
    d.ctx->thread_count = 1;
    rc = avcodec_open2(d.ctx, codec, nullptr);
  }
  if (rc < 0) {
    *why = av_reason(rc);
    return false;
  }
  set_limit(d);
  return true;
}

// Sets the resampler up for the first frame's rate, format and channels.
bool setup_swr(decoding &d, const AVFrame *f, std::string *why) {
  AVChannelLayout in{};
  if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
      av_channel_layout_check(&f->ch_layout) == 0)
    av_channel_layout_default(&in, f->ch_layout.nb_channels);
  else
    av_channel_layout_copy(&in, &f->ch_layout);
  if (in.nb_channels < 1 || f->sample_rate <= 0) {
    av_channel_layout_uninit(&in);
    *why = "no channels or no sample rate";
    return false;
  }
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  int rc = swr_alloc_set_opts2(&d.swr, &stereo, AV_SAMPLE_FMT_FLT, OUT_RATE,
                               &in, static_cast<AVSampleFormat>(f->format),
                               f->sample_rate, 0, nullptr);
  if (rc >= 0)
    rc = swr_init(d.swr);
  d.in_layout = in;
  d.in_rate = f->sample_rate;
  d.in_format = f->format;
  if (rc < 0) {
    *why = av_reason(rc);
    return false;
  }
  return true;
}

// Hands in_frames input frames (none to flush) through the resampler to
// the sink.
bool convert(decoding &d, const uint8_t **in, int in_frames) {
  int room = swr_get_out_samples(d.swr, in_frames);
  if (room <= 0)
    return true;
  d.out.resize(static_cast<size_t>(room) * OUT_CHANNELS);
  uint8_t *out = reinterpret_cast<uint8_t *>(d.out.data());
  int n = swr_convert(d.swr, &out, room, in, in_frames);
  if (n < 0)
    return false;
  if (d.limit >= 0 && n > d.limit - d.given)
    n = static_cast<int>(std::max(0LL, d.limit - d.given));
  d.given += n;
  long skip = 0;
  if (d.pos < d.from)
    skip = static_cast<long>(std::min<long long>(n, d.from - d.pos));
  d.pos += n;
  if (n > skip && !(*d.sink)(d.out.data() + skip * OUT_CHANNELS, n - skip)) {
    d.stopped = true;
    return false;
  }
  return true;
}

// Enters the stream near output frame d.from, a second before it, where
// its place is known to the sample: a FLAC or WAV file at the output rate.
void seek_near(decoding &d) {
  const AVStream *st = d.fmt->streams[d.stream];
  const char *name = d.fmt->iformat->name;
  if (d.from <= OUT_RATE || st->codecpar->sample_rate != OUT_RATE ||
      (strcmp(name, "flac") != 0 && strcmp(name, "wav") != 0))
    return;
  int64_t ts = av_rescale_q(d.from - OUT_RATE, AVRational{1, OUT_RATE},
                            st->time_base);
  if (st->start_time != AV_NOPTS_VALUE)
    ts += st->start_time;
  if (av_seek_frame(d.fmt, d.stream, ts, AVSEEK_FLAG_BACKWARD) < 0)
    return;
  avcodec_flush_buffers(d.ctx);
  d.pos = -1;
}

// The place of the first frame after a seek, from its time stamp; false
// when it has none or lies past d.from (the caller decodes from the start
// instead).
bool place_frame(decoding &d, const AVFrame *f) {
  const AVStream *st = d.fmt->streams[d.stream];
  int64_t pts = f->best_effort_timestamp;
  if (pts == AV_NOPTS_VALUE) {
    d.landed_late = true;
    return false;
  }
  if (st->start_time != AV_NOPTS_VALUE)
    pts -= st->start_time;
  d.pos = av_rescale_q(pts, st->time_base, AVRational{1, OUT_RATE});
  // The output counts from the stream's start for the MP4 limit too.
  d.given = d.pos;
  if (d.pos < 0 || d.pos > d.from) {
    d.landed_late = true;
    return false;
  }
  return true;
}

// Takes every frame the decoder has ready.  False on a failure.
bool drain(decoding &d, std::string *why) {
  for (;;) {
    int rc = avcodec_receive_frame(d.ctx, d.frame);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
      return true;
    // A damaged frame is left out, as players do; a file with no good
    // frame at all still fails below.
    if (rc == AVERROR_INVALIDDATA)
      continue;
    if (rc < 0) {
      *why = av_reason(rc);
      return false;
    }
    const AVFrame *f = d.frame;
    if (d.pos < 0 && !place_frame(d, f))
      return false;
    if (d.swr == nullptr) {
      if (!setup_swr(d, f, why))
        return false;
    } else if (f->sample_rate != d.in_rate || f->format != d.in_format ||
               f->ch_layout.nb_channels != d.in_layout.nb_channels) {
      *why = "the stream changes its sample rate or channels midway";
      return false;
    }
    bool ok = convert(d, const_cast<const uint8_t **>(f->extended_data),
                      f->nb_samples);
    av_frame_unref(d.frame);
    if (!ok) {
      if (!d.stopped)
        *why = "cannot be resampled";
      return false;
    }
  }
}

// Decodes the opened stream to its end.
bool decode_stream(decoding &d, std::string *why) {
  int rc;
  while ((rc = av_read_frame(d.fmt, d.pkt)) >= 0) {
    if (d.pkt->stream_index == d.stream) {
      int sent = avcodec_send_packet(d.ctx, d.pkt);
      if (sent < 0 && sent != AVERROR_INVALIDDATA) {
        av_packet_unref(d.pkt);
        *why = av_reason(sent);
        return false;
      }
    }
    av_packet_unref(d.pkt);
    if (!drain(d, why))
      return false;
  }
  if (rc != AVERROR_EOF) {
    *why = av_reason(rc);
    return false;
  }
  avcodec_send_packet(d.ctx, nullptr);
  if (!drain(d, why))
    return false;
  if (d.swr == nullptr) {
    *why = "no audio in the file";
    return false;
  }
  // What the resampler still holds.
  for (;;) {
    int before = swr_get_out_samples(d.swr, 0);
    if (before <= 0)
      break;
    if (!convert(d, nullptr, 0)) {
      if (!d.stopped)
        *why = "cannot be resampled";
      return false;
    }
    if (swr_get_out_samples(d.swr, 0) >= before)
      break;
  }
  return true;
}

// One decoding from frame from; *late when it entered the stream past
// from (nothing was handed on then).
bool decode(const char *path, long long from, bool seek,
            const audio_sink &sink, std::string *why, bool *late) {
  quiet_library();
  why->clear();
  decoding d;
  d.sink = &sink;
  d.from = from;
  if (!open_stream(d, path, why))
    return false;
  if (seek)
    seek_near(d);
  bool ok = decode_stream(d, why);
  // No frame after the seek: it went past the end.
  *late = d.landed_late || d.pos < 0;
  return ok;
}

}  // namespace

bool decode_file(const char *path, const audio_sink &sink, std::string *why) {
  return decode_from(path, 0, sink, why);
}

bool decode_from(const char *path, long long from, const audio_sink &sink,
                 std::string *why) {
  bool late = false;
  bool ok = decode(path, from, true, sink, why, &late);
  if (!late)
    return ok;
  return decode(path, from, false, sink, why, &late);
}
