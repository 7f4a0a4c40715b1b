/*
 * Checks what lies between sources and the backend: when a new voice begins to move, what becomes
 * of running sounds when the backend is replaced, and what a host reset puts back. Null() throws
 * while another backend is current, so tests that install SilentBackend ask Audio::NullBackend()
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SoundTest.h"
#include "platform/core/Host.h"
#include "platform/sound/AudioListener.h"

using engine::Audio;
using engine::AudioListener;
using engine::AudioSource;
using engine::Node;

namespace soundtest {
namespace {

using AudioTest = SoundTest;

// Plays its source's clip from its first Update.
class PlaysInUpdate : public engine::Component {
protected:
  void Update() override {
    // Limits Play to one call: repeated in each frame, it would restart the clip and hold time()
    // at 0. The source must sit on the same node, as the result of GetComponent is used unchecked.
    if (done_) return;
    done_ = true;
    GetComponent<AudioSource>()->Play();
  }

private:
  bool done_ = false;
};

// Play is called from inside a frame here, and the rest of that frame does not count for the
// voice: it is still at 0 afterwards and at 0.125 one frame later.
TEST_F(AudioTest, AVoiceStartsRunningInTheFrameAfterItWasStarted) {
  AudioSource* s = Source(Clip("bgm", 10), true);
  s->node()->AddComponent<PlaysInUpdate>();
  Steps(1);
  ASSERT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0);
  Steps(1);
  EXPECT_DOUBLE_EQ(s->time(), kFrame);
}

TEST_F(AudioTest, ReplacingTheBackendEndsItsVoicesAndOldIdsNeverReachNewOnes) {
  AudioSource* before = Source(Clip("old", 10), true);
  before->Play();
  ASSERT_EQ(Null().Voices().size(), 1u);

  Audio::SetBackend(std::make_unique<engine::NullAudioBackend>());
  EXPECT_FALSE(before->isPlaying());
  EXPECT_DOUBLE_EQ(before->time(), 0);

  AudioSource* after = Source(Clip("new", 10), true);
  after->Play();  // the new backend's first voice, with the same backend id as the old one
  // These three calls come from a source whose voice went with the old backend. Had they reached
  // the new voice through the equal id, it would be at volume 0.1, paused or gone.
  before->SetVolume(0.1f);
  before->Pause();
  before->Stop();
  auto voices = Null().Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, "new");
  EXPECT_FLOAT_EQ(voices[0].volume, 1.0f);
  EXPECT_FALSE(voices[0].paused);
  Steps(2);
  EXPECT_DOUBLE_EQ(after->time(), 0.25);

  Audio::SetBackend(nullptr);  // back to a null backend
  EXPECT_NE(Audio::NullBackend(), nullptr);
  EXPECT_TRUE(Null().Voices().empty());
}

// A backend that plays nothing and keeps nothing: every voice ends at once.
class SilentBackend : public engine::AudioBackend {
public:
  engine::VoiceId Start(const std::shared_ptr<engine::AudioClip>&, float, bool) override { return 0; }
  void Stop(engine::VoiceId) override {}
  void Pause(engine::VoiceId) override {}
  void Resume(engine::VoiceId) override {}
  void SetVolume(engine::VoiceId, float) override {}
  double Position(engine::VoiceId) const override { return 0; }
  bool IsPlaying(engine::VoiceId) const override { return false; }
  void Update(double) override {}
};

// The backend reports each id as not playing, so the source is silent right after Play. Pause and
// a frame must cope with that as well.
TEST_F(AudioTest, ABackendThatCannotPlayAClipLeavesTheSourceSilent) {
  Audio::SetBackend(std::make_unique<SilentBackend>());
  EXPECT_EQ(Audio::NullBackend(), nullptr);
  AudioSource* s = Source(Clip("bgm", 10), true);
  s->Play();
  s->PlayOneShot(Clip("coin", 1));
  EXPECT_FALSE(s->isPlaying());
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  Steps(1);
}

TEST_F(AudioTest, AHostResetBringsBackAFreshNullBackendAndTheDefaults) {
  AudioSource* s = Source(Clip("bgm", 10), true);
  s->Play();
  Steps(1);
  Audio::SetBackend(std::make_unique<SilentBackend>());
  AudioListener::SetVolume(0.3f);
  AudioListener::SetPause(true);
  // This provider gives a clip for any path, so the null from LoadClip below proves that the reset
  // removed it.
  Audio::SetClipProvider([](const std::string&) { return std::make_shared<engine::AudioClip>(); });

  engine::ResetHost();
  ASSERT_NE(Audio::NullBackend(), nullptr);
  EXPECT_TRUE(Null().Voices().empty());
  EXPECT_TRUE(Null().Starts().empty());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(Audio::LoadClip("bgm"), nullptr);

  // The frame work is hooked again: positions run after the reset.
  AudioSource* again = Source(Clip("bgm", 10), true);
  again->Play();
  Steps(2);
  EXPECT_DOUBLE_EQ(again->time(), 0.25);
}

}  // namespace
}  // namespace soundtest
