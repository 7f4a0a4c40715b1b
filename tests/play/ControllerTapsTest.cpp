// Taps on the real play scene: wrong taps and their guard, the time they cost, a find that is
// tapped again, and the end of the play by completion or time-out.

#include <gtest/gtest.h>

#include "PlayTestSupport.h"
#include "play/BtnItme.h"
#include "play/GameClickPoint.h"
#include "play/GameItem.h"
#include "platform/widgets/Toggle.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"

namespace playtest {
namespace {

using Games::Lumora::ItemStatus;

// Level 2 of the content, without idle guides so that only the taps act.
void NoIdleGuides(peskel::GameConfigLevel& level) { level.SetNoClickGuideTime(0); }

// Adds nothing to PlayTest but the suite's name, and serves as the base of the parameterised
// ControllerStarsTest further down.
class ControllerTapsTest : public PlayTest {};

TEST_F(ControllerTapsTest, WrongTapSoonAfterADragCostsNothingButALaterOneCosts) {
  StartLevel(1, NoIdleGuides);
  WaitPastInputGuard();
  // The comparisons with start are exact, while the countdown takes one off gameTime each second,
  // so the steps between here and the checks must not cross a tick. Adding a longer wait would
  // make the test fail without a tap being charged.
  const int start = Controller().gameTime;
  const int cost = Controller().countdown().errRmTime();
  // With a cost of 0 a charged tap and a free one would leave the same gameTime, and the test
  // would show nothing.
  ASSERT_GT(cost, 0);
  const engine::Vector2 p = EmptyPoint(1);

  Drag(p, p + engine::Vector2{60, 0});
  Run(0.05);
  Tap(p);  // the click lands about 0.1 s after the drag ended
  EXPECT_EQ(Controller().gameTime, start);
  // The times since the start are still in the list. The opening entry and the ticks carry no
  // effect, so an entry with one could only come from the tap.
  for (const TimeEvent& t : times) EXPECT_FALSE(t.effect) << "a wrong tap was charged";

  // The same point is tapped again once the guard is over. That it costs now shows that p is a
  // wrong tap, and that the guard was what made the first one free.
  WaitPastInputGuard();
  Tap(p);
  EXPECT_EQ(Controller().gameTime, start - cost);
}

TEST_F(ControllerTapsTest, TwoWrongTapsMoreThanTheGuardApartEachCost) {
  StartLevel(1, NoIdleGuides);
  WaitPastInputGuard();
  const int start = Controller().gameTime;
  const int cost = Controller().countdown().errRmTime();
  times.clear();
  Tap(EmptyPoint(1));
  Run(0.3);
  Tap(EmptyPoint(2));
  EXPECT_EQ(Controller().gameTime, start - 2 * cost);
  // Exactly two entries means one for each tap and no tick of the countdown between them. A tick
  // would add a third, with change -1 and no effect.
  ASSERT_EQ(times.size(), 2u);
  for (const TimeEvent& t : times) {
    EXPECT_EQ(t.change, -cost);
    EXPECT_TRUE(t.effect);
  }
  EXPECT_EQ(times.back().left, start - 2 * cost);
}

TEST_F(ControllerTapsTest, WrongTapCostingMoreThanTheTimeLeftEndsThePlayByTimeOut) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    NoIdleGuides(level);
    level.SetGameTime(3);
    level.SetErrRmTime(5);
  });
  WaitPastInputGuard();
  // The first second went by under the cover, so 3 has become 2. The wrong tap then takes 5 from
  // 2, and the time stops at 0 instead of going to -3.
  ASSERT_EQ(Controller().gameTime, 2);
  Tap(EmptyPoint(1));
  EXPECT_EQ(Controller().gameTime, 0);
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times.back().left, 0);
  EXPECT_TRUE(Controller().isOver);
  EXPECT_TRUE(!Controller().isTimerRunning());
  EXPECT_TRUE(completed.empty()) << "the answers are shown first";
  Run(1.9);
  EXPECT_TRUE(completed.empty()) << "the answers are shown for 2 s";
  Run(0.2);
  // The entry is true for a time-out and false for a win. It comes 2 s after the play ended: not
  // yet at 1.9 s, there at 2.1 s, although isOver was set with the tap itself.
  EXPECT_EQ(completed, std::vector<bool>{true});
  // The number of published times is kept here so that the 3 s that follow can show both that no
  // tick is added and that the end is not reported a second time.
  const std::size_t published = times.size();
  Run(3);
  EXPECT_EQ(Controller().gameTime, 0);
  EXPECT_EQ(times.size(), published) << "the countdown went on after the time-out";
  EXPECT_EQ(completed.size(), 1u);
}

