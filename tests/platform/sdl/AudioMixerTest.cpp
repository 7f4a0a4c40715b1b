// The SDL2_mixer backend on SDL's dummy audio driver: voices start, pause and resume where
// they were, loop, stop and end; clips decode once; a clip that cannot be read is refused;
// with no audio device the null backend takes over.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/sdl/AudioMixer.h"
#include "platform/sound/Audio.h"
#include "platform/sound/NullAudioBackend.h"

namespace {

using engine::AudioClip;
using engine::SdlAudioBackend;
using engine::VoiceId;

// A mono 16-bit WAV file of a quiet tone.
std::vector<std::uint8_t> ToneWav(double seconds, int rate = 22050) {
  // The cast drops a partial sample: 0.05 s at 22050 Hz is 1102.5, so 1102 samples are written.
  // Both size fields and the loop use this one count, which keeps the header in step with the
  // data.
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> out;
  // RIFF numbers are little-endian. Shifting out the low byte first gives that order whatever the
  // byte order of the machine running the test.
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // This size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
  // chunk's header, which make 36, and then two bytes per sample.
  put32(36 + samples * 2);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of two-byte samples, so 22050 Hz gives 44100. The next two
  // fields are the bytes per sample frame and the bits per sample.
  put32(static_cast<std::uint32_t>(rate * 2));
  put16(2);
  put16(16);
  tag("data");
  put32(samples * 2);
  // The peak of 1000 is far below the 16-bit limit of 32767. Going through int16_t first keeps the
  // bit pattern of the negative half of the wave.
  for (std::uint32_t i = 0; i < samples; ++i)
    put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.05))));
  return out;
}

// An MP3 stream of silent MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, 1152 samples each).
std::vector<std::uint8_t> SilentMp3(int frames) {
  std::vector<std::uint8_t> out;
  for (int f = 0; f < frames; ++f) {
    // Four header bytes and 413 zeros make 417, which is 144 * 128000 / 44100 rounded down. With
    // another length the next header would not be where the decoder looks for it.
    out.insert(out.end(), {0xFF, 0xFB, 0x90, 0x64});
    out.insert(out.end(), 413, 0);  // empty side information and main data
  }
  return out;
}

// The sound is held in memory and no file is written. The path ends in .wav whatever the bytes
// are, so a test with another format sets its own path, as Mp3ClipsPlay does.
std::shared_ptr<AudioClip> ClipOf(const std::string& name, std::vector<std::uint8_t> bytes) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->path = "audio/" + name + ".wav";
  clip->bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return clip;
}

class AudioMixerTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // Set before Open, because SDL picks its driver when audio is initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    backend = SdlAudioBackend::Open(&error);
    ASSERT_NE(backend, nullptr) << error;
  }
  void TearDown() override {
    // Only one mixer backend can be open at a time, so this one must go before the next test's
    // SetUp. After a test that moved it away, the reset does nothing.
    backend.reset();
    HostTest::TearDown();
  }
  std::unique_ptr<SdlAudioBackend> backend;
};

// The position follows the seconds given to Update, not the device's clock, which is why it can be
// checked to 1e-9: 0.25, then nothing for the 0.5 spent paused, then 0.25 more makes 0.5.
TEST_F(AudioMixerTest, PauseAndResumeKeepThePosition) {
  auto clip = ClipOf("tone", ToneWav(2.0));
  VoiceId v = backend->Start(clip, 1.0f, false);
  ASSERT_NE(v, 0u);
  int channel = backend->ChannelOf(v);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(backend->IsPlaying(v));
  EXPECT_NEAR(clip->length, 2.0, 0.01) << "the clip's length comes from the decoded sound";
  backend->Update(0.25);
  EXPECT_NEAR(backend->Position(v), 0.25, 1e-9);
  backend->Pause(v);
  EXPECT_TRUE(Mix_Paused(channel));
  backend->Update(0.5);
  EXPECT_TRUE(backend->IsPlaying(v)) << "a paused voice is still there";
  EXPECT_NEAR(backend->Position(v), 0.25, 1e-9);
  backend->Resume(v);
  EXPECT_FALSE(Mix_Paused(channel));
  backend->Update(0.25);
  EXPECT_NEAR(backend->Position(v), 0.5, 1e-9);
}

TEST_F(AudioMixerTest, Mp3ClipsPlay) {
  auto clip = ClipOf("music", SilentMp3(40));
  clip->path = "audio/music.mp3";
  VoiceId v = backend->Start(clip, 1.0f, true);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(backend->IsPlaying(v));
  // 40 frames of 1152 samples last about 1.045 s. The tolerance is a little more than one frame
  // (0.026 s), so a decoder may gain or lose one at the ends.
  EXPECT_NEAR(clip->length, 40 * 1152 / 44100.0, 0.03);
}

