/*
 * Turns scenes into pixels, and pixels into PNG bytes and back, through cairo image surfaces. Draw
 * and EncodePng lay a surface over a Picture's own buffer, while DecodePng lets cairo build its
 * surface and copies the rows out. The stream callbacks join cairo to memory, so encoding and
 * decoding touch no file.
 */
#include "levelgen/Picture.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace levelgen {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// The surface borrows the picture's buffer, so the picture must outlive it and keep its storage
// meanwhile. RGB24 takes four bytes per pixel, which makes the rows unpadded.
SurfacePtr Wrap(Picture& picture) {
  return SurfacePtr(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(picture.Data()),
                                                        CAIRO_FORMAT_RGB24, picture.Width(), picture.Height(),
                                                        picture.Width() * 4));
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct ReadState {
  std::string_view bytes;
  std::size_t offset = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* state = static_cast<ReadState*>(closure);
  // All or nothing: a request for more than is left fails without moving the offset, so truncated
  // input reaches DecodePng as an error status. The offset never passes the size, so the
  // subtraction cannot wrap.
  if (state->bytes.size() - state->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, state->bytes.data() + state->offset, length);
  state->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Picture Draw(const Scene& scene) { return Draw(scene, PixelBox{0, 0, kPictureWidth, kPictureHeight}); }

Picture Draw(const Scene& scene, const PixelBox& region) {
  Picture picture(region.Width(), region.Height());
  SurfacePtr surface = Wrap(picture);
  {
    ContextPtr cr(cairo_create(surface.get()));
    Render(scene, cr.get(), region.x0, region.y0);
  }
  cairo_surface_flush(surface.get());
  return picture;
}

std::string EncodePng(const Picture& picture) {
  Picture copy = picture;  // cairo wants a writable surface
  SurfacePtr surface = Wrap(copy);
  std::string out;
  cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &out);
  return out;
}

std::optional<Picture> DecodePng(std::string_view bytes) {
  ReadState state{bytes, 0};
  SurfacePtr surface(cairo_image_surface_create_from_png_stream(ReadBytes, &state));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  const cairo_format_t format = cairo_image_surface_get_format(surface.get());
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return std::nullopt;
  const int w = cairo_image_surface_get_width(surface.get());
  const int h = cairo_image_surface_get_height(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  Picture picture(w, h);
  // Copied row by row because cairo's stride may be wider than w * 4.
  for (int y = 0; y < h; ++y) {
    std::memcpy(picture.Data() + std::size_t(y) * w, data + std::size_t(y) * stride, std::size_t(w) * 4);
  }
  if (format == CAIRO_FORMAT_ARGB32) {
    // Only the alpha byte is cleared. Cairo's ARGB32 is premultiplied, so half-transparent white,
    // 0x80808080, becomes the grey 0x808080, as if laid over black.
    for (int i = 0; i < w * h; ++i) picture.Data()[i] &= 0xFFFFFFu;
  }
  return picture;
}

// Compares blue, green and red in turn; the top byte is ignored. For 0x102030 and 0x112A30 the
// differences are 0, 10 and 1, so the result is 10.
int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int best = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
    best = std::max(best, std::abs(ca - cb));
  }
  return best;
}

}  // namespace levelgen
