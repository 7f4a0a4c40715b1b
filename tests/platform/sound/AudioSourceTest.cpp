/*
 * Drives audio sources against a null backend that records each start and reports its live voices,
 * and checks both sides after a change: what the source says of itself and what its voices show.
 * Tests move time on with Steps, 0.125 s a frame, so 4 steps are exactly 0.5 s and positions can
 * be compared for equality. The voice list and the start record belong to the backend, not to a
 * source, so a test that loops over cases clears the record and destroys its node between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SoundTest.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/sound/AudioListener.h"

using engine::AudioListener;
using engine::AudioSource;
using engine::Node;

namespace soundtest {
namespace {

using AudioSourceTest = SoundTest;

// A pause keeps the voice in the backend, marked paused at 0.5 s, instead of stopping it, which is
// why the start record still holds one entry after going on. Two more frames then give 0.5 + 2 *
// 0.125 = 0.75.
TEST_F(AudioSourceTest, PauseHoldsThePositionAndBothUnPauseAndPlayGoOnFromThere) {
  struct Case {
    const char* name;
    std::function<void(AudioSource&)> resume;
  };
  const std::vector<Case> cases = {
      {"UnPause", [](AudioSource& s) { s.UnPause(); }},
      {"Play", [](AudioSource& s) { s.Play(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record adds up over the cases; cleared here, the single start expected below belongs to
    // this case alone.
    Null().ClearStarts();
    AudioSource* s = Source(Clip("bgm", 10), /*loop=*/true);
    s->Play();
    Steps(4);
    EXPECT_DOUBLE_EQ(s->time(), 0.5);
    EXPECT_TRUE(s->isPlaying());

    s->Pause();
    Steps(4);
    EXPECT_DOUBLE_EQ(s->time(), 0.5);
    EXPECT_FALSE(s->isPlaying());
    auto voices = Null().Voices();
    // An ASSERT, because voices[0] is read next and must exist.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_TRUE(voices[0].paused);
    EXPECT_DOUBLE_EQ(voices[0].position, 0.5);

    c.resume(*s);
    EXPECT_TRUE(s->isPlaying());
    Steps(2);
    EXPECT_DOUBLE_EQ(s->time(), 0.75);
    EXPECT_EQ(Null().Starts().size(), 1u);  // going on is not a new start
    // Without this the looping voice would still be live in the next case, which expects exactly
    // one.
    Node::Destroy(s->node());
    Steps(1);
  }
}

// Play on a source that is running, unlike Play on a paused one, is a new start: two starts are
// recorded but one voice is left. The 0.25 after two more frames counts from the restart; a clip
// that had gone on would stand at 0.75.
TEST_F(AudioSourceTest, PlayRestartsAPlayingClipAndStopEndsIt) {
  AudioSource* s = Source(Clip("bgm", 10), /*loop=*/true);
  s->Play();
  Steps(4);
  s->Play();
  EXPECT_DOUBLE_EQ(s->time(), 0);
  EXPECT_EQ(Null().Starts().size(), 2u);
  ASSERT_EQ(Null().Voices().size(), 1u);  // the first voice was stopped
  Steps(2);
  EXPECT_DOUBLE_EQ(s->time(), 0.25);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  // Stop gives up the position, where Pause would have kept 0.5 or 0.25 for later.
  EXPECT_DOUBLE_EQ(s->time(), 0);
  EXPECT_TRUE(Null().Voices().empty());
  s->UnPause();  // nothing was paused: nothing comes back
  Steps(1);
  EXPECT_TRUE(Null().Voices().empty());
}

