// The fly-to-counter panel: which group an amount takes, the burst and the flight with their
// arrival callbacks and timing, a caller's failing callback, the looping collect sound and
// the panel's removal, and the single-picture flights.

#include <stdexcept>
#include <utility>
#include <vector>

#include "WidgetTestSupport.h"
#include "menus/widgets/FlyPanelController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Template.h"

namespace widget_test {
namespace {

using Fly = FlyPanelController;

// One arrival callback as the test received it, with the game time of the call. The records stand
// in the order of the calls, so the first and last entries can be checked by position.
struct Arrival {
  Fly::CoinType type;
  float animTime;
  double at;
};

class WidgetFlyPanelTest : public WidgetTest {
protected:
  // The items burst out around the first point, shift by the way to the second, here 160 units up,
  // and then fly to the third.
  const engine::Vector3 from{300, 600};
  const engine::Vector3 second{300, 760};
  const engine::Vector3 to{900, 1800};

  Fly::FlyPanelCoinCallback Recorder() {
    // The callback writes into the fixture, so it is valid only as long as the fixture lives.
    return [this](Fly::CoinType type, float animTime) { arrivals.push_back({type, animTime, engine::Time::time()}); };
  }
  std::vector<Arrival> arrivals;
};

TEST_F(WidgetFlyPanelTest, TheAmountChoosesTheGroup) {
  // The limits belong to the lower group: 100 is still Level_1 and 1000 still Level_2, while one
  // more moves up a group.
  const std::vector<std::pair<int, Fly::FlyLevel>> cases = {
      {0, Fly::FlyLevel::Level_1},    {100, Fly::FlyLevel::Level_1},  {101, Fly::FlyLevel::Level_2},
      {1000, Fly::FlyLevel::Level_2}, {1001, Fly::FlyLevel::Level_3},
  };
  for (const auto& [number, level] : cases) EXPECT_EQ(Fly::getFlyLevelByNumber(number), level) << number;
}

TEST_F(WidgetFlyPanelTest, TenItemsBurstFlyAndArriveFirstNormalLastTwoHundredthsApart) {
  // The places of the items in their group, from a copy of the template.
  std::vector<engine::Vector2> places;
  {
    // The places are read from a separate copy because the burst moves the items of the playing
    // panel. The copy is destroyed at once, so it takes no part in the frames that follow.
    engine::Node* copy = engine::Templates::Instantiate(Fly::PANEL_TEMPLATE);
    ASSERT_NE(copy, nullptr);
    engine::Node* items = copy->GetComponent<Fly>()->getLevelPanel(Fly::FlyLevel::Level_1);
    for (std::size_t i = 0; i < items->childCount(); ++i) places.push_back(items->GetChild(i)->rect().localPosition());
    engine::Node::DestroyImmediate(copy);
  }
  const double start = engine::Time::time();
  Fly* panel = Fly::showFlyAnim(from, second, to, 5, Recorder());
  ASSERT_NE(panel, nullptr);
  engine::Ref<engine::Node> panelNode(panel->node());
  engine::Node* group = panel->getLevelPanel(Fly::FlyLevel::Level_1);
  // The amount of 5 only selects the group. How many items fly is decided by the group's children,
  // ten here.
  ASSERT_EQ(panel->getFlyObjectCount(Fly::FlyLevel::Level_1), 10);
  EXPECT_TRUE(group->activeSelf());
  EXPECT_FALSE(panel->getLevelPanel(Fly::FlyLevel::Level_2)->activeSelf());

  // The burst: every item leaves the start point and lands on its place in the group, moved
  // from the start to the second point.
  const double dt = 1.0 / 200;
  // The tenth item starts nine delays after the first, so the burst lasts one jump plus nine
  // delays. The extra 0.01 s falls within the pause before the flight, when the items rest on
  // their places.
  const double burstEnd = Fly::JUMP_DURATION + 9 * Fly::FLY_DELAY + 0.01;
  Run(burstEnd, dt);
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    engine::Node* item = group->GetChild(i);
    EXPECT_TRUE(item->activeSelf());
    // The places are local to the group but the check uses world positions, so they are scaled
    // first. The start point and the shift are in world units already.
    const engine::Vector2 expected = from.xy() + places[i] * group->rect().lossyScale().x + (second - from).xy();
    EXPECT_TRUE(Near(item->rect().position(), expected, 1.0f)) << "item " << i;
  }
  EXPECT_TRUE(arrivals.empty());