// The ring of an answer on one picture's button, when shown.
bool MissedShown(Games::Lumora::GameItem* picture, int index) {
  Games::Lumora::BtnItme* button = picture ? picture->Get(index) : nullptr;
  engine::Node* ring = button ? button->node()->Find("Missed") : nullptr;
  // A picture, button or ring that is not there reads as not shown. activeInHierarchy also takes
  // the parents into account, so a ring that is on under a hidden button does not count as shown.
  return ring && ring->activeInHierarchy();
}

TEST_F(ControllerTapsTest, ATimeOutRingsEveryMissedDifferenceOnBothPicturesUntilATap) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    NoIdleGuides(level);
    level.SetGameTime(3);
  });
  WaitPastInputGuard();
  Tap(DiffPoint(1, 0));
  ASSERT_EQ(Controller().Get(0), ItemStatus::Click);
  // At most 2 s of the countdown are left after the cover, and the answers then stay for 2 s.
  // Running 3 s therefore stops while they are on the screen and completed is still empty; a much
  // longer run would miss that stretch.
  Run(3);  // the countdown runs out
  ASSERT_TRUE(Controller().isOver);
  ASSERT_TRUE(completed.empty());
  for (Games::Lumora::GameItem* picture : {Controller().item1.get(), Controller().item2.get()}) {
    EXPECT_FALSE(MissedShown(picture, 0)) << "a found difference is not an answer";
    for (int i = 1; i < Controller().itemCount(); ++i) EXPECT_TRUE(MissedShown(picture, i)) << i;
  }
  Tap(EmptyPoint(1));  // a tap goes on at once
  EXPECT_EQ(completed, std::vector<bool>{true});
  // The tap has cut the 2 s of answers short. Running past the moment at which they would have
  // ended by themselves shows that the end is reported once, not again by the wait.
  Run(3);
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(ControllerTapsTest, AWinShowsNoAnswers) {
  StartLevel(1, NoIdleGuides);
  WaitPastInputGuard();
  for (int i = 0; i < Controller().itemCount(); ++i) {
    Tap(DiffPoint(1, i));
    Run(0.3);
  }
  // The last find does not report the win at once, since the marker sequence runs first; hence the
  // wait on a condition instead of a fixed time.
  ASSERT_TRUE(RunUntil([&] { return !completed.empty(); }));
  EXPECT_EQ(completed, std::vector<bool>{false});
  for (int i = 0; i < Controller().itemCount(); ++i) EXPECT_FALSE(MissedShown(Controller().item1.get(), i));
}

// Wins of level 2 (100 s, 1 s per wrong tap): the stars the play earned and the balance.
struct StarsCase {
  const char* name;
  int wrongTaps;
  double waitFirst;  // seconds before the first find
  int stars;
};
// GoogleTest finds this overload through the namespace of StarsCase and uses it to print the
// parameter, so a failure shows the case's name instead of its raw bytes.
void PrintTo(const StarsCase& c, std::ostream* os) { *os << c.name; }

// The base fixture already is a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ControllerStarsTest : public ControllerTapsTest, public ::testing::WithParamInterface<StarsCase> {};

// The player's data as the launch opens it, for the stars to land in.
void OpenPlayerData() {
  PrefsManager::inst().Initialize(false, std::nullopt);
  GameData::Instance().Init();
}

TEST_P(ControllerStarsTest, AWinEarnsStarsByTimeLeftAndWrongTapsAndAddsThemToTheBalance) {
  const StarsCase& c = GetParam();
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    NoIdleGuides(level);
    level.SetGameTime(100);
    level.SetErrRmTime(1);
  });
  OpenPlayerData();
  WaitPastInputGuard();
  // The balance is compared by its growth, so stars the player already had do not matter. It has
  // to be read after OpenPlayerData and before the win.
  const int before = GameData::Instance().Star();
  for (int i = 0; i < c.wrongTaps; ++i) {
    Tap(EmptyPoint(1));
    // The pause takes the next tap past the input guard; a tap inside it would cost nothing, and
    // the case would have fewer wrong taps than it says.
    Run(0.3);
  }
  Run(c.waitFirst);
  for (int i = 0; i < Controller().itemCount(); ++i) {
    Tap(DiffPoint(1, i));
    Run(0.3);
  }
  ASSERT_TRUE(RunUntil([&] { return !completed.empty(); }));
  EXPECT_EQ(completed, std::vector<bool>{false});
  EXPECT_EQ(Controller().earnedStars(), c.stars);
  EXPECT_EQ(GameData::Instance().Star() - before, c.stars);
}

