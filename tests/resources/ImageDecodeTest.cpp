// Picture decoding into textures, and reading one bundle from several threads at once.

#include <gtest/gtest.h>

#include <thread>

#include "ResourceTestSupport.h"
#include "platform/render/ImageDecode.h"
#include "resources/BundleArchive.h"
#include "resources/BundleWriter.h"

namespace {

// Pixels are rows of four bytes each, so pixel (10, 10) of a 64 wide picture starts at (10 * 64 +
// 10) * 4 = 2600. Coordinates are not checked and must lie inside the picture.
std::vector<int> Pixel(const engine::Texture& t, int x, int y) {
  std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) + static_cast<std::size_t>(x)) * 4;
  const auto& p = *t.pixels;
  return {p[at], p[at + 1], p[at + 2], p[at + 3]};
}

TEST(ImageDecodeTest, ReusedBuffersCarryOnlyTheNewPicture) {
  std::string red = restest::PngBytes(64, 32, 250, 0, 0);
  std::string blue = restest::PngBytes(64, 32, 0, 0, 250);
  auto first = engine::DecodeImage(red, "red.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(Pixel(*first, 10, 10), (std::vector<int>{250, 0, 0, 255}));
  first.reset();  // its buffer may serve the next picture
  auto second = engine::DecodeImage(blue, "blue.png");
  auto third = engine::DecodeImage(red, "red.png");
  ASSERT_TRUE(second && third);
  EXPECT_EQ(second->pixels->size(), 64u * 32u * 4u);
  // The last pixel, at bytes 8188 to 8191 of 8192, so the new picture has to fill the buffer to
  // its end.
  EXPECT_EQ(Pixel(*second, 63, 31), (std::vector<int>{0, 0, 250, 255}));
  EXPECT_EQ(Pixel(*second, 0, 0), (std::vector<int>{255, 255, 255, 255}));
  EXPECT_EQ(Pixel(*third, 63, 31), (std::vector<int>{250, 0, 0, 255}));
  // Both textures are alive, so they may not share a buffer.
  EXPECT_NE(second->pixels, third->pixels);
  std::string error;
  EXPECT_EQ(engine::DecodeImage("\x89PNG broken", "x.png", &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(BundleArchiveTest, ReadsFromSeveralThreadsGetTheirOwnEntries) {
  // Each entry has its own letter and length, so bytes from another entry cannot compare equal.
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 8; ++i)
    entries.emplace_back("Assets/E/" + std::to_string(i) + ".bytes", std::string(200000 + i, static_cast<char>('a' + i)));
  auto archive = BundleArchive::Open(PackBundleArchive(entries));
  ASSERT_TRUE(archive);
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        // The threads start on different entries and move on each round, so 20 rounds take each of
        // them through all eight at least twice.
        const auto& [name, bytes] = entries[static_cast<std::size_t>((t + round) % 8)];
        // Each thread counts in its own slot, which needs no lock; the slots are read after the
        // joins.
        if (archive->Read(name).value_or("") != bytes) ++wrong[static_cast<std::size_t>(t)];
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong, (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
