// The shared key animation: the speed through the keys, ping-pong and plain looping, reverse
// play, channels that may not start, disappearing once every started channel has ended,
// stop, pause, disabling, the transparency group it adds and removes, Clear and the template.

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "menus/widgets/CommonAnimation.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"
#include "platform/widgets/CanvasGroup.h"

namespace widget_test {
namespace {

using Anim = CommonAnimation;
// With 60 frames to a second a frame count reads as time: 30 frames are 0.5 s and 45 are 0.75 s.
constexpr double kDt = 1.0 / 60;

// One image node carries the animation under test. The channel settings are plain fields, so a
// test fills them in first and starts the component afterwards.
class WidgetCommonAnimationTest : public WidgetTest {
protected:
  void SetUp() override {
    WidgetTest::SetUp();
    target = AddImage("Animated");
    // The fields are set only after the component has been added, so a test that depends on
    // enabling has to switch the node off and on again.
    anim = target->AddComponent<Anim>();
  }
  engine::Vector2 Pos() const { return target->rect().localPosition(); }
  // Three positions A, B, C over 2 s: one segment a second.
  void ThreeKeys() {
    anim->point = true;
    anim->pointList = {{0, 0}, {100, 0}, {100, 200}};
    // The time covers the whole run, not one segment. The segments take equal time whatever their
    // length, so the point moves at 100 units a second from A to B and at 200 from B to C.
    anim->pointTime = 2;
  }

  engine::Node* target = nullptr;
  Anim* anim = nullptr;
};

TEST_F(WidgetCommonAnimationTest, ThreeKeysOverTwoSecondsReachTheMiddleKeyAfterOneSecond) {
  ThreeKeys();
  anim->Play();
  // Only the point channel is switched on, so one channel counts as started. Both this and the
  // first key are checked before a frame has run, which means Play itself has to do them.
  EXPECT_EQ(anim->animationNum, 1);
  EXPECT_TRUE(Near(Pos(), {0, 0})) << "the first key at once";
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {50, 0}));
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 0}, 0.01f));
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 100}));
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 200}, 0.01f));
  // The finish count goes up when a channel ends; after 120 frames the 2 s are over.
  EXPECT_EQ(anim->currentFisishNum, 1);
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 200}, 0.01f)) << "not looping: it stays at the last key";
}

TEST_F(WidgetCommonAnimationTest, PingPongRunsThereAndBackWithoutAPause) {
  ThreeKeys();
  anim->isLoop = true;
  anim->isPingPong = true;
  anim->Play();
  // One pass takes 2 s, so the turns fall at 2 s and 4 s. A pause at either turn would shift every
  // later position, which is why the list runs on to 6 s.
  const std::vector<engine::Vector2> expected = {{100, 0}, {100, 200}, {100, 0}, {0, 0}, {100, 0}, {100, 200}};
  for (std::size_t second = 0; second < expected.size(); ++second) {
    Frames(60, kDt);
    EXPECT_TRUE(Near(Pos(), expected[second], 0.05f)) << "after " << second + 1 << " s";
  }
  // Turning round is not an end, so a looping channel never adds to the finish count here, even
  // after three passes.
  EXPECT_EQ(anim->currentFisishNum, 0);
}

TEST_F(WidgetCommonAnimationTest, PlainLoopingStartsTheKeysOverAndWaitsItsDelayEachRound) {
  ThreeKeys();
  anim->isLoop = true;
  // One round is now 0.5 s of delay and 2 s of movement. The first round moves from 0.5 s to 2.5
  // s, and the second starts moving at 3 s.
  anim->pointDelayTime = 0.5f;
  anim->Play();
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {0, 0})) << "the delay comes first";
  Frames(120, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 200}, 0.01f));
  // This stops at frame 179, or 2.98 s, one frame before the second delay is over.
  Frames(29, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 200}, 0.01f)) << "waiting the delay at the end of a round";
  // Frame 181 is one frame into the new round, about 1.7 units from the first key, hence the wide
  // tolerance of 5. The 59 frames after it end at 4 s, one second into the round.
  Frames(2, kDt);
  EXPECT_TRUE(Near(Pos(), {0, 0}, 5.0f)) << "then from the first key again";
  Frames(59, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 0}, 5.0f));
}

TEST_F(WidgetCommonAnimationTest, BackwardsPlaysTheKeysFromLastToFirst) {
  ThreeKeys();
  // The direction is set before Play because Play applies the starting key at once, here C instead
  // of A.
  anim->isFoward = false;
  anim->Play();
  EXPECT_TRUE(Near(Pos(), {100, 200})) << "the point channel starts at its last key";
  Frames(60, kDt);
  EXPECT_TRUE(Near(Pos(), {100, 0}, 0.01f));
  Frames(60, kDt);
  EXPECT_TRUE(Near(Pos(), {0, 0}, 0.01f));
}

