// The rules of a play without a scene: the countdown, the finds and the guides.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "play/FindProgress.h"
#include "play/FlyEffect.h"
#include "play/PlayCountdown.h"
#include "play/PlayGuides.h"

namespace Games::Lumora {
namespace {

// Exercises the parts of a play that need no scene, each as a plain object. The countdown takes
// changes in seconds and reports a time-out, the find progress records which differences are found
// and when the play is won, and the guides read that progress to choose a difference to point at.
// Each object has to be started or reset before it is used. The last test checks the points of the
// circle flown from a start position.
TEST(PlayCountdownTest, ChangesApplyAndTheCountdownStopsAtZero) {
  struct Case {
    const char* name;
    std::int32_t start, errRmTime;
    std::vector<std::int32_t> changes;  // 0 stands for a wrong tap
    std::int32_t left;
    bool timedOut;
  };
  // With 3 s left, a wrong tap costing 5 s ends at 0 and not at -2. After a time-out the time
  // counts on from 0, so a continue of 60 s gives exactly 60.
  for (const Case& c : {
           Case{"ticks", 60, 5, {-1, -1, -1}, 57, false},
           Case{"a wrong tap costs its seconds", 60, 5, {0}, 55, false},
           Case{"two wrong taps cost twice", 60, 5, {0, 0}, 50, false},
           Case{"a wrong tap with less time left ends at zero", 3, 5, {0}, 0, true},
           Case{"the last tick ends the play", 1, 5, {-1}, 0, true},
           Case{"a continue after a time-out adds its seconds", 2, 5, {0, 60}, 60, false},
           Case{"a change of nothing keeps the time", 10, 5, {+0}, 5, false},
       }) {
    SCOPED_TRACE(c.name);
    PlayCountdown countdown;
    countdown.Start(c.start, c.errRmTime);
    bool timedOut = false;
    for (std::int32_t change : c.changes) {
      // Each result replaces the one before, so the check after the loop concerns the last change
      // alone: a continue that follows a time-out ends as not timed out.
      timedOut = countdown.Apply(change == 0 ? countdown.WrongTapChange() : change);
      EXPECT_GE(countdown.gameTime, 0);
    }
    EXPECT_EQ(countdown.gameTime, c.left);
    EXPECT_EQ(timedOut, c.timedOut);
  }
}

TEST(PlayCountdownTest, ATapRightAfterAnotherInputIsNoWrongTap) {
  // The first argument is the time of the tap and the second that of the earlier input. Gaps of
  // 0.1 s and 0.2 s are still guarded, and 0.25 s is past the guard.
  EXPECT_FALSE(PlayCountdown::PastInputGuard(10.1f, 10.0f));
  EXPECT_FALSE(PlayCountdown::PastInputGuard(10.2f, 10.0f));
  EXPECT_TRUE(PlayCountdown::PastInputGuard(10.25f, 10.0f));
}

TEST(FindProgressTest, AFindCountsOnceAndTakesTheNextMarker) {
  FindProgress finds;
  finds.Reset(3, 3);
  // The marker follows the order of the finds, not the index of the difference: difference 1,
  // found first, takes marker 0, and difference 0, found next, takes marker 1.
  const FindProgress::Find first = finds.Found(1);
  EXPECT_TRUE(first.counted);
  EXPECT_EQ(first.marker, 0);
  EXPECT_FALSE(first.complete);
  EXPECT_EQ(finds.Get(1), ItemStatus::Click);

  // A repeated find must not move clickIndex, or the next real find would skip a marker.
  const FindProgress::Find again = finds.Found(1);
  EXPECT_FALSE(again.counted);
  EXPECT_EQ(finds.clickIndex(), 1);

  EXPECT_FALSE(finds.Found(7).counted) << "no such difference";
  EXPECT_FALSE(finds.Found(-1).counted);
  EXPECT_EQ(finds.count(), 3);
  EXPECT_EQ(finds.clickIndex(), 1);

  EXPECT_EQ(finds.Found(0).marker, 1);
  const FindProgress::Find last = finds.Found(2);
  EXPECT_TRUE(last.complete);
  EXPECT_EQ(last.marker, 2);
}

TEST(FindProgressTest, ThePlayIsWonAtTheRequiredNumberOfFinds) {
  struct Case {
    const char* name;
    std::size_t differences;
    std::int32_t successCnt;
    std::vector<std::int32_t> found;
    bool complete;
  };
  // A play is won by the number of different finds, whichever they are: with 3 required of 5,
  // finding 4, 1 and 3 is enough while 0 and 2 stay open.
  for (const Case& c : {
           Case{"all required found", 3, 3, {2, 0, 1}, true},
           Case{"differences beyond the required number need not be found", 5, 3, {4, 1, 3}, true},
           Case{"one short", 5, 3, {4, 1}, false},
           Case{"the same one twice counts once", 3, 2, {1, 1}, false},
           Case{"more required than there are never completes", 2, 3, {0, 1}, false},
       }) {
    SCOPED_TRACE(c.name);
    FindProgress finds;
    finds.Reset(c.differences, c.successCnt);
    bool complete = false;
    // Found stands on the left of the || so that it runs for each index; the other way round,
    // finds after the winning one would be skipped.
    for (std::int32_t index : c.found) complete = finds.Found(index).complete || complete;
    EXPECT_EQ(complete, c.complete);
    EXPECT_EQ(finds.IsComplete(), c.complete);
  }
}

TEST(FindProgressTest, AGuidedFindSaysSoAndTheGuideCandidateIsTheLowestOpenDifference) {
  FindProgress finds;
  finds.Reset(4, 4);
  // The argument is the present candidate, which comes back unchanged when nothing is open; -1
  // stands for no candidate yet.
  EXPECT_EQ(finds.LowestOpen(-1), 0);
  finds.Set(0, ItemStatus::HandGuideClick);
  EXPECT_EQ(finds.LowestOpen(0), 1) << "a guided difference is not open";
  // The guided mark is read before the find overwrites it with its own status, so wasGuided
  // describes the state just before this find.
  EXPECT_TRUE(finds.Found(0).wasGuided);
  EXPECT_FALSE(finds.Found(1).wasGuided);
  finds.Found(2);
  finds.Found(3);
  EXPECT_EQ(finds.LowestOpen(3), 3) << "nothing open: the candidate stays";
  finds.Set(9, ItemStatus::Click);
  EXPECT_EQ(finds.count(), 4) << "an index the play does not have is not written";
}

TEST(FindProgressTest, EachOfTheFirstFiveFindsHasItsSound) {
  EXPECT_EQ(FindProgress::SoundOf(0), eAudioId::score_collect_0);
  EXPECT_EQ(FindProgress::SoundOf(3), eAudioId::score_collect_3);
  EXPECT_EQ(FindProgress::SoundOf(4), eAudioId::score_collect_4);
  // The index counts from 0, and from the fifth find on the last sound is used again.
  EXPECT_EQ(FindProgress::SoundOf(9), eAudioId::score_collect_4);
}

// Makes the settings of a level from the four values that vary between these tests; the leading
// flag is true throughout.
PlayGuides::Settings Level(std::int32_t guideCount, float idleTime, std::int32_t idleGuides, bool tutorial) {
  return {true, guideCount, idleTime, idleGuides, tutorial};
}

TEST(PlayGuidesTest, OnlyTheTutorialCountsItsGuidesDown) {
  FindProgress finds;
  finds.Reset(3, 3);
  for (bool tutorial : {true, false}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "other level");
    PlayGuides guides;
    // Two guides are allowed and the idle time is 0, so only the counted guides are in play.
    // Starting one takes the tutorial from 2 to 1 and leaves another level at 2.
    guides.Start(Level(2, 0, 0, tutorial));
    guides.ChooseCandidate(finds);
    ASSERT_TRUE(guides.WantsGuide());
    ASSERT_TRUE(guides.CanStart(finds));
    guides.Started();
    EXPECT_TRUE(guides.isGuideing());
    EXPECT_FALSE(guides.WantsGuide()) << "one guide at a time";
    EXPECT_EQ(guides.guideCount(), tutorial ? 1 : 2);
    guides.Stopped();
    EXPECT_TRUE(guides.WantsGuide());
  }
}

TEST(PlayGuidesTest, AGuideNeedsACandidateThatIsNotFound) {
  FindProgress finds;
  finds.Reset(2, 2);
  PlayGuides guides;
  guides.Start(Level(1, 0, 0, false));
  EXPECT_FALSE(guides.CanStart(finds)) << "no candidate chosen yet";
  guides.ChooseCandidate(finds);
  EXPECT_EQ(guides.guideIndex(), 0);
  // The candidate was chosen while it was open. CanStart looks at the progress again, so a
  // difference found in the meantime is not pointed at.
  finds.Found(0);
  EXPECT_FALSE(guides.CanStart(finds));
  guides.Start(Level(0, 0, 0, false));
  EXPECT_FALSE(guides.WantsGuide()) << "a level without guides";
}

TEST(PlayGuidesTest, IdleGuidesComeAfterTheIdleTimeAsOftenAsTheLevelAllows) {
  FindProgress finds;
  finds.Reset(4, 4);
  struct Case {
    const char* name;
    PlayGuides::Settings level;
    int due;  // of 5 idle spells
  };
  // An allowance of -1 has no limit, 2 runs out after two of the five spells, and 0 gives none. An
  // idle time of 0 turns idle guides off, as the tutorial does even with an allowance of -1.
  for (const Case& c : {Case{"unlimited", Level(0, 3, -1, false), 5}, Case{"two", Level(0, 3, 2, false), 2},
                        Case{"none", Level(0, 3, 0, false), 0}, Case{"no idle time", Level(0, 0, -1, false), 0},
                        Case{"never in the tutorial", Level(0, 3, -1, true), 0}}) {
    SCOPED_TRACE(c.name);
    PlayGuides guides;
    guides.Start(c.level);
    guides.ChooseCandidate(finds);
    EXPECT_FALSE(guides.IdleGuideDue(2.5f, false, finds.count())) << "before the idle time";
    int due = 0;
    for (int spell = 0; spell < 5; ++spell) {
      // A spell that is due is reported back through IdleGuideShown, so that a limited allowance
      // is used up; the remaining spells then fall through here.
      if (!guides.IdleGuideDue(3.5f, false, finds.count())) continue;
      ++due;
      guides.IdleGuideShown();
    }
    EXPECT_EQ(due, c.due);
  }
  PlayGuides guides;
  guides.Start(Level(0, 3, -1, false));
  guides.ChooseCandidate(finds);
  // 9 s is far beyond the idle time of 3 s and the allowance is unlimited, so only the pause, and
  // further down the guide being shown, can hold the idle guide back.
  EXPECT_FALSE(guides.IdleGuideDue(9, true, finds.count())) << "paused";
  guides.Started();
  EXPECT_FALSE(guides.IdleGuideDue(9, false, finds.count())) << "a guide is shown";
}

TEST(FlyCircleTest, TheCircleBesideTheStartGoesRoundTowardsTheMiddle) {
  // Both sides of the middle are tried because the circle is mirrored: a start at x = 300 has its
  // centre at 250, a start at -300 at -250.
  for (float x : {300.0f, -300.0f}) {
    SCOPED_TRACE(x);
    const std::vector<engine::Vector2> points = FlyCircle({x, 50});
    ASSERT_EQ(points.size(), 12u);
    const engine::Vector2 centre{x > 0 ? x - 50 : x + 50, 50};
    for (const auto& p : points) EXPECT_NEAR(engine::Vector2::Distance(p, centre), kFlyCircleUnit, 0.01f);
    // The first point is on the far side of the centre from the middle; the next one is
    // above it.
    EXPECT_NEAR(points[0].x, centre.x + (x > 0 ? kFlyCircleUnit : -kFlyCircleUnit), 0.01f);
    EXPECT_NEAR(points[0].y, centre.y, 0.01f);
    // Going up from the far side leads over the top of the circle towards the middle, whichever
    // side the start is on.
    EXPECT_GT(points[1].y, points[0].y);
  }
}

}  // namespace
}  // namespace Games::Lumora
