// A cover picture's bytes made ready for a card: decoded with gdk-pixbuf
// at the size the card wants (and refused, unread, when it has more
// pixels than any cover needs), then cut to its middle square.
#ifndef JCARD_PICTURE_H
#define JCARD_PICTURE_H

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <string>

// No cover needs more pixels than this; a picture that has more is left
// out before it is decoded, as decoding it would take gigabytes.
const long long MOST_PICTURE_PIXELS = 50000000;

// A picture's own size, as its header gives it, and whether that is more
// than any cover needs.
struct picture_size {
  int width = 0, height = 0;
  bool too_large = false;
};

// The picture's own size from the header of bytes, nothing decoded.
// False with the reason in *error when the bytes are no picture a decoder
// knows, or when it has more than MOST_PICTURE_PIXELS (then
// size->too_large, with its size).
bool read_picture_size(const std::string &bytes, picture_size *size,
                       std::string *error);

// The picture of bytes, decoded once, its shorter side want or more (its
// own when smaller; want 0: its own); its own size in *size.  Null with
// the reason in *error when it cannot be decoded, or when it has more
// than MOST_PICTURE_PIXELS (then size->too_large, found before any pixel
// is decoded).  The caller owns the result.
GdkPixbuf *decode_picture(const std::string &bytes, int want,
                          picture_size *size, std::string *error);

// The middle square of pixbuf, side px at most, as a surface on white; for
// PDF and SVG it also carries the square as a JPEG, which they embed as
// it is.  The caller owns the result.
cairo_surface_t *square_surface(GdkPixbuf *pixbuf, int px);

#endif
