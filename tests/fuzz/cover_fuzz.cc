// jcard's decoding of a cover picture's bytes: whatever they hold, its
// size is read from its header or refused with a reason; and the picture
// is refused with a reason, or refused unread for having more
// pixels than any cover needs, or decoded no smaller than the card wants
// (its own size when smaller) and never past that many pixels; its square
// is whole and of the side the card wants, or its own when smaller.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz.h"
#include "picture.h"

namespace {

// What a cover alone on its front wants, and the side of a mosaic's.
const int kWant = 650;
const int kSide = 319;

// Decodes a small picture of each common kind, so that the decoders
// gdk-pixbuf loads on first use are loaded before the first input and
// what they keep for good is not taken for a leak of one.
void load_decoders() {
  GdkPixbuf *p = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 4, 3);
  if (p == nullptr)
    abort();
  gdk_pixbuf_fill(p, 0x336699ff);
  for (const char *type : {"png", "jpeg", "bmp", "ico", "tiff"}) {
    gchar *buf = nullptr;
    gsize len = 0;
    if (!gdk_pixbuf_save_to_buffer(p, &buf, &len, type, nullptr, nullptr))
      continue;
    picture_size size;
    std::string error;
    GdkPixbuf *back = decode_picture(std::string(buf, len), kWant, &size, &error);
    if (back != nullptr) {
      cairo_surface_destroy(square_surface(back, kSide));
      g_object_unref(back);
    }
    g_free(buf);
  }
  g_object_unref(p);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  load_decoders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string bytes(reinterpret_cast<const char *>(data), size);
  // The header first, as jcard reads it before it sizes the mosaic.
  picture_size header;
  std::string error;
  bool sized = read_picture_size(bytes, &header, &error);
  if (header.too_large)
    MUST(!sized && static_cast<long long>(header.width) * header.height >
                       MOST_PICTURE_PIXELS);
  else if (!sized)
    MUST(!error.empty());
  else
    MUST(header.width > 0 && header.height > 0);

  picture_size own;
  error.clear();
  GdkPixbuf *p = decode_picture(bytes, kWant, &own, &error);
  if (own.too_large) {
    MUST(p == nullptr);
    MUST(static_cast<long long>(own.width) * own.height > MOST_PICTURE_PIXELS);
    return 0;
  }
  if (p == nullptr) {
    MUST(!error.empty());
    return 0;
  }
  // A picture decoded had its size read from the same header.
  MUST(sized && own.width == header.width && own.height == header.height);
  int w = gdk_pixbuf_get_width(p), h = gdk_pixbuf_get_height(p);
  MUST(w > 0 && h > 0);
  MUST(own.width > 0 && own.height > 0);
  MUST(static_cast<long long>(w) * h <= MOST_PICTURE_PIXELS);
  MUST(std::min(w, h) >= std::min(kWant, std::min(own.width, own.height)));
  cairo_surface_t *s = square_surface(p, kSide);
  MUST(cairo_surface_status(s) == CAIRO_STATUS_SUCCESS);
  int side = cairo_image_surface_get_width(s);
  MUST(side == std::min(kSide, std::min(w, h)));
  MUST(cairo_image_surface_get_height(s) == side);
  cairo_surface_destroy(s);
  g_object_unref(p);
  return 0;
}
