#pragma once
// Fixtures for the resource tests: a package folder of the test's own, small bundle sets
// written with BundleWriter, tiny pictures made with SDL2_image, and frame pumping that
// lets worker-pool reads finish between frames (bounded, never timed).

#include <filesystem>
#include <functional>
#include <string>

#include "TestHost.h"
#include "resources/BundleWriter.h"

namespace restest {

// A PNG (or JPEG) of the given size, filled with one colour plus a marker pixel.
std::string PngBytes(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);
std::string JpegBytes(int width, int height);

class ResourcesTest : public testsupport::HostTest {
protected:
  void SetUp() override;
  void TearDown() override;

public:

  // The package set and the downloaded set of this test.
  std::filesystem::path PackageBundles() const;
  std::filesystem::path DownloadedBundles() const;
  void WritePackage(const BundleWriter& writer);
  void WritePackage(const BundleWriter& writer, const std::set<std::string>& only);

  // Runs Assets::Initialize to its end; the error text, empty on success.
  std::string InitializeAssets();
  // Steps frames until `done` holds (waiting for the worker pool before each frame), at
  // most `maxFrames`; whether it held.
  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 600);
  // One frame after the worker pool has gone idle.
  void Pump(int frames = 1);

private:
  std::filesystem::path package_;
};

}  // namespace restest