TEST_F(AudioMixerTest, StoppedVoicesAreGoneAndTheirIdsStayDead) {
  auto clip = ClipOf("tone", ToneWav(2.0));
  VoiceId v = backend->Start(clip, 1.0f, true);
  // Asked for before the stop, so the later checks can look at the SDL_mixer channel itself
  // without going through the dead id.
  int channel = backend->ChannelOf(v);
  backend->Stop(v);
  EXPECT_FALSE(backend->IsPlaying(v));
  EXPECT_EQ(backend->Position(v), 0.0);
  EXPECT_FALSE(Mix_Playing(channel));
  backend->Stop(v);  // ids it no longer knows are ignored
  backend->Resume(v);
  EXPECT_FALSE(Mix_Playing(channel)) << "resuming a stopped voice plays nothing";
  VoiceId next = backend->Start(clip, 1.0f, true);
  EXPECT_NE(next, v);
  EXPECT_EQ(backend->ChannelOf(next), channel) << "the freed channel is taken again";
  EXPECT_FALSE(backend->IsPlaying(v)) << "the old id does not reach the new voice";
}

TEST_F(AudioMixerTest, LoopsWrapAndOneShotsEndOnTheirOwn) {
  VoiceId loop = backend->Start(ClipOf("loop", ToneWav(0.5)), 1.0f, true);
  // Its end is awaited in real time, for at most 200 waits of 10 ms, while the loop's position
  // moves by the Update argument alone.
  VoiceId once = backend->Start(ClipOf("blip", ToneWav(0.05)), 1.0f, false);
  ASSERT_NE(loop, 0u);
  ASSERT_NE(once, 0u);
  backend->Update(0.6);
  // 0.6 s into a 0.5 s loop is 0.1 s into its second pass.
  EXPECT_NEAR(backend->Position(loop), 0.1, 1e-6);
  // The dummy device mixes in real time: the short clip runs out in well under a second.
  for (int i = 0; i < 200 && backend->IsPlaying(once); ++i) SDL_Delay(10);
  EXPECT_FALSE(backend->IsPlaying(once));
  EXPECT_EQ(backend->Position(once), 0.0);
  EXPECT_TRUE(backend->IsPlaying(loop));
}

TEST_F(AudioMixerTest, VolumesReachTheChannel) {
  VoiceId v = backend->Start(ClipOf("tone", ToneWav(1.0)), 0.5f, true);
  int channel = backend->ChannelOf(v);
  // A volume of -1 only asks for the current one. 0.5 of the maximum 128 is 64.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
  // Values outside 0 to 1 are clamped. The negative case comes after the loudest one on purpose:
  // Mix_Volume takes a negative number as a question, so an unclamped -1 would leave the channel
  // at full volume.
  for (auto [given, expected] : {std::pair{0.25f, MIX_MAX_VOLUME / 4}, std::pair{2.0f, MIX_MAX_VOLUME},
                                 std::pair{-1.0f, 0}}) {
    backend->SetVolume(v, given);
    EXPECT_EQ(Mix_Volume(channel, -1), expected) << given;
  }
}

TEST_F(AudioMixerTest, ManyVoicesPlayAtOnce) {
  auto clip = ClipOf("tone", ToneWav(1.0));
  std::vector<VoiceId> voices;
  // Forty voices are more than the 8 channels SDL_mixer starts with, so the backend has to provide
  // more.
  for (int i = 0; i < 40; ++i) voices.push_back(backend->Start(clip, 0.1f, true));
  std::vector<int> channels;
  for (VoiceId v : voices) {
    ASSERT_TRUE(backend->IsPlaying(v));
    channels.push_back(backend->ChannelOf(v));
  }
  // Sorting puts equal channel numbers side by side, where adjacent_find would see them.
  std::sort(channels.begin(), channels.end());
  EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end()) << "one channel per voice";
}

