/*
 * Exercises the audio manager through its static calls and checks the result in the null backend's
 * voices, the stored preferences and the scene nodes. The manager comes into being on first use
 * and starts the music then, so tests that need a setting in place from the start store it before
 * that call. Effects get child nodes of their own under the manager, which are counted to see
 * whether they are created and removed. Simulated time decides when clips end and sources go away.
 */
#include <gtest/gtest.h>

#include <string>

#include "AudioFixture.h"
#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "progress/PrefsManager.h"
#include "platform/scene/Node.h"
#include "ui/Message.h"
#include "ui/MsgType.h"

namespace {

using audiotest::AudioTest;

// The manager's live "AudioSource" children.
int SourceObjects(AudioManager* manager) {
  int count = 0;
  for (std::size_t i = 0; i < manager->node()->childCount(); ++i) {
    engine::Node* child = manager->node()->GetChild(i);
    // Destroyed children are skipped because they may still be in the child list when it is
    // counted.
    if (!child->IsDestroyed() && child->name() == "AudioSource") ++count;
  }
  return count;
}

// The manager is deliberately not created here, so each test decides what is set before the music
// starts. The clip lengths matter: the timing tests below count on 1 s for "win" and 0.5 s for
// "coin_collect".
class AudioManagerTest : public AudioTest {
protected:
  void SetUp() override {
    AudioTest::SetUp();
    AddClip("bgm", 10.0);
    AddClip("win", 1.0);
    AddClip("coin_collect", 0.5);
  }
  // Looks the voice up again by id, because a pointer into the local list would dangle after the
  // return. Null means that no music voice exists. Tests call this anew after each change instead
  // of keeping the pointer.
  const engine::NullAudioBackend::Voice* Music() {
    auto voices = Backend().VoicesOf("bgm");
    return voices.empty() ? nullptr : Backend().Find(voices.front().id);
  }
};

TEST_F(AudioManagerTest, MusicLoopsAtFullMusicVolumeOnceTheManagerExists) {
  EXPECT_TRUE(Backend().VoicesOf("bgm").empty());
  AudioManager* manager = AudioManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->loop);
  EXPECT_FLOAT_EQ(Music()->volume, AudioManager::MAX_MUSIC_VOL);
  // The music's source sits on the manager's first child, ahead of the nodes made for effects.
  EXPECT_EQ(manager->musicAS.get(), manager->node()->GetChild(0)->GetComponent<engine::AudioSource>());
}

// A muted effect must return null before any node is made, so the count stays at its earlier
// value, which already includes the music's node. Muting effects leaves the music alone, since the
// two settings are stored under separate keys.
TEST_F(AudioManagerTest, MutedEffectsGiveNoSourceAndMakeNoObjectWhileMusicPlays) {
  AudioManager::SetIsMuted(true);
  EXPECT_EQ(PrefsManager::inst().GetInt("sound_effect"), 1);
  AudioManager* manager = AudioManager::Instance();
  const int before = SourceObjects(manager);
  EXPECT_EQ(AudioManager::PlayOneShot(eAudioId::win), nullptr);
  EXPECT_EQ(AudioManager::PlayLoop(eAudioId::coin_collect), nullptr);
  EXPECT_EQ(SourceObjects(manager), before);
  EXPECT_TRUE(Backend().VoicesOf("win").empty());
  EXPECT_TRUE(Backend().VoicesOf("coin_collect").empty());
  ASSERT_NE(Music(), nullptr);

  AudioManager::SetIsMuted(false);
  EXPECT_NE(AudioManager::PlayOneShot(eAudioId::win), nullptr);
  EXPECT_EQ(Backend().VoicesOf("win").size(), 1u);
}

// No frame runs between the call and the check, so the setter itself has to update the playing
// voice besides storing the flag.
TEST_F(AudioManagerTest, MutingMusicChangesItsVolumeAtOnce) {
  AudioManager::Instance();
  ASSERT_NE(Music(), nullptr);
  AudioManager::SetIsMusicMuted(true);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f);
  EXPECT_EQ(PrefsManager::inst().GetInt("sound_music"), 1);
  AudioManager::SetIsMusicMuted(false);
  EXPECT_FLOAT_EQ(Music()->volume, AudioManager::MAX_MUSIC_VOL);
  EXPECT_EQ(PrefsManager::inst().GetInt("sound_music"), 0);
}

// Music is audible only if it is not muted and SetMusicVolume was last given true. The first half
// shows that true does not override the mute; the second shows that false silences unmuted music
// and true brings it back.
TEST_F(AudioManagerTest, MusicStartsSilentWhenMutedAndResultScreenKeepsItSilent) {
  // Stored before the manager exists, so the first volume has to come from the preference and not
  // from a later change.
  PrefsManager::inst().SetInt("sound_music", 1);
  AudioManager* manager = AudioManager::Instance();
  ASSERT_NE(Music(), nullptr);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f);
  manager->SetMusicVolume(false);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f);
  manager->SetMusicVolume(true);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f);

  AudioManager::SetIsMusicMuted(false);
  manager->SetMusicVolume(false);
  EXPECT_FLOAT_EQ(Music()->volume, 0.0f);
  manager->SetMusicVolume(true);
  EXPECT_FLOAT_EQ(Music()->volume, AudioManager::MAX_MUSIC_VOL);
}

