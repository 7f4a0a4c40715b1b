/*
 * Plays animator states on a small node tree and checks the pose, the normalized time and the end
 * notices after an exact number of frames. Play samples the new state at once; after that each
 * frame advances the time by the step, the animator's speed and the state's speed, and writes the
 * tracks to the nodes found by path. Transitions are driven by bool parameters, and custom
 * properties go through setters in a shared registry. Frames last 1/16 s, so a clip of 0.25 s
 * takes four and positions can be worked out by counting.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "platform/anim/AnimatedProperties.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Timer.h"
#include "platform/scene/Node.h"

using engine::AnimatedProperties;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorUpdateMode;
using engine::LogCapture;
using engine::Node;
using engine::Time;
using engine::Vector2;

namespace {

// Frames of 1/16 s: every time below is exact in binary.
constexpr double kDt = 1.0 / 16;

// A view: "OnEnter" grows the panel and slides its icon in over 0.25 s, "OnExit" hides the
// panel at 0.5 s, "Spin" turns the view's own node, looping once a second.
const char* kView = R"({
  "clips": [
    {"name": "OnEnter", "length": 0.25, "tracks": [
      {"path": "Panel", "property": "scale", "keys": [[0, [0.8, 0.8]], [0.25, [1, 1]]]},
      {"path": "Panel/Icon", "property": "position", "keys": [[0, [0, -100]], [0.25, [0, 0]]]}]},
    {"name": "OnExit", "length": 0.5, "tracks": [
      {"path": "Panel", "property": "active", "keys": [[0, 1], [0.5, 1], [0.5, 0]]}]},
    {"name": "Spin", "length": 1, "loop": true, "tracks": [
      {"property": "rotation", "keys": [[0, 0], [1, 100]]}]}
  ],
  "layers": [{"name": "Base Layer", "default": "Spin",
              "states": [{"name": "OnEnter"}, {"name": "OnExit"}, {"name": "Spin"}]}]
})";

// A button with the two looping states switched by "isPlay".
const char* kButton = R"({
  "clips": [
    {"name": "idle", "length": 1, "loop": true, "tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]},
    {"name": "play", "length": 0.5, "loop": true, "tracks": [
      {"property": "scale", "keys": [[0, [1, 1]], [0.25, [1.2, 1.2]], [0.5, [1, 1]]]}]}
  ],
  "parameters": {"isPlay": false},
  "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "clip": "idle"}, {"name": "Play", "clip": "play"}]}],
  "transitions": [
    {"from": "Idle", "to": "Play", "parameter": "isPlay", "value": true},
    {"from": "Play", "to": "Idle", "parameter": "isPlay", "value": false}
  ]
})";

// Builds the tree View, Panel, Icon. The names matter: the tracks in kView look for "Panel" and
// "Panel/Icon" below the node that carries the animator.
class AnimatorTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    view = Node::Create("View");
    panel = Node::Create("Panel", view);
    icon = Node::Create("Icon", panel);
  }

  // Custom properties named in the settings must be registered before this call, as parsing
  // rejects unknown ones. Setting the controller puts each layer into its default state, so an
  // animator made here already has a current state before any Play.
  static Animator* Make(Node* node, const char* settings) {
    auto* a = node->AddComponent<Animator>();
    a->SetController(AnimatorController::FromJson(nlohmann::json::parse(settings)));
    return a;
  }
  // Counts onStateEnd calls by state name.
  void CountEnds(Animator* a) {
    // The key joins state and layer, as in "OnEnter@0". The lambda holds the fixture, not the
    // animator.
    a->onStateEnd.Add([this](int layer, const std::string& state) { ends[state + "@" + std::to_string(layer)]++; });
  }
  // Not limited to 1 for a looping state: 1.25 means one full round and a quarter. A state that
  // does not loop stops at 1.
  float Normalized(Animator* a) { return a->GetCurrentAnimatorStateInfo(0).normalizedTime; }

  Node* view = nullptr;
  Node* panel = nullptr;
  Node* icon = nullptr;
  // Reading with [] inserts a zero entry, so checks for an empty map must come before such reads;
  // where absence is the point the tests use count.
  std::map<std::string, int> ends;
};

void ExpectVector(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5);
  EXPECT_NEAR(actual.y, expected.y, 1e-5);
}

TEST_F(AnimatorTest, PlaySamplesAtOnceAtTheGivenPoint) {
  Animator* a = Make(view, kView);
  EXPECT_TRUE(a->Play("OnEnter"));  // no frame has run
  ExpectVector(panel->rect().localScale(), {0.8f, 0.8f});
  ExpectVector(icon->rect().anchoredPosition(), {0, -100});
  // Halfway through 0.25 s: the scale is midway between 0.8 and 1, and the icon has 50 of its 100
  // units left.
  EXPECT_TRUE(a->Play("OnEnter", 0, 0.5f));
  ExpectVector(panel->rect().localScale(), {0.9f, 0.9f});
  ExpectVector(icon->rect().anchoredPosition(), {0, -50});
  auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("OnEnter"));
  EXPECT_FALSE(info.IsName("OnExit"));
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.length, 0.25f);
  EXPECT_FALSE(info.loop);
  // Update(0) shows the pose again after something else moved the panel.
  panel->rect().SetLocalScale({5, 5});
  a->Update(0);
  ExpectVector(panel->rect().localScale(), {0.9f, 0.9f});
}

TEST_F(AnimatorTest, InterpolatesLinearlyWhileFramesRun) {
  Animator* a = Make(view, kView);
  a->Play("OnEnter");
  // One frame is a quarter of the clip: 0.8 + 0.2 / 4 = 0.85, and the icon has moved from -100 to
  // -75.
  Frames(1, kDt);
  ExpectVector(panel->rect().localScale(), {0.85f, 0.85f});
  ExpectVector(icon->rect().anchoredPosition(), {0, -75});
  Frames(1, kDt);
  ExpectVector(panel->rect().localScale(), {0.9f, 0.9f});
  EXPECT_FLOAT_EQ(Normalized(a), 0.5f);
}

TEST_F(AnimatorTest, ANonLoopingStateHoldsItsEndAndNotifiesOncePerPlay) {
  Animator* a = Make(view, kView);
  CountEnds(a);
  a->Play("OnEnter");
  // 3/16 = 0.1875 s, one frame short of the end.
  Frames(3, kDt);
  EXPECT_TRUE(ends.empty());
  Frames(1, kDt);  // 0.25 s: the end
  EXPECT_EQ(ends["OnEnter@0"], 1);
  ExpectVector(panel->rect().localScale(), {1, 1});
  // The state stays current and keeps its last pose, so the end has to be remembered or each of
  // these frames would report it again.
  Frames(10, kDt);
  EXPECT_EQ(ends["OnEnter@0"], 1);
  ExpectVector(panel->rect().localScale(), {1, 1});
  EXPECT_FLOAT_EQ(Normalized(a), 1);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("OnEnter"));
  // A new play ends again, once.
  a->Play("OnEnter");
  ExpectVector(panel->rect().localScale(), {0.8f, 0.8f});
  Frames(10, kDt);
  EXPECT_EQ(ends["OnEnter@0"], 2);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AnimatorTest, ALoopingStateWrapsAndNeverEnds) {
  Animator* a = Make(view, kView);  // starts in its default state, Spin
  CountEnds(a);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Spin"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).loop);
  // A quarter of a second of a turn of 100 in one second is 25.
  Frames(4, kDt);
  EXPECT_NEAR(view->rect().localRotation(), 25, 1e-4);
  // 1.25 s wraps to 0.25 s and so gives the same rotation; only the normalized time shows that a
  // round has passed.
  Frames(16, kDt);  // 1.25 s
  EXPECT_NEAR(view->rect().localRotation(), 25, 1e-4);
  EXPECT_FLOAT_EQ(Normalized(a), 1.25f);
  EXPECT_TRUE(ends.empty());
}

TEST_F(AnimatorTest, StartingAtANormalizedTimeLeavesTheRestOfTheClip) {
  Animator* a = Make(view, kView);
  CountEnds(a);
  // 0.75 of 0.5 s starts the state at 0.375 s. One frame later it is at 0.4375 s, which is 0.875
  // of the clip.
  a->Play("OnExit", 0, 0.75f);
  EXPECT_TRUE(panel->activeSelf());
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(Normalized(a), 0.875f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(ends.empty());
  Frames(1, kDt);  // 0.375 + 0.125 = 0.5 s
  // Two keys share the time 0.5, and the later one, 0, applies there. The panel therefore
  // disappears on the very frame that reports the end.
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ends["OnExit@0"], 1);
  // The active track also brings an inactive node back (the track finds it).
  a->Play("OnExit");
  EXPECT_TRUE(panel->activeSelf());
  // Beyond the end: the last pose, and the end comes with the next frame.
  a->Play("OnExit", 0, 3);
  EXPECT_FALSE(panel->activeSelf());
  // The start point 3 is cut to 1 because the clip does not loop.
  EXPECT_FLOAT_EQ(Normalized(a), 1);
  Frames(1, kDt);
  EXPECT_EQ(ends["OnExit@0"], 2);
}

TEST_F(AnimatorTest, IsPlaySwitchesBetweenTwoLoopingStatesAndBack) {
  Animator* a = Make(view, kButton);
  Frames(4, kDt);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FLOAT_EQ(Normalized(a), 0.25f);
  a->SetBool("isPlay", true);
  EXPECT_TRUE(a->GetBool("isPlay"));
  // The frame that takes the transition spends no time in the new state, so Play stands at 0 after
  // it.
  Frames(1, kDt);  // switched, from the new state's start
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Play"));
  EXPECT_FLOAT_EQ(Normalized(a), 0);
  // 0.25 s into the 0.5 s clip is its middle key, the peak of 1.2.
  Frames(4, kDt);
  ExpectVector(view->rect().localScale(), {1.2f, 1.2f});
  // Twelve frames make 0.75 s, one and a half rounds, which lands on the peak again.
  Frames(8, kDt);  // 0.75 s into a 0.5 s loop
  ExpectVector(view->rect().localScale(), {1.2f, 1.2f});
  EXPECT_FLOAT_EQ(Normalized(a), 1.5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Play"));
  a->SetBool("isPlay", false);
  Frames(1, kDt);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  ExpectVector(view->rect().localScale(), {1, 1});
  // With the parameter false the only transition out of Idle, which wants true, does not fire, so
  // the state stays put.
  Frames(20, kDt);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, UnknownParametersAreLoggedAndReadFalse) {
  Animator* a = Make(view, kButton);
  LogCapture log;
  // Setting an unknown name does not create it: the read after it still gives false, and the real
  // "isPlay" is untouched.
  a->SetBool("isPaly", true);
  EXPECT_FALSE(a->GetBool("isPaly"));
  EXPECT_FALSE(a->GetBool("isPlay"));
  EXPECT_TRUE(log.Contains("no parameter \"isPaly\""));
}

TEST_F(AnimatorTest, ClipsAndLayersAreFoundByName) {
  Animator* a = Make(view, R"({
    "clips": [{"name": "OnEnter", "length": 0.3}, {"name": "OnExit", "length": 0.45}, {"name": "Blink", "length": 2}],
    "layers": [{"name": "Base Layer", "states": [{"name": "OnEnter"}, {"name": "OnExit"}]},
               {"name": "Eyes", "states": [{"name": "Blink"}]}]
  })");
  std::map<std::string, float> lengths;
  for (const auto& clip : a->animationClips()) lengths[clip->name] = clip->length;
  EXPECT_EQ(lengths, (std::map<std::string, float>{{"OnEnter", 0.3f}, {"OnExit", 0.45f}, {"Blink", 2.0f}}));
  ASSERT_NE(a->FindClip("OnExit"), nullptr);
  EXPECT_FLOAT_EQ(a->FindClip("OnExit")->length, 0.45f);
  EXPECT_EQ(a->FindClip("OnPause"), nullptr);
  EXPECT_EQ(a->GetLayerIndex("Base Layer"), 0);
  EXPECT_EQ(a->GetLayerIndex("Eyes"), 1);
  // Layer names are compared whole; a matching beginning is not enough.
  EXPECT_EQ(a->GetLayerIndex("Base"), -1);
  EXPECT_TRUE(a->HasState(0, "OnExit"));
  EXPECT_FALSE(a->HasState(1, "OnExit"));
  // Layer 2 does not exist, and asking about it answers false.
  EXPECT_FALSE(a->HasState(2, "OnExit"));
  // Layer -1 plays the state on the first layer that has it.
  EXPECT_TRUE(a->Play("Blink"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Blink"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("OnEnter"));
  // A given layer is the only one searched, although "Blink" exists on layer 1.
  EXPECT_FALSE(a->Play("Blink", 0));
  // Without a controller there is nothing, and nothing breaks.
  Animator* bare = Node::Create("Bare")->AddComponent<Animator>();
  EXPECT_TRUE(bare->animationClips().empty());
  EXPECT_EQ(bare->GetLayerIndex("Base Layer"), -1);
  EXPECT_FALSE(bare->Play("OnEnter"));
  EXPECT_TRUE(bare->GetCurrentAnimatorStateInfo(0).name.empty());
  // Frames also have to pass over an animator that has no layers.
  Frames(2, kDt);
}

TEST_F(AnimatorTest, PlayingAnUnknownStateKeepsTheCurrentOne) {
  Animator* a = Make(view, kView);
  a->Play("OnEnter", 0, 0.5f);
  LogCapture log;
  EXPECT_FALSE(a->Play("OnPause"));
  // "OnExit" exists on layer 0, but the missing layer is what fails here, and the message says so.
  EXPECT_FALSE(a->Play("OnExit", 3));
  EXPECT_TRUE(log.Contains("Animator.Play(\"OnPause\") on View: no such state"));
  EXPECT_TRUE(log.Contains("Animator.Play(\"OnExit\") on View: no layer 3"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("OnEnter"));
  // Neither refused call may restart the running state or move its time.
  EXPECT_FLOAT_EQ(Normalized(a), 0.5f);
}

// Adds two custom float properties: one records what each node was given, the other always throws.
// The recording setter holds a pointer to this fixture, so it must leave the shared registry
// before the fixture is gone.
class AnimatorPropertyTest : public AnimatorTest {
protected:
  void SetUp() override {
    AnimatorTest::SetUp();
    AnimatedProperties::Register("testAlpha", [this](Node& n, float v) { alpha[n.name()] = v; });
    AnimatedProperties::Register("testBroken", [](Node&, float) { throw std::runtime_error("setter failed"); });
  }
  void TearDown() override {
    AnimatedProperties::Unregister("testAlpha");
    AnimatedProperties::Unregister("testBroken");
    AnimatorTest::TearDown();
  }
  // Last value written to each node, by node name. As with the end counts, [] adds a missing entry
  // as zero.
  std::map<std::string, float> alpha;
};

TEST_F(AnimatorPropertyTest, RegisteredPropertiesAreDrivenByName) {
  EXPECT_EQ(AnimatedProperties::KindOf("testAlpha"), engine::AnimatedValueKind::Float);
  EXPECT_EQ(AnimatedProperties::KindOf("scale"), engine::AnimatedValueKind::Vector2);
  EXPECT_FALSE(AnimatedProperties::KindOf("testGone").has_value());
  Animator* a = Make(view, R"({
    "clips": [{"name": "fade", "length": 1, "tracks": [
      {"path": "Panel", "property": "testBroken", "keys": [[0, 0]]},
      {"path": "Panel", "property": "testAlpha", "keys": [[0, 0], [1, 1]]},
      {"property": "testAlpha", "keys": [[0, 1], [1, 0]]}]}],
    "layers": [{"name": "Base Layer", "states": [{"name": "fade"}]}]
  })");
  LogCapture log;
  // The throwing track is listed first, so the two values below prove that the tracks after it
  // still ran. At a quarter, the rising track gives 0.25 and the falling one 0.75.
  a->Play("fade", 0, 0.25f);
  EXPECT_FLOAT_EQ(alpha["Panel"], 0.25f);  // a failing setter does not stop the others
  EXPECT_FLOAT_EQ(alpha["View"], 0.75f);
  EXPECT_TRUE(log.Contains("setter failed"));
  // Another 0.25 s brings both tracks to the middle, where they meet at 0.5.
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(alpha["Panel"], 0.5f);
  EXPECT_FLOAT_EQ(alpha["View"], 0.5f);
  // A built-in name cannot be taken over.
  AnimatedProperties::Register("scale", [this](Node& n, float v) { alpha[n.name() + ".scale"] = v; });
  EXPECT_TRUE(log.Contains("\"scale\" is built in"));
  EXPECT_EQ(AnimatedProperties::KindOf("scale"), engine::AnimatedValueKind::Vector2);
}

TEST_F(AnimatorPropertyTest, TracksOnMissingNodesOrPropertiesAreSkippedAndLoggedOnce) {
  // Registered just long enough for the settings to be accepted; the clip then runs with a
  // property that no longer exists.
  AnimatedProperties::Register("testLater", [](Node&, float) {});
  Make(view, R"({
    "clips": [{"name": "fade", "length": 1, "tracks": [
      {"path": "Panel/Gone", "property": "testAlpha", "keys": [[0, 0], [1, 1]]},
      {"path": "Panel", "property": "testAlpha", "keys": [[0, 0], [1, 1]]},
      {"property": "testLater", "keys": [[0, 0], [1, 1]]}]}],
    "layers": [{"name": "Base Layer", "states": [{"name": "fade"}]}]
  })");
  AnimatedProperties::Unregister("testLater");  // gone again before the clip runs
  LogCapture log;
  Frames(8, kDt);
  EXPECT_FLOAT_EQ(alpha["Panel"], 0.5f);
  // Eight frames meet the same missing node and property, yet each is reported once. The count of
  // exactly 1 guards against a log line per frame.
  EXPECT_EQ(log.Count("no node at \"Panel/Gone\""), 1u);
  EXPECT_EQ(log.Count("unknown property \"testLater\""), 1u);
  EXPECT_EQ(alpha.count("Gone"), 0u);
  // The node turns up later: the track finds it.
  Node::Create("Gone", panel);
  // Twelve frames in all make 0.75 s. The state's time went on while the node was missing, so the
  // new node joins at 0.75 and does not start from 0.
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(alpha["Gone"], 0.75f);
}

TEST_F(AnimatorPropertyTest, ADisabledOrInactiveAnimatorDoesNotAdvance) {
  Animator* a = Make(view, kView);
  a->Play("OnEnter");
  Frames(1, kDt);
  a->SetEnabled(false);
  Frames(8, kDt);
  // Still at the one frame played before: the eight disabled frames are not counted, nor caught up
  // once it is enabled again.
  EXPECT_FLOAT_EQ(Normalized(a), 0.25f);
  ExpectVector(panel->rect().localScale(), {0.85f, 0.85f});
  a->SetEnabled(true);
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(Normalized(a), 0.5f);
  view->SetActive(false);
  Frames(8, kDt);
  EXPECT_FLOAT_EQ(Normalized(a), 0.5f);
  view->SetActive(true);
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(Normalized(a), 0.75f);
  // An animator added to an inactive node starts once the node is shown.
  Node* hidden = Node::Create("Hidden");
  hidden->SetActive(false);
  Animator* later = Make(hidden, kView);
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(Normalized(later), 0);
  hidden->SetActive(true);
  Frames(4, kDt);
  // "Spin" lasts 1 s, so four visible frames give 0.25; the four hidden ones would have made it
  // 0.5.
  EXPECT_FLOAT_EQ(Normalized(later), 0.25f);
}

TEST_F(AnimatorTest, ScaledTimeByDefaultRealTimeOnRequest) {
  Animator* scaled = Make(view, kView);
  Animator* real = Make(Node::Create("Real"), kView);
  real->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  Time::SetTimeScale(0.5);
  // 0.5 s of real time passes. Both animators are in "Spin", which lasts 1 s, so the scaled one
  // reaches 0.25 and the other 0.5.
  Frames(8, kDt);
  EXPECT_FLOAT_EQ(Normalized(scaled), 0.25f);
  EXPECT_FLOAT_EQ(Normalized(real), 0.5f);
  Time::SetTimeScale(0);
  // With scaled time stopped, four frames at speed 2 add 0.5 to the second animator and nothing to
  // the first.
  real->SetSpeed(2);
  Frames(4, kDt);
  EXPECT_FLOAT_EQ(Normalized(scaled), 0.25f);
  EXPECT_FLOAT_EQ(Normalized(real), 1.0f);
}

TEST_F(AnimatorTest, StateSpeedAndReversePlay) {
  Animator* a = Make(view, R"({
    "clips": [{"name": "grow", "length": 1, "tracks": [{"property": "scale", "keys": [[0, [0, 0]], [1, [1, 1]]]}]}],
    "layers": [{"name": "Base Layer", "states": [{"name": "Fast", "clip": "grow", "speed": 2},
                                                 {"name": "Back", "clip": "grow", "speed": -1}]}]
  })");
  CountEnds(a);
  a->Play("Fast");
  // 0.25 s at state speed 2 is half of the 1 s clip.
  Frames(4, kDt);
  ExpectVector(view->rect().localScale(), {0.5f, 0.5f});
  Frames(4, kDt);
  EXPECT_EQ(ends["Fast@0"], 1);
  // A state with negative speed runs towards 0, so it is started at the clip's end. Its end is the
  // arrival at 0, after sixteen frames, and is reported once.
  a->Play("Back", 0, 1);
  Frames(4, kDt);
  ExpectVector(view->rect().localScale(), {0.75f, 0.75f});
  Frames(12, kDt);
  ExpectVector(view->rect().localScale(), {0, 0});
  EXPECT_EQ(ends["Back@0"], 1);
}

TEST_F(AnimatorTest, AStatePlayedDuringAFrameEndsWithATimerOfItsLength) {
  Animator* a = Make(view, kView);
  // Starting at -1 keeps a callback that never ran apart from frame 0.
  std::int64_t endFrame = -1, timerFrame = -1, playFrame = -1;
  a->onStateEnd.Add([&](int, const std::string&) { endFrame = Time::frameCount(); });
  engine::Timer::Register(0.125, [&] {
    playFrame = Time::frameCount();
    a->Play("OnEnter");
    // Started in the same callback as the state and with the clip's own length. Code that waits
    // for a state with such a timer relies on both ending in the same frame.
    engine::Timer::Register(a->FindClip("OnEnter")->length, [&] { timerFrame = Time::frameCount(); });
  });
  // The outer timer is due at 0.125 s, which is the second frame.
  Frames(2, kDt);
  ASSERT_EQ(playFrame, 2);
  EXPECT_FLOAT_EQ(Normalized(a), 0);  // the frame it started in counts nothing
  ExpectVector(panel->rect().localScale(), {0.8f, 0.8f});
  Frames(8, kDt);
  // The 0.25 s start counting with frame 3, so frames 3 to 6 use them up.
  EXPECT_EQ(endFrame, 6);
  EXPECT_EQ(timerFrame, endFrame);
}

TEST_F(AnimatorTest, ZeroLengthStatesEndOnTheirFirstFrame) {
  Animator* a = Make(view, R"({
    "clips": [{"name": "snap", "length": 0, "tracks": [{"property": "rotation", "keys": [[0, 45]]}]},
              {"name": "hold", "length": 0, "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 90]]}]}],
    "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}, {"name": "snap"}, {"name": "hold"}]}]
  })");
  CountEnds(a);
  Frames(3, kDt);
  // The count stays at 1 over three frames: a state without a clip behaves like one of length 0.
  EXPECT_EQ(ends["Idle@0"], 1);  // a state without a clip ends at once
  a->Play("snap");
  EXPECT_NEAR(view->rect().localRotation(), 45, 1e-5);
  // With length 0 there is no fraction to compute: the normalized time reads 0 until the end has
  // been reported and 1 after that.
  EXPECT_FLOAT_EQ(Normalized(a), 0);
  Frames(3, kDt);
  EXPECT_EQ(ends["snap@0"], 1);
  EXPECT_FLOAT_EQ(Normalized(a), 1);
  a->Play("hold");
  Frames(3, kDt);
  EXPECT_NEAR(view->rect().localRotation(), 90, 1e-5);
  // A looping state of length 0 holds its pose, but it stays at 0 and reports no end.
  EXPECT_FLOAT_EQ(Normalized(a), 0);
  EXPECT_EQ(ends.count("hold@0"), 0u);
}

TEST_F(AnimatorPropertyTest, ADestroyedNodeStopsItsAnimatorAtOnce) {
  Animator* a = Make(view, R"({
    "clips": [{"name": "a", "length": 0.25, "tracks": [
                {"path": "Panel", "property": "testAlpha", "keys": [[0, 0], [1, 1]]}]},
              {"name": "b", "length": 0.25}],
    "layers": [{"name": "Base Layer", "states": [{"name": "a"}]}, {"name": "Second", "states": [{"name": "b"}]}]
  })");
  // The first layer's end destroys the view: the second layer, ending in the same frame,
  // is not run, and nothing is touched again.
  a->onStateEnd.Add([&](int layer, const std::string&) {
    ends[std::to_string(layer)]++;
    Node::Destroy(view);
  });
  // Both clips last four frames, so both layers are due to end in the last of these.
  Frames(4, kDt);
  EXPECT_EQ(ends, (std::map<std::string, int>{{"0", 1}}));
  // Emptied so that any write to the destroyed tree in the next frames would show up as a new
  // entry.
  alpha.clear();
  Frames(4, kDt);
  EXPECT_TRUE(alpha.empty());
  EXPECT_EQ(ends, (std::map<std::string, int>{{"0", 1}}));

  // Destroyed between frames: not sampled again.
  Node* other = Node::Create("Other");
  Node::Create("Panel", other);
  Animator* b = Make(other, R"({
    "clips": [{"name": "a", "length": 1, "tracks": [
                {"path": "Panel", "property": "testAlpha", "keys": [[0, 0], [1, 1]]}]}],
    "layers": [{"name": "Base Layer", "states": [{"name": "a"}]}]
  })");
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(alpha["Panel"], 0.0625f);
  Node::Destroy(other);
  // Play on a destroyed node is refused and samples nothing; a sample at this point would have
  // written 0.5 over the 0.0625 left by the one frame that ran.
  EXPECT_FALSE(b->Play("a", 0, 0.5f));
  Frames(3, kDt);
  EXPECT_FLOAT_EQ(alpha["Panel"], 0.0625f);
}

}  // namespace