  Run(2.0, dt);
  ASSERT_EQ(arrivals.size(), 10u);
  EXPECT_EQ(arrivals.front().type, Fly::CoinType::First);
  EXPECT_EQ(arrivals.back().type, Fly::CoinType::Last);
  for (std::size_t i = 1; i + 1 < arrivals.size(); ++i) EXPECT_EQ(arrivals[i].type, Fly::CoinType::Normal) << i;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    // Every callback gets the same time, the span from first to last arrival: nine gaps of 0.02 s
    // make 0.18 s.
    EXPECT_FLOAT_EQ(arrivals[i].animTime, 0.18f) << i;
    if (i > 0) {
      // Arrivals are seen only on whole frames of 0.005 s, so a gap of 0.02 s may be off by one
      // frame.
      EXPECT_NEAR(arrivals[i].at - arrivals[i - 1].at, Fly::FLY_DELAY, dt + 1e-9) << i;
    }
  }
  // Each flies in 0.6 s after the burst and its 0.1 s pause.
  EXPECT_NEAR(arrivals.front().at - start, Fly::JUMP_DURATION + 9 * Fly::FLY_DELAY + Fly::BURST_PAUSE + Fly::FLY_DURATION,
              2 * dt);
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    EXPECT_FALSE(group->GetChild(i)->activeSelf()) << "item " << i << " is hidden on arrival";
    EXPECT_TRUE(Near(group->GetChild(i)->rect().position(), to.xy(), 1.0f)) << "item " << i;
  }

  // The panel hides when it is done and goes 2 s later.
  ASSERT_TRUE(panelNode);
  EXPECT_FALSE(panelNode->activeSelf());
  Run(2.1);
  EXPECT_FALSE(panelNode);
}

TEST_F(WidgetFlyPanelTest, AGroupOfOneItemHearsOnlyFirst) {
  engine::Node* copy = engine::Templates::Instantiate(Fly::PANEL_TEMPLATE);
  ASSERT_NE(copy, nullptr);
  Fly* panel = copy->GetComponent<Fly>();
  // The group is cut down to a single item before the start, because the number of items decides
  // the callbacks. Calling showAnim on this copy plays the trimmed group.
  engine::Node* group = panel->getLevelPanel(Fly::FlyLevel::Level_1);
  while (group->childCount() > 1) engine::Node::DestroyImmediate(group->GetChild(group->childCount() - 1));
  panel->showAnim(from, second, to, Fly::FlyLevel::Level_1, Recorder());
  Run(2.5);
  ASSERT_EQ(arrivals.size(), 1u);
  // The only item is both first and last, but it is reported once, as First. With no gap between
  // arrivals the time passed is 0.
  EXPECT_EQ(arrivals[0].type, Fly::CoinType::First);
  EXPECT_FLOAT_EQ(arrivals[0].animTime, 0.0f);
}

TEST_F(WidgetFlyPanelTest, AFailingCallbackIsLoggedAndEveryItemStillArrives) {
  engine::LogCapture log;
  int calls = 0;
  Fly::showFlyAnim(from, second, to, 5, [&calls](Fly::CoinType, float) {
    ++calls;
    // Every call throws, so ten calls and ten log entries show that a failure neither stops the
    // other items nor silences later callbacks.
    throw std::runtime_error("counter gone");
  });
  Run(2.5);
  EXPECT_EQ(calls, 10);
  EXPECT_EQ(log.Count("FlyPanelAnim: counter gone"), 10u);
}

TEST_F(WidgetFlyPanelTest, TheCollectSoundLoopsFromTheFirstArrivalAndFadesOutAfterTheLast) {
  Fly* panel = Fly::showFlyAnim(from, second, to, 50, Recorder());
  ASSERT_NE(panel, nullptr);
  engine::Ref<engine::Node> panelNode(panel->node());
  engine::Ref<engine::AudioSource> sound;
  float volumeAtFirst = 0;
  bool loopingAtFirst = false;
  // Frames run one at a time so that the source is examined in the very frame of the first
  // arrival, before its volume can change.
  while (arrivals.empty()) {
    Frames(1, 1.0 / 200);
    if (!arrivals.empty() && panel->audioSource) {
      sound = panel->audioSource;
      volumeAtFirst = sound->volume();
      loopingAtFirst = sound->loop() && sound->isPlaying();
    }
  }
  ASSERT_TRUE(sound) << "the first arrival starts coin_collect";
  EXPECT_FLOAT_EQ(volumeAtFirst, Fly::SOUND_VOLUME);
  EXPECT_TRUE(loopingAtFirst);
  while (arrivals.size() < 10) Frames(1, 1.0 / 200);
  // The fade is caught partway, 0.1 s after the last arrival. By 0.25 s the sound must be over,
  // whether its source still exists or is already gone.
  Run(0.1, 1.0 / 200);
  ASSERT_TRUE(sound);
  EXPECT_LT(sound->volume(), Fly::SOUND_VOLUME) << "the sound fades after the last arrival";
  Run(0.15, 1.0 / 200);
  EXPECT_TRUE(!sound || !sound->isPlaying()) << "and stops";
  Run(0.5);
  EXPECT_FALSE(sound) << "its source is removed with the panel's end";
  ASSERT_TRUE(panelNode);
  // About 0.75 s after the last arrival the sound source is gone, but the hidden panel still
  // exists, as its removal comes later.
  EXPECT_FALSE(panelNode->activeSelf());
}

