// Guides on the real play scene: the tutorial level's forced guides, idle guides and the
// guide that follows each find where the level asks for it.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "play/BtnItme.h"
#include "play/GameItem.h"
#include "ui/HUIEventManager.h"

namespace playtest {
namespace {

using Games::Lumora::ItemStatus;

class ControllerGuideTest : public PlayTest {
protected:
  bool GuideRingShown(int picture, int index) {
    auto* item = (picture == 1 ? Controller().item1 : Controller().item2).get();
    auto* button = item->Get(index);
    return button && button->guide && button->guide->node()->activeSelf();
  }
  // Steps `seconds` and counts how often a guide came up.
  int CountGuidesWithin(double seconds) {
    int shown = 0;
    bool was = Controller().guides().isGuideing();
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      Frames(1);
      if (Controller().guides().isGuideing() && !was) ++shown;
      was = Controller().guides().isGuideing();
    }
    return shown;
  }
};

TEST_F(ControllerGuideTest, TutorialLevelIgnoresDragsAndWrongTapsAndCountsDownItsGuides) {
  StartLevel(0, [](peskel::GameConfigLevel& level) { level.SetErrRmTime(5); });
  ASSERT_EQ(Level().uId(), 1);
  ASSERT_TRUE(Controller().guides().isForceGuide());
  ASSERT_FALSE(hints.empty());
  EXPECT_FALSE(hints.front()) << "the hint button starts disabled in the tutorial";
  const int before = Level().guideCount();

  // The first guide came one second after the start, while the cover was up.
  EXPECT_EQ(Controller().guides().guideCount(), before - 1);
  EXPECT_TRUE(Controller().guides().isGuideing());
  EXPECT_EQ(Controller().Get(0), Controller().guides().isHand() ? ItemStatus::HandGuideClick : ItemStatus::GuideClick);
  Run(0.6);
  EXPECT_TRUE(GuideRingShown(1, 0) && GuideRingShown(2, 0));

  WaitPastInputGuard();
  times.clear();
  Tap(EmptyPoint(1));
  for (const TimeEvent& t : times) EXPECT_EQ(t.change, -1) << "a wrong tap cost time in the tutorial";
  const engine::Vector2 c = Controller().item1->node()->rect().position();
  Pinch(c - engine::Vector2{150, 0}, c + engine::Vector2{150, 0}, 200);
  EXPECT_EQ(Controller().lastScale(), 1.0f);
  Drag(EmptyPoint(2), EmptyPoint(2) + engine::Vector2{200, 0});
  EXPECT_FALSE(Controller().isDrag());
  EXPECT_EQ(Controller().item2->offset(), (engine::Vector2{0, 0}));

  // Each further guide, here one asked for as a hint, takes one more off the counter.
  Tap(DiffPoint(1, 0));
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_Game_Hint);
  EXPECT_EQ(Controller().guides().guideCount(), before - 2);
  EXPECT_EQ(Controller().Get(1), ItemStatus::GuideClick);
}

TEST_F(ControllerGuideTest, IdleGuidesRepeatWithoutLimitComeAsOftenAsCountedOrNever) {
  struct Case {
    int count;
    int atLeast, atMost;
  };
  // Idle 2 s, then the guide fills (0.5 s) and closes itself 2 s later: about one every 4.5 s.
  for (const Case c : {Case{-1, 4, 5}, Case{2, 2, 2}, Case{0, 0, 0}}) {
    SCOPED_TRACE("noClickGuideCount " + std::to_string(c.count));
    StartLevel(1, [&](peskel::GameConfigLevel& level) {
      level.SetNoClickGuideTime(2);
      level.SetNoClickGuideCount(c.count);
      level.SetGuideCount(0);
    });
    const int shown = CountGuidesWithin(20);
    EXPECT_GE(shown, c.atLeast);
    EXPECT_LE(shown, c.atMost);
  }
}

TEST_F(ControllerGuideTest, IdleGuideWaitsForTheIdleTime) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    level.SetNoClickGuideTime(3);
    level.SetNoClickGuideCount(-1);
    level.SetGuideCount(0);
  });
  Run(1.0);
  EXPECT_FALSE(Controller().guides().isGuideing());
  Tap(EmptyPoint(1));  // input: the idle time starts again
  EXPECT_EQ(CountGuidesWithin(2.9), 0);
  EXPECT_EQ(CountGuidesWithin(0.3), 1);
  EXPECT_EQ(Controller().Get(0), Controller().guides().isHand() ? ItemStatus::HandGuideClick : ItemStatus::GuideClick);
  EXPECT_FALSE(hints.back());

  // It fills in 0.5 s, then closes itself 2 s later and gives the hint button back.
  Run(1.9);
  EXPECT_TRUE(Controller().guides().isGuideing());
  Run(0.8);
  EXPECT_FALSE(Controller().guides().isGuideing());
  EXPECT_EQ(Controller().Get(0), ItemStatus::None);
  EXPECT_TRUE(hints.back());
}

TEST_F(ControllerGuideTest, WithAGuideCountOutsideTheTutorialEveryFindIsFollowedByAGuide) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    level.SetNoClickGuideTime(0);
    level.SetGuideCount(1);
  });
  Run(1.1);
  ASSERT_TRUE(Controller().guides().isGuideing());
  EXPECT_NE(Controller().Get(0), ItemStatus::None);
  for (int i = 0; i + 1 < Controller().successCnt(); ++i) {
    SCOPED_TRACE("find " + std::to_string(i));
    Tap(DiffPoint(2, i));
    EXPECT_EQ(Controller().Get(i), ItemStatus::Click);
    EXPECT_FALSE(Controller().guides().isGuideing());
    Run(0.6);
    EXPECT_TRUE(Controller().guides().isGuideing());
    EXPECT_EQ(Controller().guides().guideIndex(), i + 1);
    EXPECT_EQ(Controller().guides().guideCount(), 1) << "only the tutorial counts its guides down";
  }
}

}  // namespace
}  // namespace playtest
