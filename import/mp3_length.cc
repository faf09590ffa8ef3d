// The MP3 length measure, on libmpg123: the Xing header's frame count,
// or a scan of the frame headers, without decoding; the LAME tag's
// encoder delay and padding taken off.
#include "mp3_length.h"

#include <mpg123.h>

void mp3_length_init() {
  mpg123_init();  // needed by libraries before 1.27, harmless after
}

bool mp3_length(const std::string &path, bool scan, long *ms,
                std::string *why) {
  int err = MPG123_OK;
  mpg123_handle *mh = mpg123_new(nullptr, &err);
  if (mh == nullptr) {
    *why = mpg123_plain_strerror(err);
    return false;
  }
  // Gapless: the length is that of the music, as a decoder that reads the
  // LAME tag plays it, without the encoder's delay and padding.
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
  bool ok = false;
  if (mpg123_open(mh, path.c_str()) != MPG123_OK ||
      (scan && mpg123_scan(mh) != MPG123_OK)) {
    *why = mpg123_strerror(mh);
  } else {
    off_t samples = mpg123_length(mh);
    long rate = 0;
    int channels = 0, encoding = 0;
    if (samples <= 0 ||
        mpg123_getformat(mh, &rate, &channels, &encoding) != MPG123_OK ||
        rate <= 0) {
      *why = "no MPEG audio frames";
    } else {
      *ms = static_cast<long>((static_cast<long long>(samples) * 1000 + rate / 2) / rate);
      ok = true;
    }
    mpg123_close(mh);
  }
  mpg123_delete(mh);
  return ok;
}