// The music voice is paused and continued, not stopped and restarted: its position stands still
// during the 2 s of the ad and then moves on from there.
TEST_F(AudioManagerTest, AdWatchPausesMusicAndResumesItWhereItWas) {
  AudioManager::Instance();
  Run(1.0);
  ASSERT_NE(Music(), nullptr);
  const double atAd = Music()->position;
  EXPECT_GT(atAd, 0.5);

  Message::Send(MsgType::ADS_WATCH_CHANGE, true);
  EXPECT_TRUE(Music()->paused);
  Run(2.0);
  EXPECT_DOUBLE_EQ(Music()->position, atAd);

  Message::Send(MsgType::ADS_WATCH_CHANGE, false);
  EXPECT_FALSE(Music()->paused);
  Run(1.0);
  // The tolerance allows for time advancing in whole frames. The single voice checked next rules
  // out a second start of the music.
  EXPECT_NEAR(Music()->position, atAd + 1.0, 0.05);
  EXPECT_EQ(Backend().VoicesOf("bgm").size(), 1u);
}

TEST_F(AudioManagerTest, DestroyedManagerNoLongerListensForAds) {
  AudioManager* manager = AudioManager::Instance();
  EXPECT_TRUE(Message::HasListener(MsgType::ADS_WATCH_CHANGE));
  engine::Node::Destroy(manager->node());
  // Gives the destruction a frame to complete before the listener is looked for.
  Frames(1);
  EXPECT_FALSE(Message::HasListener(MsgType::ADS_WATCH_CHANGE));
}

// The fixture writes no "hint" clip, so loading fails. The play message appears for both calls
// while the load error appears once, which separates a remembered failure from a call that was
// never made.
TEST_F(AudioManagerTest, MissingClipIsLoggedOnceAndNeverLoadedAgain) {
  engine::LogCapture log;
  AudioManager::Instance();
  EXPECT_EQ(AudioManager::PlayOneShot(eAudioId::hint), nullptr);
  EXPECT_EQ(AudioManager::PlayOneShot(eAudioId::hint), nullptr);
  EXPECT_EQ(log.Count("load audioclip failured:audio/hint"), 1u);
  EXPECT_EQ(log.Count("play audio hint"), 2u);

  AddClip("hint", 1.0);  // arrives too late: the failure is remembered
  EXPECT_EQ(AudioManager::PlayOneShot(eAudioId::hint), nullptr);
  EXPECT_EQ(log.Count("load audioclip failured:"), 1u);
  EXPECT_TRUE(Backend().VoicesOf("hint").empty());
}

// The 1 s clip plus the 2 s tail puts the removal at 3 s, and the checks lie on both sides of it,
// at 2.9 s and 3.1 s. The Ref turns false when its source is destroyed, so it can still be tested
// afterwards.
TEST_F(AudioManagerTest, OneShotSourceIsRemovedTwoSecondsAfterItsClipEnds) {
  AudioManager* manager = AudioManager::Instance();
  engine::Ref<engine::AudioSource> source = AudioManager::PlayOneShot(eAudioId::win);
  ASSERT_TRUE(source);
  ASSERT_EQ(Backend().VoicesOf("win").size(), 1u);
  const auto voice = Backend().VoicesOf("win").front();
  EXPECT_FALSE(voice.loop);
  EXPECT_FLOAT_EQ(voice.volume, 0.8f);
  EXPECT_EQ(source->node()->parent(), manager->node());

  Run(2.9);  // clip (1 s) over, tail not yet
  EXPECT_TRUE(source);
  EXPECT_TRUE(Backend().VoicesOf("win").empty());
  Run(0.2);
  EXPECT_FALSE(source);
  EXPECT_EQ(SourceObjects(manager), 1);  // the music's
}

TEST_F(AudioManagerTest, LoopingEffectPlaysUntilStopped) {
  AudioManager* manager = AudioManager::Instance();
  engine::Ref<engine::AudioSource> loop = AudioManager::PlayLoop(eAudioId::coin_collect);
  ASSERT_TRUE(loop);
  // A one-shot of this 0.5 s clip would be gone after 2.5 s, so a source alive at 3 s proves that
  // loops are exempt from the timed removal.
  Run(3.0);  // six clip lengths and past any one-shot tail
  ASSERT_TRUE(loop);
  ASSERT_EQ(Backend().VoicesOf("coin_collect").size(), 1u);
  EXPECT_TRUE(Backend().VoicesOf("coin_collect").front().loop);

  AudioManager::Stop(loop);
  // Stop silences the voice at once by pausing it, while the node and the voice disappear a little
  // later. That is why the count is taken only after another 0.2 s.
  EXPECT_TRUE(Backend().VoicesOf("coin_collect").front().paused);
  Run(0.2);
  EXPECT_FALSE(loop);
  EXPECT_TRUE(Backend().VoicesOf("coin_collect").empty());
  EXPECT_EQ(SourceObjects(manager), 1);
  AudioManager::Stop(loop);  // gone: nothing happens
}

}  // namespace