TEST_F(WidgetFlyPanelTest, APanelRemovedMidFlightStopsItsSound) {
  Fly* panel = Fly::showFlyAnim(from, second, to, 5, Recorder());
  while (arrivals.empty()) Frames(1, 1.0 / 200);
  // The source is held by its own reference because the panel pointer must not be used once the
  // panel is destroyed.
  engine::Ref<engine::AudioSource> sound = panel->audioSource;
  ASSERT_TRUE(sound);
  engine::Node::Destroy(panel->node());
  Frames(1);
  EXPECT_TRUE(!sound || !sound->isPlaying());
  Run(0.2);
  EXPECT_FALSE(sound);
}

TEST_F(WidgetFlyPanelTest, TheLevelsPanelFliesInsideItsTargetPanel) {
  engine::Node* target = engine::Node::Create("Target", stage);
  target->SetLayer(8);
  // An amount of 500 selects the second group, so this run also covers a group other than the
  // first.
  Fly* panel = Fly::showFlyAnimInTargetPanel(target, from, second, to, 500, Recorder());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->node()->parent(), target);
  EXPECT_EQ(panel->node()->layer(), 8);
  EXPECT_EQ(panel->node()->rect().localScale(), engine::Vector2(1, 1));
  EXPECT_TRUE(panel->getLevelPanel(Fly::FlyLevel::Level_2)->activeSelf());
  Run(2.5);
  // The expected count is asked from the panel, so the test holds for any number of items in the
  // group. The time is again one delay for each gap, one fewer than the items.
  ASSERT_EQ(arrivals.size(), static_cast<std::size_t>(panel->get(Fly::FlyLevel::Level_2)));
  EXPECT_FLOAT_EQ(arrivals.back().animTime, Fly::FLY_DELAY * (arrivals.size() - 1));
}

TEST_F(WidgetFlyPanelTest, OneSpriteFliesInOneSecondShownAtItsNativeSize) {
  engine::Node* counter = engine::Templates::Instantiate("View/GoldInfoUI.prefab", stage);
  ASSERT_NE(counter, nullptr);
  // The sprite comes from the real counter template, so the native size checked below belongs to
  // actual art.
  auto coin = counter->Find("Coin")->GetComponent<engine::Image>()->sprite();
  ASSERT_NE(coin, nullptr);
  int started = 0, finished = 0;
  double finishedAt = 0;
  Fly* panel = Fly::showFlySprite(
      coin, from, to, [&started] { ++started; },
      [&finished, &finishedAt] {
        ++finished;
        finishedAt = engine::Time::time();
      });
  ASSERT_NE(panel, nullptr);
  // No frame has run since the flight was requested, so this is also its starting time.
  const double start = engine::Time::time();
  Frames(2, 1.0 / 100);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(panel->oneSprite->node()->activeSelf());
  EXPECT_EQ(panel->oneSprite->sprite(), coin);
  EXPECT_EQ(panel->oneSprite->node()->rect().sizeDelta(), engine::Vector2(96, 96)) << "the coin's native size";
  // With the two frames before, this makes about 1.12 s, enough for the one-second flight to end
  // and the panel to hide.
  Run(1.1, 1.0 / 100);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(finishedAt - start, Fly::SINGLE_FLY_DURATION, 0.03);
  EXPECT_FALSE(panel->node()->activeSelf());
}

TEST_F(WidgetFlyPanelTest, OneSpriteJumpsStaysAndFadesOutTowardsTheEndHeight) {
  int finished = 0;
  Fly* panel = Fly::showOneSpriteJumpAndFadeOutAnim(nullptr, from, {from.x, from.y + 300}, {}, [&finished] { ++finished; });
  ASSERT_NE(panel, nullptr);
  engine::Image* one = panel->oneSprite.get();
  // This stops 0.05 s before the stay ends: the picture is back at its start point and still
  // opaque.
  Run(Fly::JUMP_DURATION + Fly::STAY_DURATION - 0.05);
  EXPECT_FLOAT_EQ(one->color().a, 1.0f);
  EXPECT_TRUE(Near(one->node()->rect().position(), from.xy(), 1.0f));
  // The run now reaches 0.05 s past the end of the fade. The picture rises to the end height while
  // it fades, so both are checked together.
  Run(Fly::FADEOUT_DURATION + 0.1);
  EXPECT_EQ(finished, 1);
  EXPECT_LT(one->color().a, 0.05f);
  EXPECT_NEAR(one->node()->rect().position().y, from.y + 300, 1.0f);
}

}  // namespace
}  // namespace widget_test