TEST_F(WidgetCommonAnimationTest, TwoEqualKeysDoNotStartNorCountForDisappearing) {
  anim->scale = true;
  // Both keys differ from the node's own scale of 1, so if the channel had applied even its first
  // key, the scale check below would show it.
  anim->scaleList = {{2, 2, 1}, {2, 2, 1}};
  anim->size = true;
  anim->sizeList = {{100, 100}, {300, 100}};
  anim->sizeTime = 0.5f;
  anim->isDisappear = true;
  anim->disType = Anim::DisappearType::Disable;
  anim->Play();
  EXPECT_EQ(anim->animationNum, 1);
  EXPECT_EQ(target->rect().localScale(), engine::Vector2(1, 1)) << "the equal keys were not applied";
  // The size channel ends at 0.5 s, which is frame 30. The checks stand at frames 29 and 31, on
  // either side of it.
  Frames(29, kDt);
  EXPECT_TRUE(target->activeSelf());
  Frames(2, kDt);
  EXPECT_EQ(target->rect().sizeDelta(), engine::Vector2(300, 100));
  EXPECT_FALSE(target->activeSelf()) << "deactivated when the one started channel ended";
}

TEST_F(WidgetCommonAnimationTest, DisappearingByDestroyWaitsForEveryStartedChannel) {
  anim->angle = true;
  anim->angleList = {{0, 0, 0}, {0, 0, 90}};
  anim->angleTime = 0.5f;
  anim->fillAmount = true;
  anim->fillAmountList = {0, 1};
  anim->fillAmountTime = 1;
  anim->isDisappear = true;
  // The reference turns false once the node is destroyed, so the last check does not have to touch
  // the raw target pointer.
  engine::Ref<engine::Node> node(target);
  anim->Play();
  // At 0.75 s the angle channel has been finished for 0.25 s while the fill channel needs another
  // 0.25 s. The 20 frames below carry the time to 1.08 s, past both.
  Frames(45, kDt);
  EXPECT_NEAR(target->rect().localRotation(), 90, 0.01);
  EXPECT_TRUE(node) << "the fill channel still runs";
  Frames(20, kDt);
  EXPECT_FALSE(node);
}

TEST_F(WidgetCommonAnimationTest, StopSendsEachChannelBackToItsFirstKey) {
  ThreeKeys();
  anim->color = true;
  anim->colorList = {engine::Color::White(), engine::Color(1, 0, 0, 1)};
  anim->Play();
  // The point is at (75, 0) by now, so the return to the first key is a visible jump.
  Frames(45, kDt);
  anim->Stop();
  Frames(1, kDt);
  EXPECT_TRUE(Near(Pos(), {0, 0}));
  EXPECT_EQ(target->GetComponent<engine::Image>()->color(), engine::Color::White());
  // A further second shows that the channels are really stopped and do not start over from the
  // first key. Stopping is not counted as finishing either.
  Frames(60, kDt);
  EXPECT_TRUE(Near(Pos(), {0, 0}));
  EXPECT_EQ(anim->currentFisishNum, 0);
}

TEST_F(WidgetCommonAnimationTest, PauseHoldsTheChannelUntilContinue) {
  ThreeKeys();
  anim->Play();
  Frames(30, kDt);
  anim->Pause();
  // Half a second into the run this is about (50, 0), well inside the first segment, so a channel
  // that kept running would move away from it.
  const engine::Vector2 held = Pos();
  Frames(60, kDt);
  EXPECT_TRUE(Near(Pos(), held));
  anim->Continue();
  // 20 frames at 100 units a second are about 33 units. The check asks for more than 20, which
  // leaves room for a frame or two lost on resuming.
  Frames(20, kDt);
  EXPECT_GT(Pos().x, held.x + 20);
}

TEST_F(WidgetCommonAnimationTest, DisablingStopsTheChannelsAndAutoPlayStartsThemOnEnable) {
  ThreeKeys();
  anim->isAutoPlay = true;
  // Auto-play acts when the node is enabled, and the node was already active when the flag was
  // set, so it is switched off and on.
  target->SetActive(false);
  target->SetActive(true);
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {50, 0}));
  target->SetActive(false);
  Frames(30, kDt);
  // Unlike Stop, disabling leaves the point where it was and does not send it back to the first
  // key.
  EXPECT_TRUE(Near(Pos(), {50, 0})) << "stopped at once";
  anim->isAutoPlay = false;
  target->SetActive(true);
  Frames(30, kDt);
  EXPECT_TRUE(Near(Pos(), {50, 0})) << "no play without isAutoPlay";
}

