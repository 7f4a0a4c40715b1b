// Generated pictures for the decoder of level and UI pictures: every cut of a real PNG and
// JPEG, random edits of them, headers that claim impossible sizes, and random
// bytes. Each either decodes to a texture whose pixels match its size or gives no texture
// and says why.

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>
#include <utility>

#include "Mutations.h"
#include "ResourceTestSupport.h"
#include "platform/render/ImageDecode.h"

namespace {

void CheckOne(const std::string& bytes) {
  std::string error;
  std::shared_ptr<engine::Texture> texture;
  ASSERT_NO_THROW(texture = engine::DecodeImage(bytes, "fuzz.png", &error));
  if (!texture) {
    EXPECT_FALSE(error.empty()) << "a failure names its reason";
    return;
  }
  EXPECT_GT(texture->width, 0);
  EXPECT_GT(texture->height, 0);
  ASSERT_TRUE(texture->pixels);
  EXPECT_EQ(texture->pixels->size(),
            static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height) * 4u);
}

TEST(ImageDecodeFuzz, CutsOfPicturesDecodeOrReport) {
  for (const std::string& full : {restest::PngBytes(24, 16, 10, 200, 30), restest::JpegBytes(24, 16)}) {
    ASSERT_TRUE(engine::DecodeImage(full, "whole.png"));
    for (std::size_t n : testsupport::CutLengths(full.size())) CheckOne(full.substr(0, n));
  }
}

TEST(ImageDecodeFuzz, EditedPicturesDecodeOrReport) {
  const std::string png = restest::PngBytes(24, 16, 10, 200, 30);
  const std::string jpeg = restest::JpegBytes(24, 16);
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 3000; ++round) CheckOne(mutator.Mutate(round % 2 ? png : jpeg));
}

// A PNG whose header (with its checksum made right, so the sizes are believed) claims
// `width` x `height`.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  std::string bytes = restest::PngBytes(24, 16, 10, 200, 30);
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
  };
  put(16, width);  // big-endian, after the signature and the header chunk's length and type
  put(20, height);
  put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17)));
  return bytes;
}

TEST(ImageDecodeFuzz, HeadersClaimingSizesOutsideThePngLimitsAreReported) {
  const std::uint32_t sizes[] = {0, 1, 1000001, 0x7fffffffu, 0x80000000u, 0xffffffffu};
  for (std::uint32_t w : sizes) {
    for (std::uint32_t h : sizes) {
      if (w == 1 && h == 1) continue;
      std::string error;
      EXPECT_FALSE(engine::DecodeImage(PngClaiming(w, h), "huge.png", &error)) << w << " x " << h;
      EXPECT_FALSE(error.empty());
    }
  }
}

// A header claiming a size within libpng's limits made SDL2_image allocate the whole
// surface before any pixel is read: 1000000 x 65535 asked for 262 GB, 65535 x 65535 faulted
// in 17 GB. Such sizes are refused from the header, for PNG and JPEG alike.
TEST(ImageDecodeFuzz, HeadersClaimingHugeSizesWithinThePngLimitsAreReported) {
  for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{1000000, 65535}, {65535, 65535}}) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(PngClaiming(w, h), "huge.png", &error)) << w << " x " << h;
    EXPECT_EQ(error, "picture too large: " + std::to_string(w) + " x " + std::to_string(h));
  }
  // A JPEG's frame header, after an APP0 segment: 60000 x 50000 pixels.
  std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
  jpeg += std::string("\xFF\xC0\x00\x11\x08\xC3\x50\xEA\x60\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
  std::string error;
  EXPECT_FALSE(engine::DecodeImage(jpeg, "huge.jpg", &error));
  EXPECT_EQ(error, "picture too large: 60000 x 50000");
}

TEST(ImageDecodeFuzz, RandomBytesDecodeOrReport) {
  testsupport::Mutator mutator(6);
  const std::string png = restest::PngBytes(4, 4, 1, 2, 3);
  for (int round = 0; round < 300; ++round) {
    CheckOne(mutator.Random(200));
    CheckOne(png.substr(0, 16) + mutator.Random(200));
  }
}

}  // namespace
