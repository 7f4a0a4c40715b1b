/*
 * Pins down the numbers and names of the audio ids, the resource path made from them, and the
 * reading of a clip's length from WAV bytes. The tests need no host or files: ids are converted to
 * names and back, and the WAV input is built in memory and then altered.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "AudioFixture.h"
#include "audio/AudioManager.h"
#include "audio/ClipLength.h"
#include "audio/eAudioId.h"

namespace {

// The number is kept as a plain integer, so the table states the expected value independently of
// the enum.
struct NamedId {
  std::int32_t value;
  const char* name;
};

// Checks a sample of ids in both directions, so a value inserted or moved in the enum shows up as
// a shifted number.
TEST(AudioIdTest, ValuesCarryTheirNumbersAndNames) {
  const NamedId cases[] = {
      {0, "audio_btn"},         {2, "jiasu"},          {8, "audio_Slide"},   {12, "slot_machine_Ding"},
      {13, "slotmachine_uniform_01"}, {16, "score_collect_0"}, {28, "audio_logic_link8"},
      {30, "audio_Cancel_connection"}, {37, "connect7"}, {41, "coin_collect"}, {46, "unlock_section"},
      {47, "bgm"},              {48, "alarm"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AudioIdName(static_cast<eAudioId>(c.value)), c.name) << c.value;
    eAudioId parsed{};
    ASSERT_TRUE(TryParseAudioId(c.name, &parsed)) << c.name;
    EXPECT_EQ(static_cast<std::int32_t>(parsed), c.value) << c.name;
  }
}

TEST(AudioIdTest, EveryValueHasADistinctNameThatParsesBack) {
  std::set<std::string> names;
  // Relies on the ids running without gaps from 0 to alarm. An id placed after alarm would not be
  // covered until this bound is moved.
  for (std::int32_t v = 0; v <= static_cast<std::int32_t>(eAudioId::alarm); ++v) {
    const std::string name = AudioIdName(static_cast<eAudioId>(v));
    // insert().second is false when the name was already in the set, which is how two ids sharing
    // a name are found.
    EXPECT_TRUE(names.insert(name).second) << name;
    eAudioId parsed{};
    ASSERT_TRUE(TryParseAudioId(name, &parsed)) << name;
    EXPECT_EQ(static_cast<std::int32_t>(parsed), v);
  }
  // Differs from "audio_btn" only in its capital, so parsing must respect case. A failed parse
  // must also cope with a null result pointer.
  EXPECT_FALSE(TryParseAudioId("Audio_btn", nullptr));
}

TEST(AudioIdTest, PathIsTheRootASlashAndTheName) {
  EXPECT_EQ(AudioManager::GetAudioPath(eAudioId::win), "audio/win");
  EXPECT_EQ(AudioManager::GetAudioPath(eAudioId::audio_Slide), "audio/audio_Slide");
}

TEST(ClipLengthTest, WavLengthComesFromTheDataChunk) {
  for (double seconds : {0.5, 1.25, 3.0}) {
    // The length is the data size divided by the byte rate, for example 4000 / 8000 = 0.5. The
    // chosen lengths are exact in binary, so they can be compared without a tolerance.
    auto length = WavLengthSeconds(audiotest::SilentWav(seconds));
    ASSERT_TRUE(length.has_value()) << seconds;
    EXPECT_DOUBLE_EQ(*length, seconds);
  }
}

TEST(ClipLengthTest, ChunksBeforeTheDataAreSkippedWithTheirPadding) {
  auto wav = audiotest::SilentWav(2.0);
  // An odd-sized "LIST" chunk (3 bytes and one pad byte) between "fmt " and "data".
  const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Offset 36 is where "data" begins: 12 bytes of RIFF header plus 24 of the "fmt " chunk. The
  // chunk's size says 3, so a reader that ignores the pad byte would look for the next tag one
  // byte too early and miss "data". The RIFF size is left as it was, so the result must not depend
  // on it.
  wav.insert(wav.begin() + 36, list.begin(), list.end());
  auto length = WavLengthSeconds(wav);
  ASSERT_TRUE(length.has_value());
  EXPECT_DOUBLE_EQ(*length, 2.0);
}

TEST(ClipLengthTest, NonWavBytesHaveNoLength) {
  auto wav = audiotest::SilentWav(1.0);
  std::vector<std::uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // 20 bytes end right after the size field of "fmt ", so the chunk is announced but its contents
  // are absent.
  std::vector<std::uint8_t> headerOnly(wav.begin(), wav.begin() + 20);
  EXPECT_FALSE(WavLengthSeconds(ogg).has_value());
  EXPECT_FALSE(WavLengthSeconds(headerOnly).has_value());
  EXPECT_FALSE(WavLengthSeconds({}).has_value());
}

}  // namespace