TEST_F(AudioSourceTest, LoopsWrapAndOtherSoundsEndAtTheClipLength) {
  // Frames are 0.125 s: a 1 s clip is 8 frames; a 0.3 s clip wraps inside the third frame.
  struct Case {
    const char* name;
    double length;
    bool loop;
    bool oneShot;
    int frames;
    // False also means that the voice has left the backend, not just that the source reports
    // silence.
    bool playing;
    // Expected position of the voice. For loops it is the elapsed time less whole clip lengths: 11
    // frames are 1.375 s, less 1.0 gives 0.375; 6 frames are 0.75 s, less 2 * 0.3 gives 0.15; one
    // frame of 0.125 s over a 0.05 s clip wraps twice and leaves 0.025. Exactly at the end a loop
    // is at 0, not at its length.
    double position;
  };
  const std::vector<Case> cases = {
      {"loop before the end", 1.0, true, false, 7, true, 0.875},
      {"loop at the end", 1.0, true, false, 8, true, 0.0},
      {"loop past the end", 1.0, true, false, 11, true, 0.375},
      {"loop past the end inside a frame", 0.3, true, false, 3, true, 0.075},
      {"loop past the end twice", 0.3, true, false, 6, true, 0.15},
      {"loop shorter than a frame", 0.05, true, false, 1, true, 0.025},
      {"clip before the end", 1.0, false, false, 7, true, 0.875},
      {"clip at the end", 1.0, false, false, 8, false, 0.0},
      {"clip past the end inside a frame", 0.3, false, false, 3, false, 0.0},
      {"one-shot before the end", 1.0, false, true, 7, true, 0.875},
      {"one-shot at the end", 1.0, false, true, 8, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Null().ClearStarts();
    auto clip = Clip("chime", c.length);
    // For a one-shot the source gets no clip of its own, so the one voice counted below can only
    // be the one-shot's.
    AudioSource* s = Source(c.oneShot ? nullptr : clip, c.loop);
    if (c.oneShot)
      s->PlayOneShot(clip);
    else
      s->Play();
    Steps(c.frames);
    EXPECT_EQ(s->isPlaying(), c.playing);
    auto voices = Null().Voices();
    ASSERT_EQ(voices.size(), c.playing ? 1u : 0u);
    if (c.playing) {
      // A tolerance is needed here: 0.3 and 0.05 have no exact binary form, so a wrapped position
      // carries a rounding error.
      EXPECT_NEAR(voices[0].position, c.position, 1e-9);
    }
    // time() follows the source's own clip and ignores one-shots: it stays 0 even while the
    // one-shot's voice is at 0.875.
    EXPECT_NEAR(s->time(), c.oneShot ? 0.0 : c.position, 1e-9);
    EXPECT_EQ(Null().Starts().size(), 1u);  // wrapping is not a restart
    Node::Destroy(s->node());
    Steps(1);
  }
}

TEST_F(AudioSourceTest, PositionsFollowRealTimeWhateverTheTimeScale) {
  AudioSource* s = Source(Clip("bgm", 10), true);
  s->Play();
  engine::Time::SetTimeScale(0);
  Steps(4);
  EXPECT_DOUBLE_EQ(s->time(), 0.5);
}

// At the start the clip's voice gets 0.5 * 0.5 = 0.25 from source and listener, and the one-shot,
// with its own scale of 0.5, gets 0.125.
TEST_F(AudioSourceTest, VoiceVolumeIsSourceVolumeTimesScaleTimesListenerVolume) {
  AudioListener::SetVolume(0.5f);
  AudioSource* s = Source(Clip("bgm", 10), true);
  s->SetVolume(0.5f);
  s->Play();
  s->PlayOneShot(Clip("coin", 10), 0.5f);
  ASSERT_EQ(Null().Starts().size(), 2u);
  EXPECT_FLOAT_EQ(Null().Starts()[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(Null().Starts()[1].volume, 0.125f);

  // The steps build on each other, so their order matters: "unmute" expects 0.8 because the step
  // before the mute set it, and "listener 0.25" works on a source volume that was clamped from 2
  // to 1.
  struct Step {
    const char* name;
    std::function<void()> change;
    float bgm;
    // Half of bgm in each row, since the scale given to PlayOneShot stays with that voice through
    // later changes.
    float coin;
  };
  const std::vector<Step> steps = {
      {"listener to 1", [] { AudioListener::SetVolume(1); }, 0.5f, 0.25f},
      {"source to 0.8", [&] { s->SetVolume(0.8f); }, 0.8f, 0.4f},
      {"mute", [&] { s->SetMute(true); }, 0.0f, 0.0f},
      {"unmute", [&] { s->SetMute(false); }, 0.8f, 0.4f},
      {"source above 1", [&] { s->SetVolume(2); }, 1.0f, 0.5f},
      {"listener 0.25", [] { AudioListener::SetVolume(0.25f); }, 0.25f, 0.125f},
      {"listener below 0", [] { AudioListener::SetVolume(-1); }, 0.0f, 0.0f},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // No frame runs between the change and the checks: a new volume has to reach voices that are
    // already playing at once.
    step.change();
    auto bgm = Null().VoicesOf("bgm");
    auto coin = Null().VoicesOf("coin");
    ASSERT_EQ(bgm.size(), 1u);
    ASSERT_EQ(coin.size(), 1u);
    EXPECT_FLOAT_EQ(bgm[0].volume, step.bgm);
    EXPECT_FLOAT_EQ(coin[0].volume, step.coin);
  }
  // The getters return the clamped values, 1 for the 2 that was set and 0 for the -1.
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

// Mute only brings the voice's volume to 0. The voice exists, counts as playing and moves 2 *
// 0.125 = 0.25 s.
TEST_F(AudioSourceTest, MutedSoundsKeepRunning) {
  AudioSource* s = Source(Clip("bgm", 10), true);
  s->SetMute(true);
  s->Play();
  Steps(2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0.25);
  EXPECT_FLOAT_EQ(Null().Voices().at(0).volume, 0.0f);
}

// Two separate holds act on a voice, the listener's and its source's, and it runs only when
// neither is set. isPlaying looks at the source's own pause alone. In numbers, music runs 2
// frames, is held for 4 and runs 2 more, ending at 0.5; held stays at 0.25 through the listener's
// release until its own UnPause.
TEST_F(AudioSourceTest, ListenerPauseHoldsEverySoundAndLeavesEachSourcesOwnPause) {
  AudioSource* music = Source(Clip("bgm", 10), true);
  AudioSource* held = Source(Clip("fx", 10));
  AudioSource* late = Source(Clip("late", 10));
  music->Play();
  held->Play();
  Steps(2);
  held->Pause();

  AudioListener::SetPause(true);
  EXPECT_TRUE(AudioListener::pause());
  late->Play();  // starts held
  Steps(4);
  for (const auto& v : Null().Voices()) {
    SCOPED_TRACE(v.clip);
    EXPECT_TRUE(v.paused);
  }
  EXPECT_DOUBLE_EQ(music->time(), 0.25);
  EXPECT_DOUBLE_EQ(late->time(), 0.0);
  EXPECT_TRUE(music->isPlaying());  // held by the listener, not paused itself
  EXPECT_FALSE(held->isPlaying());

  AudioListener::SetPause(false);
  Steps(2);
  EXPECT_DOUBLE_EQ(music->time(), 0.5);
  EXPECT_DOUBLE_EQ(late->time(), 0.25);
  EXPECT_DOUBLE_EQ(held->time(), 0.25);  // still paused by its source
  EXPECT_TRUE(Null().VoicesOf("fx").at(0).paused);
  held->UnPause();
  Steps(2);
  EXPECT_DOUBLE_EQ(held->time(), 0.5);
}

TEST_F(AudioSourceTest, ASourceThatIsDisabledOrDestroyedStopsEverythingItPlays) {
  struct Case {
    const char* name;
    std::function<void(Node& parent, Node& node, AudioSource& source)> end;
    // True when the case has already deleted the parent, so that the cleanup must not touch that
    // pointer again.
    bool parentGone = false;
  };
  const std::vector<Case> cases = {
      {"source disabled", [](Node&, Node&, AudioSource& s) { s.SetEnabled(false); }},
      {"node deactivated", [](Node&, Node& n, AudioSource&) { n.SetActive(false); }},
      {"parent deactivated", [](Node& p, Node&, AudioSource&) { p.SetActive(false); }},
      {"source destroyed", [](Node&, Node&, AudioSource& s) { Node::Destroy(&s); }},
      {"node destroyed", [](Node&, Node& n, AudioSource&) { Node::Destroy(&n); }},
      {"parent destroyed at once", [](Node& p, Node&, AudioSource&) { Node::DestroyImmediate(&p); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* parent = Node::Create("parent");
    Node* node = Node::Create("speaker", parent);
    // Attached before it has a clip, so playOnAwake finds nothing to start and the Play below
    // makes the only clip voice.
    auto* s = node->AddComponent<AudioSource>();
    s->SetClip(Clip("bgm", 10));
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(Clip("coin", 10));
    Steps(1);
    ASSERT_EQ(Null().Voices().size(), 2u);
    c.end(*parent, *node, *s);
    // Checked before a frame has run: the voices must be gone by the time the call returns, also
    // for Destroy. The second check, a frame later, shows that nothing comes back.
    EXPECT_TRUE(Null().Voices().empty());
    Steps(1);
    EXPECT_TRUE(Null().Voices().empty());
    if (!c.parentGone) Node::Destroy(parent);
    Steps(1);
  }
}

// Both ways to play are turned down with the same message, hence the count of 2. The refused calls
// are not kept for later either: enabling the source starts nothing, and only a new Play does.
TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
  AudioSource* s = Source(Clip("bgm", 10));
  s->SetEnabled(false);
  engine::LogCapture log;
  s->Play();
  s->PlayOneShot(Clip("coin", 1));
  EXPECT_TRUE(Null().Starts().empty());
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2u);

  s->SetEnabled(true);  // playOnAwake is off: enabling plays nothing
  EXPECT_TRUE(Null().Starts().empty());
  s->Play();
  EXPECT_EQ(Null().Starts().size(), 1u);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
  struct Case {
    const char* name;
    bool playOnAwake;
    bool withClip;
    bool nodeActive;
    std::size_t startsOnAttach;
    // The total after activation, not an addition: the first row stays at 1, as activating a node
    // that is already active starts nothing, while the second goes from 0 to 1.
    std::size_t startsOnActivation;
  };
  const std::vector<Case> cases = {
      {"on an active node", true, true, true, 1, 1},
      {"on an inactive node, once it is activated", true, true, false, 0, 1},
      {"without playOnAwake", false, true, true, 0, 0},
      {"without a clip", true, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Null().ClearStarts();
    Node* node = Node::Create("speaker");
    node->SetActive(c.nodeActive);
    // Set up before it is attached, because attaching to an active node is what triggers
    // playOnAwake; a clip set afterwards would come too late. The Source helper attaches first and
    // so can't be used here.
    auto source = std::make_unique<AudioSource>();
    source->SetPlayOnAwake(c.playOnAwake);
    if (c.withClip) source->SetClip(Clip("bgm", 10));
    node->AddComponent(std::move(source));
    EXPECT_EQ(Null().Starts().size(), c.startsOnAttach);
    node->SetActive(true);
    EXPECT_EQ(Null().Starts().size(), c.startsOnActivation);
    Node::Destroy(node);
    Steps(1);
  }
}

TEST_F(AudioSourceTest, EnablingAgainWithPlayOnAwakePlaysFromTheStart) {
  AudioSource* s = Source(Clip("bgm", 10), true);
  // The source is already enabled, so this starts nothing now and only counts at the next
  // enabling. The two starts below are thus Play and SetEnabled(true).
  s->SetPlayOnAwake(true);
  s->Play();
  Steps(4);
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0);
  EXPECT_EQ(Null().Starts().size(), 2u);
  EXPECT_EQ(Null().Voices().size(), 1u);
}

// A tick of 0.25 s lasts 2 frames and the coin of 0.5 s lasts 4. The first tick covers frames 1
// and 2, the second, started a frame later, frames 2 and 3, and the coin frames 1 to 4, so the
// voice counts go down one sound at a time.
TEST_F(AudioSourceTest, SeveralOneShotsPlayAtOnceBesideTheClipAndEachEndsOnItsOwn) {
  AudioSource* s = Source(Clip("bgm", 10), true);
  auto shortClip = Clip("tick", 0.25);
  s->Play();
  s->PlayOneShot(shortClip);
  s->PlayOneShot(Clip("coin", 0.5), 0.5f);
  Steps(1);
  s->PlayOneShot(shortClip);  // the same clip again, over the first
  EXPECT_EQ(Playing("tick"), 2u);
  EXPECT_EQ(Playing("coin"), 1u);
  EXPECT_EQ(Null().Voices().size(), 4u);

  Steps(1);  // the first tick ends
  EXPECT_EQ(Playing("tick"), 1u);
  Steps(2);  // the coin ends with the second tick
  EXPECT_EQ(Playing("tick"), 0u);
  EXPECT_EQ(Playing("coin"), 0u);
  EXPECT_DOUBLE_EQ(s->time(), 0.5);  // the clip went on regardless

  s->PlayOneShot(shortClip);
  s->PlayOneShot(shortClip);
  s->Stop();  // stops the one-shots too
  EXPECT_TRUE(Null().Voices().empty());
}

TEST_F(AudioSourceTest, OneShotsAloneMakeASourcePlayAndPauseWithIt) {
  AudioSource* s = Source(nullptr);
  s->PlayOneShot(Clip("coin", 0.5));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_DOUBLE_EQ(s->time(), 0);  // no clip of its own plays
  Steps(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Four frames are more than the 0.25 s the coin has left, so a one-shot that ignored the pause
  // would have ended and at(0) would throw.
  Steps(4);
  EXPECT_DOUBLE_EQ(Null().VoicesOf("coin").at(0).position, 0.25);
  s->UnPause();
  Steps(2);
  // The coin has reached its 0.5 s, and with no voice left the source stops counting as playing
  // without a call to Stop.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Null().Voices().empty());
}

TEST_F(AudioSourceTest, PlayOneShotWithoutAClipWarnsAndPlaysNothing) {
  AudioSource* s = Source(nullptr);
  engine::LogCapture log;
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("PlayOneShot was called with a null AudioClip."));
  EXPECT_TRUE(Null().Starts().empty());
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace soundtest
