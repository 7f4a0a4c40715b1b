/*
 * Gives each test a private folder and a known starting state. The engine's paths, settings, host
 * and clock outlive a single case, so SetUp puts them in place and TearDown resets the first three
 * before the folder goes.
 */
#include "TestHost.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"

namespace testsupport {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  // The process id keeps programs running at once apart, the counter the objects within one; a
  // leftover folder of the same name is emptied first.
  path_ = base / ("lumora-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // A failed removal is reported through `ec`, as an exception leaving a destructor would end the
  // program.
  std::filesystem::remove_all(path_, ec);
}

void HostTest::SetUp() {
  data_ = std::make_unique<TempDir>();
  engine::Paths::Reset();
  engine::Paths::SetPersistentDataPath(data_->path() / "data");
  engine::Settings::Reset();
  engine::Settings::SetValues(nlohmann::json::object());
  engine::ResetHost();
  engine::Clock::SetUtcMilliseconds(kTestEpochMs);
  engine::Clock::SetLocalOffset(8 * 3600);
}

void HostTest::TearDown() {
  engine::ResetHost();
  engine::Settings::Reset();
  engine::Paths::Reset();
  data_.reset();
}

void HostTest::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine::FrameLoop::StepFrame(dt);
}

void HostTest::Run(double seconds, double dt) {
  // Rounds up to whole frames: 0.11 s at 1/60 is 6.6, so 7. The 1e-9 stops a quotient just above a
  // whole number from adding a frame.
  int n = static_cast<int>(std::ceil(seconds / dt - 1e-9));
  Frames(n, dt);
}

std::filesystem::path SourcePath(const std::string& relative) {
  const char* root = std::getenv("LUMORA_SOURCE_DIR");
  return std::filesystem::path(root && *root ? root : LUMORA_SOURCE_DIR_DEFAULT) / relative;
}

}  // namespace testsupport

std::filesystem::path testsupport::ContentPackagePath() { return LUMORA_CONTENT_PACKAGE_DIR; }
