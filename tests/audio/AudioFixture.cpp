/*
 * Builds silent WAV files in memory and gives each test a package folder to put them in. SetUp
 * starts the host and then points the engine's package path at a new temporary folder; AddClip
 * writes clips there, and Backend hands out the null backend that records what plays. Clips can
 * therefore be added only after SetUp has run.
 */
#include "AudioFixture.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/io/Paths.h"
#include "platform/sound/Audio.h"

namespace audiotest {
namespace {

// Writes the lowest byte first, as WAV requires. For example 8000 (0x1F40) in 4 bytes becomes 40
// 1F 00 00.
void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Copies exactly four characters without a terminator, so a shorter name needs its padding space,
// as in "fmt ".
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

// One sample is one byte, so the length in samples is also the data size: 0.5 s gives 4000 samples
// and a file of 4044 bytes. A fraction of a sample is cut off.
std::vector<std::uint8_t> SilentWav(double seconds) {
  constexpr std::uint32_t kRate = 8000;
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + samples);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and size: the 44 header bytes minus 8 give 36,
  // plus the samples.
  PutLE(out, 36 + samples, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);      // PCM
  PutLE(out, 1, 2);      // mono
  PutLE(out, kRate, 4);  // sample rate
  PutLE(out, kRate, 4);  // byte rate
  PutLE(out, 1, 2);      // block align
  PutLE(out, 8, 2);      // bits per sample
  PutTag(out, "data");
  PutLE(out, samples, 4);
  // 8-bit WAV samples are unsigned, so silence is the midpoint 128 and not 0.
  out.insert(out.end(), samples, std::uint8_t{128});
  return out;
}

void AudioTest::SetUp() {
  HostTest::SetUp();
  package_ = std::make_unique<testsupport::TempDir>();
  engine::Paths::SetPackagePath(package_->path());
}

// The reverse of SetUp: the host goes down while the folder object still exists, and the folder is
// released last.
void AudioTest::TearDown() {
  HostTest::TearDown();
  package_.reset();
}

// An existing clip of the same name is overwritten. The stream closes on return, so the file is
// complete for whatever loads it next.
void AudioTest::AddClip(const std::string& name, double seconds) {
  std::filesystem::create_directories(package_->path() / "audio");
  std::ofstream file(package_->path() / "audio" / (name + ".wav"), std::ios::binary);
  auto bytes = SilentWav(seconds);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

engine::NullAudioBackend& AudioTest::Backend() {
  engine::NullAudioBackend* backend = engine::Audio::NullBackend();
  if (!backend) throw std::logic_error("the audio host has no null backend");
  return *backend;
}

}  // namespace audiotest
