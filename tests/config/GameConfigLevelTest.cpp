/*
 * Exercises a level record on its own, with no files or registered configuration: which id it
 * answers with, what it takes over from a model, and how its asset paths are put together. Filling
 * is tried both directly and through the IConfigLevel interface, where the source may be another
 * type and must be rejected. Most cases start from one shared model.
 */
#include "config/GameConfigLevel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "config/ConfigExtend.h"

namespace {

using peskel::GameConfigLevel;

// The values are mostly non-zero or true, so a field that Fill leaves out shows up as a
// difference. The count of 5 and the rectangle list are there to show what a copy does not take
// over.
GameConfigLevel Model() {
  GameConfigLevel m;
  m.SetUId(12);
  m.SetWorldId(2);
  m.SetSuccessCnt(5);
  m.SetIsGuide(true);
  m.SetIsHand(true);
  m.SetIsInPackage(true);
  m.SetGuideCount(1);
  m.SetNoClickGuideTime(8);
  m.SetNoClickGuideCount(-1);
  m.SetGameTime(90);
  m.SetErrRmTime(7);
  m.SetGroupName("sea");
  m.SetGroupId(4);
  m.SetGroupIndex(3);
  m.SetRects({{1, 2, 40, 40, 0}});
  return m;
}

TEST(GameConfigLevel, IdIsTheOwnIdUnlessTheLevelIsGenerated) {
  GameConfigLevel level = Model();
  EXPECT_FALSE(level.isTemp());
  EXPECT_EQ(level.Id(), 12);
  // Storing a temporary id changes nothing by itself; Id switches from 12 to 99 only once the
  // level is marked as temporary.
  level.SetTempUID(99);
  EXPECT_EQ(level.Id(), 12);
  level.SetIsTemp(true);
  EXPECT_EQ(level.Id(), 99);
}

TEST(GameConfigLevel, AGeneratedCopyKeepsTheModelsPicturesAndTimingAndNeedsThreeFinds) {
  GameConfigLevel model = Model();
  GameConfigLevel copy;
  IConfigLevel& filled = static_cast<IConfigLevel&>(copy).Fill(40, model, true);
  EXPECT_EQ(&filled, &copy);

  EXPECT_EQ(copy.uId(), 40);
  // uId is the new 40, but Id gives 12: the three-argument Fill with true marks the copy as
  // temporary and stores the model's id as its tempUID.
  EXPECT_EQ(copy.Id(), 12);
  EXPECT_EQ(copy.tempUID(), 12);
  EXPECT_TRUE(copy.isTemp());
  EXPECT_EQ(copy.successCnt(), 3);
  EXPECT_FALSE(copy.isGuide());
  EXPECT_FALSE(copy.isInPackage());
  EXPECT_TRUE(copy.GetRects().empty());

  EXPECT_EQ(copy.worldId(), model.worldId());
  EXPECT_EQ(copy.isHand(), model.isHand());
  EXPECT_EQ(copy.guideCount(), model.guideCount());
  EXPECT_EQ(copy.noClickGuideTime(), model.noClickGuideTime());
  EXPECT_EQ(copy.noClickGuideCount(), model.noClickGuideCount());
  EXPECT_EQ(copy.gameTime(), model.gameTime());
  EXPECT_EQ(copy.errRmTime(), model.errRmTime());
  EXPECT_EQ(copy.groupName(), model.groupName());
  EXPECT_EQ(copy.groupId(), model.groupId());
  EXPECT_EQ(copy.groupIndex(), model.groupIndex());
  EXPECT_EQ(copy.GetConfigPath(), model.GetConfigPath());
}

TEST(GameConfigLevel, TheTwoArgumentFillLeavesTheGeneratedMarksAlone) {
  GameConfigLevel copy;
  copy.Fill(41, Model());
  EXPECT_EQ(copy.uId(), 41);
  EXPECT_EQ(copy.successCnt(), 3);
  EXPECT_FALSE(copy.isTemp());
  // The temporary id keeps its initial -1 and the mark stays off, so Id falls back to the new uId,
  // 41.
  EXPECT_EQ(copy.tempUID(), -1);
  EXPECT_EQ(copy.Id(), 41);
}

TEST(GameConfigLevel, FillingFromAnotherKindOfLevelRaisesTheConvertError) {
  // This type shares only the interface with GameConfigLevel, so the conversion inside Fill has to
  // fail.
  struct OtherLevel : IConfigLevel {
    std::int32_t uId() const override { return 1; }
    std::int32_t worldId() const override { return 1; }
    bool isGuide() const override { return false; }
    IConfigLevel& Fill(std::int32_t, const IConfigLevel&, bool) override { return *this; }
  } other;
  GameConfigLevel copy;
  try {
    static_cast<IConfigLevel&>(copy).Fill(3, other, true);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    std::string message = e.what();
    EXPECT_EQ(message.rfind(" convert level<T:GameConfigLevel> to ", 0), 0u) << message;
    // Only the end of the type name is matched, because the text before it is left open by this
    // test.
    EXPECT_NE(message.find("OtherLevel failed. "), std::string::npos) << message;
  }
  // The error is raised before the id is written, so a failed fill leaves the target's uId at 0
  // and not 3.
  EXPECT_EQ(copy.uId(), 0);
}

TEST(GameConfigLevel, PathsRepeatTheGroupNameAndAppendTheIndexAndThePictureNumber) {
  struct Case {
    const char* group;
    int index;
    const char* config;
  };
  // The index is joined with a dash and printed as it is, so 0 is kept and -3 gives a double dash,
  // \"g1--3\".
  const Case cases[] = {
      {"garden", 12, "Assets/Editor Default Resources/Lumora/garden/garden-12"},
      {"night sky", 0, "Assets/Editor Default Resources/Lumora/night sky/night sky-0"},
      {"g1", -3, "Assets/Editor Default Resources/Lumora/g1/g1--3"},
  };
  for (const auto& c : cases) {
    GameConfigLevel level;
    level.SetGroupName(c.group);
    level.SetGroupIndex(c.index);
    EXPECT_EQ(level.GetConfigPath(), c.config);
    EXPECT_EQ(level.Get1ImgPath(), std::string(c.config) + "-1");
    EXPECT_EQ(level.Get2ImgPath(), std::string(c.config) + "-2");
  }
}

}  // namespace
