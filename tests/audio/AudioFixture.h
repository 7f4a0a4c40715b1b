#pragma once
// A host with a package folder of its own, where tests put the sound files they need as
// silent WAV clips of a chosen length, and the null audio backend that records what plays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/NullAudioBackend.h"
#include "TestHost.h"

namespace audiotest {

// A silent PCM WAV file (8 kHz, mono, 8 bit) of `seconds`.
std::vector<std::uint8_t> SilentWav(double seconds);

class AudioTest : public testsupport::HostTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes "audio/<name>.wav" into the package folder.
  void AddClip(const std::string& name, double seconds);
  engine::NullAudioBackend& Backend();

private:
  std::unique_ptr<testsupport::TempDir> package_;
};

}  // namespace audiotest
