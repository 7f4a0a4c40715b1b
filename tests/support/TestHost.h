#pragma once
// Test fixtures: every case starts from a reset host, a fresh data folder, no settings file
// and a fixed clock, and drives frames itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// A folder removed with everything in it when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// The starting UTC time of every HostTest: 2026-03-01 12:00:00 UTC, local offset +8 h.
inline constexpr std::int64_t kTestEpochMs = 1772366400000;

class HostTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Steps n frames of dt real seconds each.
  void Frames(int n, double dt = 1.0 / 60.0);
  // Steps frames of dt until `seconds` have passed.
  void Run(double seconds, double dt = 1.0 / 60.0);

  const std::filesystem::path& DataDir() const { return data_->path(); }

private:
  std::unique_ptr<TempDir> data_;
};

// Path of a file in the source tree (tests run with LUMORA_SOURCE_DIR set).
std::filesystem::path SourcePath(const std::string& relative);

// The package folder of the build's generated content (content/package: the built-in
// resources of assets/ together with the generated art, sounds and bundles). Tests of the
// whole game point engine::Paths::SetPackagePath here.
std::filesystem::path ContentPackagePath();

}  // namespace testsupport
