// read_picture_size, decode_picture and square_surface.
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The bytes handed to the decoder at a time, so that it can be stopped as
// soon as it knows the picture's size.
const size_t DECODE_CHUNK = 4096;

// What a decoding asks for and learns: the shorter side wanted (0: the
// picture's own; -1: none, the size is all that is wanted).
struct sizing {
  int want;
  picture_size *size;
};

void on_size(GdkPixbufLoader *loader, int width, int height, gpointer data) {
  sizing *d = static_cast<sizing *>(data);
  picture_size *s = d->size;
  s->width = width;
  s->height = height;
  s->too_large = static_cast<long long>(width) * height > MOST_PICTURE_PIXELS;
  if (s->too_large || d->want < 0) {
    // A size of nothing makes the decoder give up before it allocates.
    gdk_pixbuf_loader_set_size(loader, 0, 0);
    return;
  }
  int shorter = std::min(width, height);
  if (d->want <= 0 || shorter <= d->want)
    return;
  // A JPEG is decoded at the smaller size directly, which is much faster.
  double k = static_cast<double>(d->want) / shorter;
  gdk_pixbuf_loader_set_size(
      loader, std::max(d->want, static_cast<int>(std::ceil(width * k))),
      std::max(d->want, static_cast<int>(std::ceil(height * k))));
}

void say_nothing(const gchar *, GLogLevelFlags, const gchar *, gpointer) {}

// Feeds bytes to a decoder asking for want (as sizing says); the picture
// when one is decoded, null with the reason in *error otherwise.
GdkPixbuf *run_loader(const std::string &bytes, int want, picture_size *size,
                      std::string *error) {
  // A picture that cannot be read is told in one line of jcard's own; the
  // decoders' complaints about a damaged one would only come before it.
  static const guint quiet = g_log_set_handler(
      "GdkPixbuf", static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL |
                                               G_LOG_LEVEL_WARNING),
      say_nothing, nullptr);
  (void)quiet;
  *size = picture_size();
  sizing s{want, size};
  GdkPixbufLoader *loader = gdk_pixbuf_loader_new();
  g_signal_connect(loader, "size-prepared", G_CALLBACK(on_size), &s);
  GError *err = nullptr;
  bool ok = true;
  // Fed a little at a time, so that the feeding stops once the size is
  // known when that is all that is wanted.
  for (size_t at = 0; ok && at < bytes.size() &&
                      !(size->width > 0 && (want < 0 || size->too_large));
       at += DECODE_CHUNK)
    ok = gdk_pixbuf_loader_write(
        loader, reinterpret_cast<const guchar *>(bytes.data()) + at,
        std::min(DECODE_CHUNK, bytes.size() - at), &err);
  GError *close_err = nullptr;
  ok = gdk_pixbuf_loader_close(loader, ok ? &err : &close_err) && ok &&
       want >= 0 && !size->too_large;
  g_clear_error(&close_err);
  GdkPixbuf *pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (pixbuf != nullptr)
    g_object_ref(pixbuf);
  else
    *error = err != nullptr ? err->message : "not a picture";
  g_clear_error(&err);
  g_object_unref(loader);
  return pixbuf;
}

}  // namespace

bool read_picture_size(const std::string &bytes, picture_size *size,
                       std::string *error) {
  run_loader(bytes, -1, size, error);
  return size->width > 0 && size->height > 0 && !size->too_large;
}

GdkPixbuf *decode_picture(const std::string &bytes, int want,
                          picture_size *size, std::string *error) {
  return run_loader(bytes, std::max(want, 0), size, error);
}

cairo_surface_t *square_surface(GdkPixbuf *pixbuf, int px) {
  int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  int side = std::min(w, h);
  GdkPixbuf *square =
      gdk_pixbuf_new_subpixbuf(pixbuf, (w - side) / 2, (h - side) / 2, side, side);
  GdkPixbuf *scaled =
      side > px ? gdk_pixbuf_scale_simple(square, px, px, GDK_INTERP_BILINEAR)
                : GDK_PIXBUF(g_object_ref(square));
  g_object_unref(square);
  side = gdk_pixbuf_get_width(scaled);
  GdkPixbuf *flat = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, side, side);
  cairo_surface_t *surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
  int channels = gdk_pixbuf_get_n_channels(scaled);
  bool alpha = gdk_pixbuf_get_has_alpha(scaled);
  int in_stride = gdk_pixbuf_get_rowstride(scaled);
  int flat_stride = gdk_pixbuf_get_rowstride(flat);
  int out_stride = cairo_image_surface_get_stride(surface);
  const guchar *in = gdk_pixbuf_read_pixels(scaled);
  guchar *flat_px = gdk_pixbuf_get_pixels(flat);
  cairo_surface_flush(surface);
  unsigned char *out = cairo_image_surface_get_data(surface);
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++) {
      const guchar *p = in + y * in_stride + x * channels;
      unsigned a = alpha ? p[3] : 255;
      unsigned rgb[3];
      for (int c = 0; c < 3; c++) {
        rgb[c] = (p[c] * a + 255 * (255 - a) + 127) / 255;
        flat_px[y * flat_stride + x * 3 + c] = static_cast<guchar>(rgb[c]);
      }
      uint32_t pixel = 0xff000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
      memcpy(out + y * out_stride + x * 4, &pixel, 4);
    }
  cairo_surface_mark_dirty(surface);
  gchar *jpeg = nullptr;
  gsize len = 0;
  if (gdk_pixbuf_save_to_buffer(flat, &jpeg, &len, "jpeg", nullptr,
                                "quality", "92", nullptr))
    cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG,
                                reinterpret_cast<unsigned char *>(jpeg), len,
                                g_free, jpeg);
  g_object_unref(flat);
  g_object_unref(scaled);
  return surface;
}
