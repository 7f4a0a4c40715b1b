/*
 * Checks the picture, encodes it into memory row by row through libpng, and hands the finished
 * bytes to WriteFileAtomically, so an encoder error never touches the target file. An Output owned
 * by WritePng carries the bytes, the conversion row and the error text between the libpng
 * callbacks and the caller.
 */
#include "platform/headless/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/io/Files.h"

namespace engine {
namespace {

struct Output {
  std::string bytes;
  std::vector<std::uint8_t> row;  // one row converted to RGBA
  std::string error;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Output*>(png_get_io_ptr(png));
  out->bytes.append(reinterpret_cast<const char*>(data), length);
}

void flushBytes(png_structp) {}

// libpng requires that its error handler does not return, so the message is saved and control
// jumps to the setjmp in encode.
void onError(png_structp png, png_const_charp message) {
  auto* out = static_cast<Output*>(png_get_error_ptr(png));
  out->error = message ? message : "PNG encoder error";
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Encodes into out->bytes. Only plain data lives in this frame, so the error jump out of
// libpng leaves nothing to clean up here.
bool encode(Output* out, const std::uint8_t* pixels, int width, int height, int pitch, Uint32 format) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, out, onError, onWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // Reached a second time, with a nonzero setjmp, when onError jumps here; both ways out free the
  // write struct, and the info struct if it was made.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, out, writeBytes, flushBytes);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    // RGBA32 rows already have the byte order PNG wants and are passed straight on; other formats
    // go through the one reused row.
    if (format != SDL_PIXELFORMAT_RGBA32) {
      SDL_ConvertPixels(width, 1, format, src, pitch, SDL_PIXELFORMAT_RGBA32, out->row.data(), width * 4);
      src = out->row.data();
    }
    png_write_row(png, src);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const void* pixels, int width, int height, int pitch, Uint32 format,
              std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  if (!pixels || width <= 0 || height <= 0) return fail("no picture to write");
  if (SDL_BITSPERPIXEL(format) != 32 || !SDL_ISPIXELFORMAT_ALPHA(format)) return fail("not a 32-bit RGBA format");
  Output out;
  out.row.resize(static_cast<std::size_t>(width) * 4);
  // One byte per pixel is only a starting guess that saves regrowing: 2,073,600 bytes for 1080 ×
  // 1920, a quarter of the raw size. The string still grows if needed.
  out.bytes.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!encode(&out, static_cast<const std::uint8_t*>(pixels), width, height, pitch, format))
    return fail(out.error.empty() ? "PNG encoder cannot start" : out.error);
  IoResult written = WriteFileAtomically(file, out.bytes);
  if (!written) return fail(written.error);
  return true;
}

}  // namespace engine
