/*
 * Measures the generated sounds with a WAV reader of its own: format, length, loudness, edges,
 * loop point and pitch. kGameSounds is the reference list that SoundNames has to match, and it
 * drives the checks that run over all sounds. The length and loudness test reads files written by
 * WriteSounds, while those of edges, loops and pitch take the bytes straight from SynthesizeSound.
 * DecodeWav turns either into a Pcm, whose samples Rms and Crossings then work on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestHost.h"
#include "levelgen/Sounds.h"
#include "platform/io/Files.h"

namespace {

using namespace levelgen;

// Every sound the game asks for, by number.
const std::vector<std::string> kGameSounds = {
    "audio_btn", "unlock", "jiasu", "jiansu", "coin", "fail", "win", "levelup", "audio_Slide", "audio_pause_in",
    "audio_pause_out", "hint", "slot_machine_Ding", "slotmachine_uniform_01", "firework", "click_err",
    "score_collect_0", "score_collect_1", "score_collect_2", "score_collect_3", "score_collect_4",
    "audio_logic_link1", "audio_logic_link2", "audio_logic_link3", "audio_logic_link4", "audio_logic_link5",
    "audio_logic_link6", "audio_logic_link7", "audio_logic_link8", "audio_logic_cancel", "audio_Cancel_connection",
    "connect1", "connect2", "connect3", "connect4", "connect5", "connect6", "connect7", "audio_fill_link",
    "audio_fill_complete", "coin_drop", "coin_collect", "star", "mission_complete", "dailyreward_getcoin", "honor_up",
    "unlock_section", "bgm", "alarm"};

struct Pcm {
  int channels = 0, rate = 0, bits = 0;
  std::vector<std::int16_t> samples;
  // samples holds the values of all channels interleaved, so 88200 of them in 2 channels at 44100
  // last one second. channels and rate start at 0 and must have been filled in before this is
  // called.
  double Seconds() const { return double(samples.size()) / channels / rate; }
};

// Reads a little-endian number from its last byte down: 44 AC in hex becomes AC44, which is 44100.
// The cast to uint8_t keeps bytes from 0x80 up from being sign-extended. The caller must make sure
// that the bytes exist and that there are at most 4.
std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
  return v;
}

// A reader of RIFF/WAVE files that walks the chunks, independent of the writer.
std::optional<Pcm> DecodeWav(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  // The RIFF size leaves out the first 8 bytes, so a file of 144 bytes must say 136. Cut files and
  // extra bytes at the end both fail here.
  if (Le(b, 4, 4) + 8 != b.size()) return std::nullopt;
  Pcm pcm;
  bool haveFormat = false, haveData = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = Le(b, at + 4, 4);
    if (at + 8 + size > b.size()) return std::nullopt;
    if (id == "fmt ") {
      // A fmt chunk has at least 16 bytes, and format tag 1 stands for plain PCM.
      if (size < 16 || Le(b, at + 8, 2) != 1) return std::nullopt;
      pcm.channels = int(Le(b, at + 10, 2));
      pcm.rate = int(Le(b, at + 12, 4));
      pcm.bits = int(Le(b, at + 22, 2));
      // The byte rate has to agree with the other fields: 44100 x 1 channel x 16 bits / 8 = 88200.
      if (Le(b, at + 16, 4) != std::uint32_t(pcm.rate * pcm.channels * pcm.bits / 8)) return std::nullopt;
      haveFormat = true;
    } else if (id == "data") {
      // fmt must come before data, since it gives the width of the samples. An odd size would cut
      // the last 16-bit sample in half.
      if (!haveFormat || pcm.bits != 16 || size % 2 != 0) return std::nullopt;
      pcm.samples.resize(size / 2);
      for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = std::int16_t(Le(b, at + 8 + 2 * i, 2));
      haveData = true;
    }
    // Chunks are padded to an even length and the pad byte is not part of size: 5 bytes of content
    // move on by 8 + 5 + 1 = 14. Chunks with other ids are passed over in the same way.
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) return std::nullopt;
  return pcm;
}

// The range runs from from up to but not including to, and must not be empty because its length is
// the divisor. The sum is a double, since a few squares of loud samples would overflow an int.
double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

TEST(SoundsTest, TheListNamesEveryGameSoundInOrder) { EXPECT_EQ(SoundNames(), kGameSounds); }

TEST(SoundsTest, EveryGameSoundIsWrittenAsAnAudibleWavOfSaneLength) {
  testsupport::TempDir dir;
  WriteSounds(dir.path() / "audio");
  std::set<std::string> distinct;
  for (const std::string& name : kGameSounds) {
    SCOPED_TRACE(name);
    const auto bytes = engine::ReadFile(dir.path() / "audio" / (name + ".wav"));
    ASSERT_TRUE(bytes.has_value());
    const std::optional<Pcm> pcm = DecodeWav(*bytes);
    ASSERT_TRUE(pcm.has_value());
    EXPECT_GE(pcm->channels, 1);
    EXPECT_LE(pcm->channels, 2);
    EXPECT_EQ(pcm->rate, 44100);
    const double seconds = pcm->Seconds();
    if (name == "bgm") {
      EXPECT_GE(seconds, 8.0);
      EXPECT_LE(seconds, 40.0);
    } else {
      EXPECT_GE(seconds, 0.05);
      EXPECT_LE(seconds, 2.5);
    }
    int peak = 0;
    for (std::int16_t s : pcm->samples) peak = std::max(peak, std::abs(int(s)));
    // One loud sample would be enough for the peak, so the RMS also asks for sound over the whole
    // length. A peak at full scale, 32767, already counts as clipped.
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767) << "clipped";
    EXPECT_GT(Rms(pcm->samples, 0, pcm->samples.size()), 300.0);
    distinct.insert(*bytes);
  }
  EXPECT_EQ(distinct.size(), kGameSounds.size()) << "two sounds are the same file";
}

TEST(SoundsTest, EffectsStartAndEndWithoutAClick) {
  for (const std::string& name : kGameSounds) {
    // These two are played on a loop and must still be sounding at their ends, which
    // LoopedSoundsLoopWithoutASeam checks instead.
    if (name == "bgm" || name == "coin_collect") continue;
    SCOPED_TRACE(name);
    const std::optional<Pcm> pcm = DecodeWav(SynthesizeSound(name));
    ASSERT_TRUE(pcm.has_value());
    EXPECT_LT(std::abs(int(pcm->samples.front())), 200);
    EXPECT_LT(std::abs(int(pcm->samples.back())), 200);
  }
}

// The sounds the game plays on a loop: the music and the coins flying to the counter.
TEST(SoundsTest, LoopedSoundsLoopWithoutASeam) {
  for (const char* name : {"bgm", "coin_collect"}) {
    SCOPED_TRACE(name);
    const std::optional<Pcm> pcm = DecodeWav(SynthesizeSound(name));
    ASSERT_TRUE(pcm.has_value());
    const auto& s = pcm->samples;
    // Across the loop point the sound moves no more than it does between neighbouring
    // samples anywhere inside, and it is playing there rather than fading out.
    int largestStep = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
    // 11025 values are a quarter of a second in mono. The limit of half the sound keeps both
    // stretches inside a short one.
    const std::size_t stretch = std::min(s.size() / 2, std::size_t(44100 / 4));
    const double whole = Rms(s, 0, s.size());
    EXPECT_GT(Rms(s, 0, stretch), whole * 0.3);
    EXPECT_GT(Rms(s, s.size() - stretch, s.size()), whole * 0.3);
  }
}

// Crossings of zero per second over a stretch of the sound: twice its main pitch once the
// attack's overtones have died away.
double Crossings(const Pcm& pcm, double from, double to) {
  // from and to are seconds and become indices as for a single channel. A sound that ends before
  // to is measured as far as it goes, so from has to lie inside it.
  const std::size_t a = std::size_t(from * pcm.rate), b = std::min(pcm.samples.size(), std::size_t(to * pcm.rate));
  int count = 0;
  // Adds 1 when two neighbours differ in sign, with 0 counted as positive. A plain 440 Hz tone
  // gives about 880 crossings a second.
  for (std::size_t i = a + 1; i < b; ++i) count += (pcm.samples[i - 1] < 0) != (pcm.samples[i] < 0);
  return count / (double(b - a) / pcm.rate);
}

// The numbered series are played one after another as a chain grows, so each one is
// higher than the one before.
TEST(SoundsTest, NumberedSeriesClimbInPitch) {
  struct Series {
    const char* prefix;
    int first, last;
    double from, to;
  };
  for (const Series& series : {Series{"connect", 1, 7, 0.05, 0.3}, Series{"audio_logic_link", 1, 8, 0.1, 0.3},
                               Series{"score_collect_", 0, 4, 0.2, 0.5}}) {
    double previous = 0;
    for (int n = series.first; n <= series.last; ++n) {
      const std::string name = series.prefix + std::to_string(n);
      SCOPED_TRACE(name);
      const std::optional<Pcm> pcm = DecodeWav(SynthesizeSound(name));
      ASSERT_TRUE(pcm.has_value());
      // Two crossings make one period, so 880 a second mean a pitch of 440. The next sound must
      // then lie above 440 x 1.03 = 453.2. The first of a series is compared with 0, so only the
      // fixed limits bind it.
      const double pitch = Crossings(*pcm, series.from, series.to) / 2;
      EXPECT_GT(pitch, previous * 1.03);
      EXPECT_GT(pitch, 200.0);
      EXPECT_LT(pitch, 4000.0);
      previous = pitch;
    }
  }
}

TEST(SoundsTest, SynthesisIsDeterministic) {
  // Any random numbers used in a sound have to start from the same state on each call, or the
  // bytes of two calls would differ.
  for (const char* name : {"audio_btn", "firework", "bgm"}) EXPECT_EQ(SynthesizeSound(name), SynthesizeSound(name));
}

TEST(SoundsTest, AnUnknownNameIsRefused) {
  // Differs from the known audio_btn only in the capital B, so names have to match in case as
  // well.
  EXPECT_THROW(SynthesizeSound("audio_Btn"), std::invalid_argument);
  EXPECT_THROW(SynthesizeSound(""), std::invalid_argument);
}

}  // namespace
