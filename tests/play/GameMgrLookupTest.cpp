// The flow manager's lookups: managers and configurations by game kind, the current world
// and level, their names and the last-world / last-level questions.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "FlowTestSupport.h"
#include "config/ConfigExtend.h"
#include "config/GameConfigLevel.h"
#include "config/GameConfigWorld.h"
#include "play/GameMgr.h"
#include "play/LumoraManager.h"

namespace flowtest {
namespace {

// Checks how the flow manager turns a game kind into a manager and a configuration, and how it
// turns currentWorldId and currentLevelIndex into a world, a level and their names. The tests
// write those two fields directly on the shared instance and then ask, so the answers depend on
// whatever was written last. The table has to be loaded with Start before a world, a level or
// progress is asked for.
class GameMgrLookupTest : public FlowTest {};

// Returns the message of the std::invalid_argument that the call throws. Another exception type is
// not caught and fails the test, and a call that throws nothing gives a text that matches no
// expected message.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "<no error>";
}

TEST_F(GameMgrLookupTest, AKindWithoutAManagerRaisesWithTheKindsName) {
  GameMgr& mgr = GameMgr::Instance();
  struct Case {
    GameType type;
    std::string manager;
    std::string config;
  };
  // UNKNOW appears in the message by name, while the value cast from 7 appears as its number.
  for (const Case& c : {Case{GameType::UNKNOW, "create game manager  ‘UNKNOW’ failed.",
                             "get game config  ‘UNKNOW’ failed."},
                        Case{static_cast<GameType>(7), "create game manager  ‘7’ failed.",
                             "get game config  ‘7’ failed."}}) {
    EXPECT_EQ(ErrorOf([&] { mgr.GetManager(c.type); }), c.manager);
    EXPECT_EQ(ErrorOf([&] { mgr.GetGameConfig(c.type); }), c.config);
    // A failed lookup must leave no entry behind. count() is used because it adds nothing to the
    // cache itself.
    EXPECT_EQ(mgr.managerCache.count(c.type), 0u);
  }
}

TEST_F(GameMgrLookupTest, LumoraIsServedByOneCachedManagerThatIsAlsoItsConfiguration) {
  GameMgr& mgr = GameMgr::Instance();
  IGameMgr& first = mgr.GetManager(GameType::LUMORA);
  // Addresses are compared, not contents: a second manager with equal data would fail here.
  EXPECT_EQ(&first, &mgr.GetManager(GameType::LUMORA));
  EXPECT_EQ(mgr.managerCache.at(GameType::LUMORA), &first);
  EXPECT_EQ(dynamic_cast<LumoraManager*>(&first), &LumoraManager::Instance());
  EXPECT_EQ(&mgr.GetGameConfig(GameType::LUMORA), static_cast<IGameConfig*>(&LumoraManager::Instance()));
  // The configuration lookups of the rest of the game go through the flow manager.
  EXPECT_EQ(&ConfigExtend::Get(GameType::LUMORA), static_cast<IGameConfig*>(&LumoraManager::Instance()));
}

TEST_F(GameMgrLookupTest, CurrentWorldAndLevelNamesAndLastQuestions) {
  // The uIds run on across the worlds, 1 to 3 and then 4 and 5, while the level index starts again
  // from 0 in each world.
  Start(Table({{3}, {2}}, 10));
  GameMgr& mgr = GameMgr::Instance();
  struct Case {
    std::int32_t world, index;
    std::int32_t uId;
    std::string name, current;
    bool lastWorld, lastLevel;
  };
  // The name counts from 1 within the world and the "world-index" text from 0: world 2 at index 0
  // is uId 4, "第1关" and "2-0". The last level of world 1 is not in the last world, so the two
  // questions are answered separately.
  for (const Case& c : {Case{1, 0, 1, "第1关", "1-0", false, false}, Case{1, 2, 3, "第3关", "1-2", false, true},
                        Case{2, 0, 4, "第1关", "2-0", true, false}, Case{2, 1, 5, "第2关", "2-1", true, true}}) {
    SCOPED_TRACE(c.current);
    mgr.currentWorldId = c.world;
    mgr.currentLevelIndex = c.index;
    ASSERT_NE(mgr.GetCurWorld(), nullptr);
    EXPECT_EQ(mgr.GetCurWorld()->uId(), c.world);
    EXPECT_EQ(mgr.GetCurLevel()->uId(), c.uId);
    ASSERT_NE(mgr.GetCurLevelTo<peskel::GameConfigLevel>(), nullptr);
    EXPECT_EQ(mgr.GetCurLevelTo<peskel::GameConfigLevel>()->uId(), c.uId);
    EXPECT_NE(mgr.GetCurWorldTo<peskel::GameConfigWorld>(), nullptr);
    EXPECT_EQ(mgr.GetGameName(), c.name);
    EXPECT_EQ(mgr.CurrentLevel(), c.current);
    EXPECT_EQ(mgr.IsLastWorld(), c.lastWorld);
    EXPECT_EQ(mgr.IsLastLevelInWorld(), c.lastLevel);
  }
  // An index outside the world is the configuration's lookup error; it is not caught.
  mgr.currentLevelIndex = 2;
  // World 2 has two levels, at indices 0 and 1, so index 2 is the first one past its end.
  mgr.currentWorldId = 2;
  EXPECT_THROW(mgr.GetCurLevel(), std::out_of_range);
}

TEST_F(GameMgrLookupTest, ProgressMarksALevelOnlyFromTheCompletedCountOn) {
  Start(Table({{4}}, 10));
  GameMgr& mgr = GameMgr::Instance();
  EXPECT_EQ(mgr.GetProgress(1), 0);
  // Progress is a count of levels while SetProgress takes an index: completing index 0 and then
  // index 1 leaves a count of 2. The return value tells whether the count changed.
  EXPECT_TRUE(mgr.SetProgress(1, 0));
  EXPECT_TRUE(mgr.SetProgress(1, 1));
  EXPECT_EQ(mgr.GetProgress(1), 2);
  // Replaying a level below the count changes nothing.
  EXPECT_FALSE(mgr.SetProgress(1, 0));
  EXPECT_EQ(mgr.GetProgress(1), 2);
  mgr.currentWorldId = 1;
  // Without an argument the world is taken from currentWorldId, which is why that is set first.
  EXPECT_EQ(mgr.GetProgress(), 2);
}

}  // namespace
}  // namespace flowtest