TEST_F(AudioMixerTest, ClipsWithoutBytesLoadFromThePackageFolderOnce) {
  engine::Paths::SetPackagePath(DataDir() / "package");
  auto bytes = ToneWav(0.5);
  std::filesystem::create_directories(DataDir() / "package/audio");
  auto written =
      engine::WriteFileAtomically(DataDir() / "package/audio/click.wav", std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(written) << written.error;
  auto clip = std::make_shared<AudioClip>();
  clip->name = "click";
  // The path is relative to the package folder set above, and with bytes left unset the file is
  // the only source of the sound.
  clip->path = "audio/click.wav";
  VoiceId first = backend->Start(clip, 1.0f, false);
  ASSERT_NE(first, 0u);
  // The raw address is kept only for comparison: a second decode would put another object in
  // backendData.
  void* decoded = clip->backendData.get();
  ASSERT_NE(decoded, nullptr);
  VoiceId second = backend->Start(clip, 1.0f, false);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(clip->backendData.get(), decoded) << "decoded once";
  // Two channels play the same chunk at once, so it must stay alive until both are done with it.
  EXPECT_EQ(Mix_GetChunk(backend->ChannelOf(first)), Mix_GetChunk(backend->ChannelOf(second)));
}

TEST_F(AudioMixerTest, ClipsThatCannotBeReadAreRefused) {
  engine::Paths::SetPackagePath(DataDir() / "package");
  auto missing = std::make_shared<AudioClip>();
  missing->name = "gone";
  missing->path = "audio/gone.wav";
  auto garbage = ClipOf("garbage", {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
  // One clip has neither bytes nor a file, the other has bytes that are no sound. Both give voice
  // id 0 on every start, but the error is logged only on the first, so a clip started again and
  // again does not fill the log.
  for (const auto& clip : {missing, garbage}) {
    engine::LogCapture log;
    EXPECT_EQ(backend->Start(clip, 1.0f, false), 0u) << clip->name;
    EXPECT_TRUE(log.Contains("audio clip cannot be played")) << clip->name;
    log.Clear();
    EXPECT_EQ(backend->Start(clip, 1.0f, false), 0u) << clip->name;
    EXPECT_FALSE(log.Contains("audio clip cannot be played")) << "reported once: " << clip->name;
  }
  EXPECT_EQ(backend->Start(nullptr, 1.0f, false), 0u);
}

TEST_F(AudioMixerTest, TheAudioHostDrivesItsChannels) {
  // The next line hands the backend to Audio. This pointer stays usable until SetBackend(nullptr)
  // below, and the fixture's own pointer is empty from then on.
  SdlAudioBackend* mixer = backend.get();
  engine::Audio::SetBackend(std::move(backend));
  engine::Audio::SetListenerVolume(0.5f);
  VoiceId v = engine::Audio::StartVoice(ClipOf("music", ToneWav(1.0)), 0.5f, true);
  ASSERT_NE(v, 0u);
  ASSERT_EQ(engine::Audio::NullBackend(), nullptr);
  Frames(3, 0.1);
  EXPECT_NEAR(engine::Audio::VoicePosition(v), 0.3, 1e-6) << "advanced by the frames' real time";
  EXPECT_TRUE(engine::Audio::IsVoicePlaying(v));
  // One channel plays, at the voice's volume times the listener's.
  int channel = -1;
  // Asking to allocate -1 channels returns their number and changes nothing. The channel is
  // searched for in SDL_mixer because the voice was started through Audio.
  for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
    if (Mix_Playing(c)) channel = c;
  ASSERT_GE(channel, 0);
  // 0.5 for the voice times 0.5 for the listener is 0.25, or 32 of 128.
  EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
  engine::Audio::SetListenerPaused(true);
  EXPECT_TRUE(Mix_Paused(channel));
  Frames(2, 0.1);
  EXPECT_NEAR(engine::Audio::VoicePosition(v), 0.3, 1e-6);
  engine::Audio::SetListenerPaused(false);
  EXPECT_FALSE(Mix_Paused(channel));
  engine::Audio::StopVoice(v);
  EXPECT_FALSE(Mix_Playing(channel));
  EXPECT_FALSE(mixer->IsPlaying(v));
  engine::Audio::SetBackend(nullptr);  // closes the device
  std::string error;
  // Opening succeeds only if the first mixer is really closed, as OneMixerBackendAtATime shows.
  EXPECT_NE(SdlAudioBackend::Open(&error), nullptr) << error;
}

TEST_F(AudioMixerTest, OneMixerBackendAtATime) {
  std::string error;
  // SetUp already holds the open mixer, so this second one is refused with a reason until the
  // first is released.
  EXPECT_EQ(SdlAudioBackend::Open(&error), nullptr);
  EXPECT_FALSE(error.empty());
  backend.reset();
  EXPECT_NE(SdlAudioBackend::Open(&error), nullptr) << error;
}

using AudioFallbackTest = testsupport::HostTest;

// Built on the plain host fixture, since AudioMixerTest would already have a mixer open.
TEST_F(AudioFallbackTest, WithoutADeviceTheNullBackendPlays) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::LogCapture log;
  auto first = engine::MakeAudioBackend();
  auto second = engine::MakeAudioBackend();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(first.get()), nullptr);
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(second.get()), nullptr);
  // Both calls fell back, but the missing device is reported once.
  EXPECT_EQ(log.Count("no audio device"), 1u);
  // With a working driver named again the mixer is chosen, so an earlier fallback does not stick.
  auto real = engine::MakeAudioBackend();
  EXPECT_NE(dynamic_cast<SdlAudioBackend*>(real.get()), nullptr);
}

}  // namespace