// The numbers are wrong taps, seconds waited and stars expected. Of the 100 s, Slow waits 80 and
// so wins with less than 20 left; SlowAndSloppy waits 40 and pays 4 for its taps, which leaves
// less than 56. The names become part of the test names, so they must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Wins, ControllerStarsTest,
                         ::testing::Values(StarsCase{"FastAndClean", 0, 0, 3}, StarsCase{"Sloppy", 3, 0, 2},
                                           StarsCase{"Slow", 0, 80, 1}, StarsCase{"SlowAndSloppy", 4, 40, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerTapsTest, ATimeOutEarnsNoStars) {
  StartLevel(1, [](peskel::GameConfigLevel& level) {
    NoIdleGuides(level);
    level.SetGameTime(3);
  });
  OpenPlayerData();
  WaitPastInputGuard();
  const int before = GameData::Instance().Star();
  Tap(DiffPoint(1, 0));
  // Long enough for what is left of the 3 s countdown and for the 2 s of answers after it, so the
  // end has been reported when the stars are read.
  Run(6);
  ASSERT_EQ(completed, std::vector<bool>{true});
  EXPECT_EQ(Controller().earnedStars(), 0);
  EXPECT_EQ(GameData::Instance().Star(), before);
}

TEST_F(ControllerTapsTest, TapOnAFoundDifferenceDoesNothing) {
  StartLevel(1, NoIdleGuides);
  WaitPastInputGuard();
  Tap(DiffPoint(2, 0));
  ASSERT_EQ(Controller().Get(0), ItemStatus::Click);
  ASSERT_EQ(Controller().clickIndex, 1);
  const int left = Controller().gameTime;
  // One find marks the difference on both pictures, so the button is tapped again on each. The
  // guard is waited out every time, since otherwise it could be the reason why nothing was
  // charged.
  for (int picture : {1, 2}) {
    WaitPastInputGuard();
    Tap(DiffPoint(picture, 0));
    EXPECT_EQ(Controller().clickIndex, 1) << "picture " << picture;
    EXPECT_EQ(Controller().gameTime, left) << "picture " << picture << ": charged as a wrong tap";
  }
  EXPECT_EQ(Controller().Get(1), ItemStatus::None);
}

TEST_F(ControllerTapsTest, LastFindDisablesHintsAtOnceAndCompletesAfterTheMarkerSequence) {
  StartLevel(1, NoIdleGuides);
  const int need = Controller().successCnt();
  ASSERT_GE(need, 2);
  WaitPastInputGuard();
  for (int i = 0; i + 1 < need; ++i) {
    // The taps change between the pictures, i = 0 on picture 1 and i = 1 on picture 2, so finds
    // from either one count towards the same total. The last difference is left for the tap below.
    Tap(DiffPoint(1 + i % 2, i));
    Run(1.0);
  }
  ASSERT_FALSE(hints.empty());
  EXPECT_TRUE(hints.back()) << "hints are on while finds remain";
  // Emptied so that the entry read next can only come from the last find and not from the ones
  // before.
  hints.clear();
  Tap(DiffPoint(1, need - 1));
  ASSERT_FALSE(hints.empty());
  EXPECT_FALSE(hints.back());
  EXPECT_TRUE(Controller().isOver);

  // The effect flies around its circle and on (0.5 s + 0.5 s), then each marker flashes
  // (0.1 s + 0.08 s), then 0.2 s pass before the flow manager hears of it.
  const double sequenceEnd = 1.0 + need * 0.18;
  // With 5 differences the sequence would end at 1.0 + 5 * 0.18 = 1.9 s and the report would
  // follow at 2.1 s. The three checks would then fall at 1.85, 2.05 and 2.15 s, the last two on
  // either side of the report.
  Run(sequenceEnd - 0.05);
  EXPECT_TRUE(completed.empty()) << "completed before the marker sequence ended";
  Run(0.2);
  EXPECT_TRUE(completed.empty()) << "completed sooner than 0.2 s after the marker sequence";
  Run(0.1);
  EXPECT_EQ(completed, std::vector<bool>{false});
  for (const auto& marker : Controller().clickPoint->toggles) EXPECT_TRUE(marker->isOn());
}

}  // namespace
}  // namespace playtest