TEST_F(WidgetCommonAnimationTest, TheAlphaChannelAddsAGroupAndTakesItAwayAtTheEnd) {
  anim->alpha = true;
  anim->alphaList = {0, 1};
  anim->alphaTime = 0.5f;
  anim->Play();
  // The group is looked up before any frame runs, so Play must have added it and set the first
  // alpha key already.
  auto* group = target->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  EXPECT_TRUE(group->interactable());
  EXPECT_TRUE(group->blocksRaycasts());
  Frames(15, kDt);
  EXPECT_NEAR(group->alpha(), 0.5, 0.01);
  // This makes 35 frames, or 0.58 s, past the channel's 0.5 s. The group is removed because the
  // animation had added it itself.
  Frames(20, kDt);
  EXPECT_EQ(target->GetComponent<engine::CanvasGroup>(), nullptr);

  // A group of its own stays.
  auto* own = target->AddComponent<engine::CanvasGroup>();
  // The same keys play again, but now a group exists beforehand. It has to survive the end and
  // keep the last key's alpha of 1.
  anim->Play();
  Frames(40, kDt);
  EXPECT_EQ(target->GetComponent<engine::CanvasGroup>(), own);
  EXPECT_FLOAT_EQ(own->alpha(), 1);
}

TEST_F(WidgetCommonAnimationTest, BackInitAndEndActionsRunWhenAChannelEnds) {
  ThreeKeys();
  anim->isBackInit = true;
  int ended = 0;
  anim->pointEndAction = [&ended] { ++ended; };
  anim->Play();
  // 125 frames are 2.08 s, just past the 2 s run. Without isBackInit the point would stay at (100,
  // 200).
  Frames(125, kDt);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(Near(Pos(), {0, 0}));
}

TEST_F(WidgetCommonAnimationTest, ClearForgetsAllButFillAmountPingPongDirectionAndBackInit) {
  ThreeKeys();
  anim->pointDelayTime = 3;
  anim->pointEndAction = [] {};
  anim->fillAmount = true;
  anim->fillAmountList = {0, 1};
  anim->fillAmountTime = 4;
  // Everything is moved to a value that can be told from the cleared one, so the checks below show
  // which fields Clear resets and which it leaves alone.
  anim->isLoop = anim->isPingPong = anim->isAutoPlay = anim->isDisappear = anim->isBackInit = true;
  anim->isFoward = false;
  anim->disType = Anim::DisappearType::Disable;
  anim->Clear();
  EXPECT_TRUE(anim->pointList.empty());
  EXPECT_FALSE(anim->pointEndAction);
  EXPECT_EQ(anim->pointDelayTime, 0);
  // The cleared duration is 1, not 0, while the delay does go back to 0.
  EXPECT_EQ(anim->pointTime, 1);
  EXPECT_EQ(anim->fillAmountList.size(), 2u);
  EXPECT_EQ(anim->fillAmountTime, 4);
  EXPECT_FALSE(anim->isLoop || anim->isAutoPlay || anim->isDisappear || anim->isPause || anim->isStop);
  EXPECT_TRUE(anim->isPingPong && anim->isBackInit);
  EXPECT_FALSE(anim->isFoward);
  EXPECT_EQ(anim->disType, Anim::DisappearType::Destroy);
}

TEST_F(WidgetCommonAnimationTest, ATemplateSetsTheChannelsAndRefusesBadKeys) {
  // A scale key may be a single number or a pair: 1 stands for (1, 1). With 0.5 s a pass,
  // ping-pong gives 1.25 at frame 15, 1.5 at frame 30 and 1.25 again at frame 45.
  const std::string good = R"({"root": {"name": "Pulse", "rect": {"sizeDelta": [50, 50]}, "components": [
      {"type": "Image"},
      {"type": "CommonAnimation", "scale": true, "scaleList": [1, [1.5, 1.5]], "scaleTime": 0.5,
       "isLoop": true, "isPingPong": true, "isAutoPlay": true, "space": "World", "disType": "Disable"}]}})";
  // The second fill key, 2, lies above the full amount of 1. One bad key makes the whole template
  // fail, so Instantiate returns null.
  const std::string bad = R"({"root": {"name": "Bad", "components": [
      {"type": "CommonAnimation", "fillAmount": true, "fillAmountList": [0, 2]}]}})";
  engine::Templates::SetSource([&](const std::string& path) -> std::optional<std::string> {
    if (path == "good.json") return good;
    if (path == "bad.json") return bad;
    return std::nullopt;
  });
  engine::Node* pulse = engine::Templates::Instantiate("good.json", stage);
  ASSERT_NE(pulse, nullptr);
  auto* a = pulse->GetComponent<Anim>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->space, Anim::Space::World);
  EXPECT_EQ(a->disType, Anim::DisappearType::Disable);
  Frames(15, kDt);
  EXPECT_NEAR(pulse->rect().localScale().x, 1.25, 0.01) << "auto-played when it woke";
  Frames(15, kDt);
  EXPECT_NEAR(pulse->rect().localScale().x, 1.5, 0.01);
  Frames(15, kDt);
  EXPECT_NEAR(pulse->rect().localScale().x, 1.25, 0.01);

  // The capture has to exist before the bad template is loaded, or the message would be missed.
  engine::LogCapture log;
  EXPECT_EQ(engine::Templates::Instantiate("bad.json", stage), nullptr);
  EXPECT_TRUE(log.Contains("fillAmountList")) << "the bad key is named";
}

}  // namespace
}  // namespace widget_test
