// The player data: a new player's document, the vitality refill, balance changes and their
// events, world locks, level lookups, and saving (offline, on pause, after a restart).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../ui/ContentDialogs.h"
#include "config/ConfigExtend.h"
#include "platform/core/Clock.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/Engine.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "ProgressTestConfig.h"
#include "launch/scenes/GameUIHooks.h"
#include "TestHost.h"
#include "ui/DialogViews.h"
#include "ui/HUIEventManager.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"
#include "util/GameUtil.h"
#include "util/Singleton.h"

namespace {

using progresstest::TestConfig;
using progresstest::WorldPlan;

// Runs GameData on a save file in the test host's data folder and compares the progress in memory
// with what the file holds. The fixture installs a small level configuration; Start opens the
// store and loads the player data, Restart drops the singletons and loads again, and
// StoredDocument decodes the file without asking GameData. The configuration has to be installed
// and the store initialized before Init. Derived fixtures add event listening, tips on a canvas or
// a larger configuration. kNow is the test clock's time in whole seconds, the unit of
// lastRecoverVitTime.
constexpr std::int64_t kNow = testsupport::kTestEpochMs / 1000;

// Keeps the configuration as a member, so a test can add worlds and levels between two starts and
// have the next load see them.
class GameDataTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    config.Install();
    GameUIHooks::InstallProgressReports();
  }
  // Undoes what is set for the whole process: the report hooks, the configuration source and a
  // forced network state. Left in place, they would carry over into the next test.
  void TearDown() override {
    ProgressReport::SetHooks({});
    ConfigExtend::ClearGameConfigSource();
    engine::Device::SetInternetReachability(std::nullopt);
    HostTest::TearDown();
  }

  // Opens the store and loads the player data, as the launch does.
  GameData& Start() {
    PrefsManager::inst().Initialize(false, std::nullopt);
    GameData::Instance().Init();
    return GameData::Instance();
  }
  // A new process on the same data folder.
  GameData& Restart() {
    // Destroys the GameData object too, so references obtained before this call dangle. Use the
    // returned one.
    util::SingletonRegistry::DestroyAll();
    // Drops what was cached from the configuration, so that levels added since the last start are
    // seen.
    ConfigExtend::UnloadCache(config);
    return Start();
  }
  // The progress document as it is in the file now.
  std::optional<PrefsInfo> StoredDocument() {
    // An unreadable file is decoded as empty text, so the caller gets no document instead of an
    // exception.
    auto model = PrefsCodec::Decode(engine::ReadFile(PrefsManager::FilePath()).value_or(""), std::nullopt);
    if (!model) return std::nullopt;
    for (const auto& item : model->StringData) {
      // The progress document is JSON text stored as a string value inside the save file, so it
      // needs a second parse after the file itself is decoded.
      if (item.Key == "user_GamePrefs") return nlohmann::json::parse(item.Value).get<PrefsInfo>();
    }
    return std::nullopt;
  }

  // Each entry gives the world's id, its number of levels, whether the unlock rule can open it,
  // and the stars it needs. Level ids run on across worlds: 1 to 3, then 4 and 5, then 6 and 7.
  TestConfig config{{{1, 3, true, 10}, {2, 2, true, 4}, {3, 2, false, 0}}};
};

TEST_F(GameDataTest, NewPlayerStartsWithTheStartingValuesAndEveryConfiguredLevel) {
  GameData& data = Start();
  EXPECT_TRUE(data.hasInit);
  EXPECT_EQ(data.Vit(), 5);
  EXPECT_EQ(data.Star(), 0);
  EXPECT_EQ(data.Coin(), 50);
  EXPECT_EQ(data.prefsInfo.lastRecoverVitTime, kNow);
  EXPECT_EQ(data.prefsInfo.version, 1);

  PrefsGameInfo* game = data.GetGameInfo(GameType::LUMORA);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->version, 1);
  EXPECT_TRUE(game->IsUnlock);
  ASSERT_EQ(game->worlds.size(), 3u);
  // The id keeps counting across worlds while index starts again at 0 in each, so the first level
  // of world 2 has id 4 and index 0.
  std::int32_t expectedId = 1;
  for (std::size_t w = 0; w < game->worlds.size(); ++w) {
    const PrefsWorldInfo& world = game->worlds[w];
    EXPECT_EQ(world.worldId, config.Worlds()[w]->uId());
    ASSERT_EQ(world.levels.size(), config.Worlds()[w]->Levels().size());
    for (std::size_t i = 0; i < world.levels.size(); ++i) {
      const PrefsLevelInfo& level = world.levels[i];
      EXPECT_EQ(level.Id, expectedId++);
      EXPECT_EQ(level.worldId, world.worldId);
      EXPECT_EQ(level.index, static_cast<std::int32_t>(i));
      EXPECT_FALSE(level.IsTemp);
      EXPECT_FALSE(level.IsCompleted);
    }
  }
  // A missing file gives an empty optional, which differs from any document, so this also proves
  // the file exists.
  EXPECT_EQ(StoredDocument(), data.prefsInfo) << "the prepared document is written at start-up";
}

TEST_F(GameDataTest, LevelsConfiguredLaterAreAddedAndGeneratedLevelsRestored) {
  {
    GameData& first = Start();
    // World 3, index 1: the last configured level so far, with id 7. The update below must add
    // behind it without losing this completion.
    first.SetLevelCompleted(GameType::LUMORA, 3, 1);
    first.SaveData(true);
  }
  // A content update: one more level in the last world and a new world.
  config.AddLevel(config.World(2));
  config.AddWorld({4, 2});
  std::vector<std::pair<std::int32_t, std::int32_t>> restored;
  // Restart's steps are written out here so that the restorer can be set before the load that
  // calls it.
  util::SingletonRegistry::DestroyAll();
  ConfigExtend::UnloadCache(config);
  GameData::SetTempConfigRestorer([&](PrefsGameInfo& info, std::int32_t world, std::int32_t index) {
    EXPECT_EQ(info.gId, GameType::LUMORA);
    restored.emplace_back(world, index);
  });
  engine::LogCapture log;
  GameData& data = Start();
  PrefsGameInfo* game = data.GetGameInfo(GameType::LUMORA);
  ASSERT_EQ(game->worlds.size(), 4u);
  ASSERT_EQ(game->worlds[2].levels.size(), 3u);
  // The added level continues the ids at 8 and takes index 2 in world 3, with all its flags off.
  EXPECT_EQ(game->worlds[2].levels[2], (PrefsLevelInfo{8, 3, 2, false, false, false}));
  EXPECT_EQ(game->worlds[3].worldId, 4);
  EXPECT_EQ(game->worlds[3].levels.size(), 2u);
  EXPECT_TRUE(game->worlds[2].levels[1].IsCompleted) << "stored progress is kept";
  // One call, for the last level of the last world: world 4 has two levels, so the index is 1.
  EXPECT_EQ(restored, (std::vector<std::pair<std::int32_t, std::int32_t>>{{4, 1}}));
  EXPECT_EQ(data.prefsInfo.version, 1) << "no new record, no new version";
  // The three levels are the one added to world 3 and the two that came with world 4.
  EXPECT_TRUE(log.Contains("LUMORA stored progress gets the 1 worlds and 3 levels configured since"));
  EXPECT_EQ(StoredDocument(), data.prefsInfo) << "the grown document is written at start-up";

  data.SetLevelCompleted(GameType::LUMORA, 3, 2);
  EXPECT_FALSE(log.Contains("GetLevel")) << "a level of the update records its completion";
  // Index 1 from before the update and index 2 from just now.
  EXPECT_EQ(data.GetCompletedCount(GameType::LUMORA, 3), 2);
}

TEST_F(GameDataTest, AnEntryOfAGeneratedLevelBecomesTheLevelConfiguredAtItsPlace) {
  GameData& first = Start();
  PrefsWorldInfo& last = first.GetGameInfo(GameType::LUMORA)->worlds[2];
  // World 3 has two configured levels, so index 2 lies one past them, at the place the added level
  // will take.
  last.levels.push_back({99, 3, 2, false, true, true});  // generated after the last level, completed
  first.SaveData(true);
  config.AddLevel(config.World(2));
  GameData& data = Restart();
  // The entry at index 2 trades its id 99 for the configured 8 and loses its last flag, but keeps
  // its completion. Comparing the whole list also shows that no second entry for that place was
  // added.
  EXPECT_EQ(data.GetGameInfo(GameType::LUMORA)->worlds[2].levels,
            (std::vector<PrefsLevelInfo>{{6, 3, 0, false, false, false},
                                         {7, 3, 1, false, false, false},
                                         {8, 3, 2, false, true, false}}));
}

TEST_F(GameDataTest, KindWithoutConfigurationLeavesTheDocumentUnchanged) {
  // SetUp has already installed a source, so it is removed again before the load.
  ConfigExtend::ClearGameConfigSource();
  PrefsManager::inst().Initialize(false, std::nullopt);
  EXPECT_ANY_THROW(GameData::Instance().Init());
  // The flag stays off after the throw, and the list of games stays empty instead of half filled.
  EXPECT_FALSE(GameData::Instance().hasInit);
  EXPECT_TRUE(GameData::Instance().prefsInfo.games.empty());
}

// Both clock fields count seconds back from kNow, so a negative number puts the clock in the
// future.
struct RefillCase {
  const char* name;
  std::int32_t vit;
  std::int64_t secondsAgo;
  std::int32_t expectedVit;
  std::int64_t expectedClockAgo;
};
void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

class GameDataRefillTest : public GameDataTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(GameDataRefillTest, AddsOnePerWholeMinuteUpToFive) {
  const auto& c = GetParam();
  GameData& data = Start();
  data.SetVit(c.vit);
  // Set after the vitality, so that the case's clock stands whatever SetVit does to it.
  data.prefsInfo.lastRecoverVitTime = kNow - c.secondsAgo;
  data.CheckRecoverVit(false);
  EXPECT_EQ(data.Vit(), c.expectedVit);
  EXPECT_EQ(data.prefsInfo.lastRecoverVitTime, kNow - c.expectedClockAgo);
}

// 185 s hold three whole minutes, so 2 becomes 5; ten minutes would give 12 and stop at 5. 125 s
// give 2, and the clock moves to now, losing the odd 5 s. After 59 s, or with the clock ahead,
// neither value changes. At 5 or more the clock still moves to now, and 7 is not cut down.
INSTANTIATE_TEST_SUITE_P(Cases, GameDataRefillTest,
                         ::testing::Values(RefillCase{"From2After185s", 2, 185, 5, 0},
                                           RefillCase{"From2After10min", 2, 600, 5, 0},
                                           RefillCase{"From0After125sDropsTheRest", 0, 125, 2, 0},
                                           RefillCase{"LessThanAMinute", 3, 59, 3, 59},
                                           RefillCase{"ClockInTheFuture", 3, -120, 3, -120},
                                           RefillCase{"FullRestartsTheClock", 5, 1000, 5, 0},
                                           RefillCase{"AboveFiveStaysAbove", 7, 1000, 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, SpendingVitalityRestartsTheRefillClock) {
  GameData& data = Start();
  // These 50 s must not count towards the next refill: the spending moves the clock to now, so a
  // full minute has to pass from there.
  data.prefsInfo.lastRecoverVitTime = kNow - 50;
  data.AddVit(-1, "start_game");
  EXPECT_EQ(data.Vit(), 4);
  EXPECT_EQ(data.prefsInfo.lastRecoverVitTime, kNow);
}

TEST_F(GameDataTest, RefillTimeText) {
  GameData& data = Start();
  EXPECT_EQ(data.GetRecoverVitTime(), "0:00") << "full";
  data.SetVit(3);
  data.prefsInfo.lastRecoverVitTime = kNow - 75;
  // 75 s since the clock are written as one minute and fifteen seconds. The text is not capped at
  // the one-minute refill step.
  EXPECT_EQ(data.GetRecoverVitTime(), "1:15");
}

// Holds a copy of the parameters, so they can be read after the dispatch has ended.
struct BalanceEvent {
  enUIEventID id;
  stUIEventParams par;
};

class GameDataEventsTest : public GameDataTest {
protected:
  // The handler captures the fixture and appends to one list whatever the id, so the list also
  // shows the order in which different balances reported.
  void Listen(enUIEventID id) {
    HUIEventManager::Instance().AddUIEventListener(id, HUIEventManager::OnUIEventHandler([this, id](HUIEvent& e) {
      events.push_back({id, e.m_eventParams});
    }));
  }
  std::vector<BalanceEvent> events;
};

TEST_F(GameDataEventsTest, DelayedCoinChangeHappensWithItsEventAfterTheDelay) {
  GameData& data = Start();
  Listen(enUIEventID::Data_PlayerCoin_Changed);
  data.AddCoin(5, "level_complete", true, 1.0f);
  Frames(1);
  EXPECT_EQ(data.Coin(), 50);
  // Together with the single frame this stays just short of the 1.0 s delay; the next 0.2 s cross
  // it.
  Run(0.9);
  EXPECT_EQ(data.Coin(), 50) << "not before the second has passed";
  EXPECT_TRUE(events.empty());
  Run(0.2);
  EXPECT_EQ(data.Coin(), 55);
  ASSERT_EQ(events.size(), 1u);
  // The first number is the balance before the change and the second the one after it. Both belong
  // to the moment the delay ends, and the delay itself travels along as the float.
  EXPECT_EQ(events[0].par.int_param1, 50);
  EXPECT_EQ(events[0].par.int_param2, 55);
  EXPECT_TRUE(events[0].par.bool_param1);
  EXPECT_FLOAT_EQ(events[0].par.float_param1, 1.0f);
  EXPECT_EQ(events[0].par.source, "level_complete");
}

TEST_F(GameDataEventsTest, ImmediateChangesAndTheirEvents) {
  GameData& data = Start();
  for (auto id : {enUIEventID::Data_PlayerVit_Changed, enUIEventID::Data_PlayerCoin_Changed,
                  enUIEventID::Data_PlayerStar_Changed}) {
    Listen(id);
  }
  // 5 + 2 gives 7: the limit of five belongs to the refill and does not hold back an addition.
  data.AddVit(2, "btn_add", true, 0);
  data.AddStar(-3, "test", true);
  data.AddCoin(-60, "spend", false);  // no event, and no clamping
  EXPECT_EQ(data.Vit(), 7);
  EXPECT_EQ(data.Star(), -3);
  EXPECT_EQ(data.Coin(), -10);
  // Three changes but two events, because the coin change asked for none.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].id, enUIEventID::Data_PlayerVit_Changed);
  EXPECT_EQ(events[0].par.int_param1, 5);
  EXPECT_EQ(events[0].par.int_param2, 7);
  EXPECT_EQ(events[0].par.source, "btn_add");
  EXPECT_EQ(events[1].id, enUIEventID::Data_PlayerStar_Changed);
  EXPECT_EQ(events[1].par.int_param2, -3);
}

// isTop says whether a refusal may show the tip, and tip says whether one is expected.
struct VitCase {
  const char* name;
  std::int32_t vit;
  bool isTop;
  bool expected;
  bool tip;
};
void PrintTo(const VitCase& c, std::ostream* os) { *os << c.name; }

// With the real tip view of the content package on a canvas.
class GameDataCheckVitTest : public GameDataTest, public ::testing::WithParamInterface<VitCase> {
protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Needs the host set up by the base class, so it comes after that call.
    ASSERT_TRUE(testsupport::UseContentDialogs());
  }
};

TEST_P(GameDataCheckVitTest, TrueWithVitalityElseTheTipWhenAsked) {
  const auto& c = GetParam();
  GameData& data = Start();
  data.SetVit(c.vit);
  EXPECT_EQ(data.CheckVit(c.isTop), c.expected);
  std::shared_ptr<TipContext> tip = TipsManager::GetSingleton().curTip;
  // Compares presence first, so that a missing tip fails here instead of skipping the text check
  // below unnoticed.
  ASSERT_EQ(tip != nullptr, c.tip);
  if (tip) {
    EXPECT_EQ(tip->content, "体力不足!");
  }
  EXPECT_EQ(data.Vit(), c.vit) << "checking spends nothing";
}

// One is enough to pass. Zero and -1 are both refused, so the check is for more than zero and not
// merely for a value other than zero.
INSTANTIATE_TEST_SUITE_P(Cases, GameDataCheckVitTest,
                         ::testing::Values(VitCase{"One", 1, true, true, false},
                                           VitCase{"ZeroOnTop", 0, true, false, true},
                                           VitCase{"ZeroQuiet", 0, false, false, false},
                                           VitCase{"Negative", -1, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// storedUnlock is the flag in the save, unlockByLogic lets the rule decide as well. The expected
// value is about being locked, the opposite sense of the flag.
struct LockCase {
  const char* name;
  std::int32_t worldId;
  std::int32_t stars;
  int completed;  // levels of the world completed, from index 0
  bool storedUnlock;
  bool unlockByLogic;
  bool expectedLocked;
};
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class GameDataWorldLockTest : public GameDataTest, public ::testing::WithParamInterface<LockCase> {};

// World 2 needs 4 stars or both of its levels completed: 4 stars alone open it, 3 stars with one
// level do not, and two levels open it with no stars. World 3 stays locked even with 100 stars and
// all levels done, unless its stored flag is set.
TEST_P(GameDataWorldLockTest, StoredFlagOrTheUnlockRule) {
  const auto& c = GetParam();
  GameData& data = Start();
  data.SetStar(c.stars);
  PrefsGameInfo* game = data.GetGameInfo(GameType::LUMORA);
  for (int i = 0; i < c.completed; ++i) ASSERT_TRUE(game->SetLevelCompleted(c.worldId, i));
  // Written after the completions, so the case's value is what IsWorldLock finds.
  game->GetWorld(c.worldId)->IsUnlock = c.storedUnlock;

  EXPECT_EQ(data.IsWorldLock(GameType::LUMORA, c.worldId, c.unlockByLogic), c.expectedLocked);
  // Asking is not a pure read: a world found open by the rule gets its flag set, while a locked
  // one keeps it off.
  EXPECT_EQ(game->GetWorld(c.worldId)->IsUnlock, c.storedUnlock || !c.expectedLocked) << "an unlock is stored";
  // CheckUnlockWorld is compared only where the rule takes part. With the rule off, world 1 is
  // reported locked although its rule would open it, so the two answers need not agree.
  if (c.unlockByLogic) {
    EXPECT_EQ(data.CheckUnlockWorld(GameType::LUMORA, c.worldId), !c.expectedLocked);
  }
}

// Worlds: 1 (3 levels, needs 10 stars), 2 (2 levels, needs 4 stars), 3 (2 levels, never by rule).
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataWorldLockTest,
    ::testing::Values(LockCase{"WorldOneUnlocksWithNoStars", 1, 0, 0, false, true, false},
                      LockCase{"WithoutLogicTheStoredFlag", 1, 0, 0, false, false, true},
                      LockCase{"EnoughStars", 2, 4, 0, false, true, false},
                      LockCase{"TooFewStars", 2, 3, 1, false, true, true},
                      LockCase{"AllLevelsCompleted", 2, 0, 2, false, true, false},
                      LockCase{"RuleNeverForNeedUnlockFalse", 3, 100, 2, false, true, true},
                      LockCase{"StoredFlagOpensNeedUnlockFalse", 3, 0, 0, true, true, false},
                      LockCase{"StoredFlagWithoutLogic", 2, 0, 0, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, LevelCompletionAndFailedLookups) {
  GameData& data = Start();
  engine::LogCapture log;
  data.SetLevelCompleted(GameType::LUMORA, 2, 1);
  EXPECT_TRUE(log.Contains("SetLevelCompleted :LUMORA-2-1"));
  EXPECT_EQ(data.GetCompletedCount(GameType::LUMORA, 2), 1);
  EXPECT_EQ(data.GetCompletedCount(GameType::LUMORA), 1);

  // A copy of the whole document, so that the comparison below catches a stray change anywhere in
  // it.
  PrefsInfo before = data.prefsInfo;
  data.SetLevelCompleted(GameType::LUMORA, 9, 0);
  EXPECT_TRUE(log.Contains("LUMORA GetWorld 9 failed."));
  // World 2 has two levels, so index 2 is the first one missing. The log line differs from that of
  // a missing world.
  data.SetLevelCompleted(GameType::LUMORA, 2, 2);
  EXPECT_TRUE(log.Contains("LUMORA GetLevel 2-2 failed."));
  EXPECT_EQ(data.prefsInfo, before) << "missing levels change nothing";
  EXPECT_EQ(data.GetCompletedCount(GameType::LUMORA, 9), 0);

  data.CompleteGameGuide(GameType::LUMORA);
  EXPECT_TRUE(log.Contains("SetGuide :LUMORA "));
  EXPECT_TRUE(data.GetGameInfo(GameType::LUMORA)->IsGuide);
  // An unknown kind gives null, so callers have to test the pointer before using it.
  EXPECT_EQ(data.GetGameInfo(GameType::UNKNOW), nullptr);
}

TEST_F(GameDataTest, LastPlayedPositionBelongsToTheLastPlayedKind) {
  GameData& data = Start();
  EXPECT_EQ(data.LastPlayWorldId(), -1) << "no kind played yet";
  // Nothing has been played, so there is no kind to keep this for. The call has to pass quietly,
  // and it is repeated once a kind is set.
  data.SetLastPlayWorldId(2);
  data.SetLastPlayGame(GameType::LUMORA);
  data.SetLastPlayWorldId(2);
  data.SetLastPlayLevelIndex(1);
  EXPECT_EQ(data.GetGameInfo(GameType::LUMORA)->lastPlayWorldId, 2);
  EXPECT_EQ(data.LastPlayLevelIndex(), 1);
}

TEST_F(GameDataTest, ProgressMadeOfflineSurvivesARestart) {
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // Makes sure the forced state reaches the game's own network check; otherwise the test would run
  // online without saying so.
  ASSERT_FALSE(GameUtil::IsNetworkReachability());
  GameData& data = Start();
  data.SetLevelCompleted(GameType::LUMORA, 1, 0);
  data.AddCoin(5, "level_complete");
  data.SaveData(true);

  // The old data reference is dead after this line. 55 is the starting 50 plus the 5 earned
  // offline.
  GameData& again = Restart();
  EXPECT_EQ(again.Coin(), 55);
  EXPECT_EQ(again.GetCompletedCount(GameType::LUMORA, 1), 1);
}

TEST_F(GameDataTest, GoingToTheBackgroundWritesTheFile) {
  GameData& data = Start();
  data.AddCoin(7, "video");
  data.OnApplicationPause(false);
  // Also shows that AddCoin changes memory only: the file still holds the 50 written at start-up.
  EXPECT_EQ(StoredDocument()->user.coin, 50) << "resuming writes nothing";
  data.OnApplicationPause(true);
  EXPECT_EQ(StoredDocument()->user.coin, 57);
}

TEST_F(GameDataTest, SavingBeforeInitDoesNothing) {
  PrefsManager::inst().Initialize(false, std::nullopt);
  GameData::Instance().SaveData(true);
  // Going to the background is a second way into saving, and it too must leave the store alone
  // before Init. Otherwise an unloaded, empty document could replace a player's progress.
  GameData::Instance().OnApplicationPause(true);
  EXPECT_FALSE(PrefsManager::inst().HasKey("user_GamePrefs"));
  EXPECT_FALSE(StoredDocument().has_value());
}

TEST_F(GameDataTest, UndecodableMemberTakesItsDefaultAndTheRestStays) {
  PrefsManager::inst().Initialize(false, std::nullopt);
  // The text is put in before Init, which then reads it as stored progress. The coin is text where
  // a number belongs, and the list of games is absent.
  PrefsManager::inst().SetString("user_GamePrefs", R"({"version":1,"user":{"coin":"many","vit":2},"hasFreeHint":false})");
  engine::LogCapture log;
  GameData::Instance().Init();
  EXPECT_TRUE(log.Contains("stored progress user.coin:"));
  // Only the bad member falls back to its default. The hint flag beside it keeps its stored value,
  // and the absent worlds are filled in from the configuration.
  EXPECT_EQ(GameData::Instance().Coin(), 50);
  EXPECT_FALSE(GameData::Instance().HasFreeHint());
  EXPECT_EQ(GameData::Instance().GetGameInfo(GameType::LUMORA)->worlds.size(), 3u);
}

TEST_F(GameDataTest, CorruptSaveFileIsSetAsideAndTheDefaultsUsed) {
  // Nothing has been saved yet, so the folder may not exist when the broken file is written.
  std::filesystem::create_directories(PrefsManager::FilePath().parent_path());
  ASSERT_TRUE(engine::WriteFileAtomically(PrefsManager::FilePath(), "{\"StringData\":[{\"Key\":"));
  GameData& data = Start();
  EXPECT_EQ(data.Vit(), 5);
  EXPECT_EQ(data.Coin(), 50);
  bool aside = false;
  for (const auto& e : std::filesystem::directory_iterator(PrefsManager::FilePath().parent_path())) {
    // rfind from position 0 tests whether the name starts with this text. What follows it is left
    // open.
    aside = aside || e.path().filename().string().rfind("prefsData.txt.corrupt-", 0) == 0;
  }
  EXPECT_TRUE(aside);
  EXPECT_EQ(StoredDocument(), data.prefsInfo);
}

// Replaces the first match only, which is why the level flag case damages one level out of a
// hundred. A text that is not found is reported as a failure, so a case cannot pass with an
// undamaged document.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A save of 100 levels, all completed, 645 coins and 3 vitality, whose progress document is
// damaged in one way per case. The rest of the document is kept, and so is the whole file.
struct DamageCase {
  const char* name;
  std::function<std::string(const std::string&)> damage;  // of the document's JSON text
  std::int32_t vit;
  std::int32_t coin;
  int completed;  // -1: as many "IsCompleted":true as stand complete before the damage
  // A part of the log text, for most cases the path of the damaged member.
  const char* logged;
  bool keptAside;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class GameDataRecoveryTest : public GameDataTest, public ::testing::WithParamInterface<DamageCase> {
protected:
  void SetUp() override {
    // Assigned before the base SetUp, because that call installs the configuration. Five worlds of
    // 20 levels make the hundred.
    config = TestConfig{{{1, 20}, {2, 20}, {3, 20}, {4, 20}, {5, 20}}};
    GameDataTest::SetUp();
  }
  std::vector<std::filesystem::path> AsideFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(PrefsManager::FilePath().parent_path())) {
      if (e.path().filename().string().rfind("prefsData.txt.corrupt-", 0) == 0) out.push_back(e.path());
    }
    return out;
  }
};

TEST_P(GameDataRecoveryTest, KeepsTheFileAsideAndRecoversTheRest) {
  const auto& c = GetParam();
  {
    GameData& data = Start();
    for (auto& world : data.GetGameInfo(GameType::LUMORA)->worlds)
      for (auto& level : world.levels) level.IsCompleted = true;
    data.SetCoin(645);
    data.SetVit(3);
    data.SaveData(true);
  }
  const std::string good = PrefsManager::inst().GetString("user_GamePrefs");
  const std::string damaged = c.damage(good);
  // The damage goes in through the store, so the file around it remains well formed and just the
  // document inside is broken.
  PrefsManager::inst().SetString("user_GamePrefs", damaged);
  ASSERT_TRUE(PrefsManager::inst().ManualySave());
  // Taken before the restart, which rewrites the file, so the copy set aside can be compared byte
  // for byte.
  const std::string fileBefore = engine::ReadFile(PrefsManager::FilePath()).value();

  engine::LogCapture log;
  GameData& data = Restart();
  // For -1 the expected number is counted in the damaged text. The comma is part of the search, so
  // a flag cut off right at its end does not count as completed.
  const int expectedCompleted = c.completed >= 0 ? c.completed : [&] {
    int n = 0;
    for (auto at = damaged.find("\"IsCompleted\":true,"); at != std::string::npos;
         at = damaged.find("\"IsCompleted\":true,", at + 1))
      ++n;
    return n;
  }();
  EXPECT_EQ(data.Vit(), c.vit);
  EXPECT_EQ(data.Coin(), c.coin);
  EXPECT_EQ(data.GetCompletedCount(GameType::LUMORA), expectedCompleted);
  std::size_t levels = 0;
  for (const auto& world : data.GetGameInfo(GameType::LUMORA)->worlds) levels += world.levels.size();
  // Entries lost to the damage come back from the configuration, uncompleted.
  EXPECT_EQ(levels, 100u) << "every configured level has its entry";
  EXPECT_TRUE(log.Contains(c.logged)) << "the log names what was wrong";
  if (c.completed != 0) {
    EXPECT_FALSE(log.Contains("starting a new player"));
  }

  auto aside = AsideFiles();
  if (c.keptAside) {
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::ReadFile(aside[0]).value(), fileBefore) << "the whole file is kept as it was";
    EXPECT_TRUE(log.Contains(aside[0].filename().string())) << "the aside name is logged";
  } else {
    EXPECT_TRUE(aside.empty());
  }
  // The repair must not wait for the next save, or the following start would meet the same damage
  // again.
  EXPECT_EQ(StoredDocument(), data.prefsInfo) << "the recovered document is written at once";

  GameData& again = Restart();
  EXPECT_EQ(again.Coin(), c.coin);
  EXPECT_EQ(again.GetCompletedCount(GameType::LUMORA), expectedCompleted);
  // The same number as before, one or none: the second start finds nothing more to set aside.
  EXPECT_EQ(AsideFiles().size(), aside.size()) << "the repaired file reads cleanly";
}

// The levels stand before the currencies in the text. A cut at three fifths therefore loses the
// currencies, which return to 50 and 5, while a cut at "daily" keeps 645 coins and all hundred
// levels. 1099511627776 is 2 to the 40th, too large for 32 bits, so vitality takes its default 5.
// -3 is readable and is raised to 0, and then no file is set aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataRecoveryTest,
    ::testing::Values(
        DamageCase{"CoinIsText", [](const std::string& t) { return Replace(t, "\"coin\":645", "\"coin\":\"lots\""); },
                   3, 50, 100, "user.coin", true},
        DamageCase{"VitBeyondInt32", [](const std::string& t) { return Replace(t, "\"vit\":3", "\"vit\":1099511627776"); },
                   5, 645, 100, "user.vit", true},
        DamageCase{"CutOffAfterTheCurrencies",
                   // The refill clock stood after the cut: it takes 0, and the refill fills up.
                   [](const std::string& t) { return t.substr(0, t.find("\"daily\"") + 14); }, 5, 645, 100,
                   "cut off", true},
        DamageCase{"CutOffInsideTheLevels", [](const std::string& t) { return t.substr(0, t.size() * 3 / 5); },
                   5, 50, -1, "cut off", true},
        DamageCase{"LevelFlagIsText",
                   [](const std::string& t) { return Replace(t, "\"IsCompleted\":true", "\"IsCompleted\":\"yes\""); },
                   3, 645, 99, "games[0].worlds[0].levels[0].IsCompleted", true},
        DamageCase{"NegativeVitIsClamped", [](const std::string& t) { return Replace(t, "\"vit\":3", "\"vit\":-3"); },
                   0, 645, 100, "user.vit", false},
        DamageCase{"NotJsonAtAll", [](const std::string&) { return std::string("garbage"); }, 5, 50, 0,
                   "cannot be read", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(GameDataTest, LevelStarsAddOnlyTheirImprovementAndSurviveARestart) {
  GameData& data = Start();
  const std::int32_t start = data.Star();
  struct Win {
    int level, stars, gained;
  };
  // A win adds what it has over the level's best so far. Level 0 goes 2, 1, 2, 3 and gains 2, 0,
  // 0, 1; level 1 goes 1, 3 and gains 1, 2; the last win equals the best and gains 0. That makes
  // 6.
  for (const Win w : {Win{0, 2, 2}, Win{0, 1, 0}, Win{0, 2, 0}, Win{0, 3, 1}, Win{1, 1, 1}, Win{1, 3, 2}, Win{0, 3, 0}}) {
    SCOPED_TRACE("level " + std::to_string(w.level) + ", " + std::to_string(w.stars) + " stars");
    EXPECT_EQ(data.RecordLevelStars(GameType::LUMORA, 1, w.level, w.stars), w.gained);
  }
  EXPECT_EQ(data.Star(), start + 6);
  EXPECT_EQ(data.RecordLevelStars(GameType::LUMORA, 9, 0, 3), 0) << "a level not stored earns nothing";
  data.SaveData(true);

  GameData& again = Restart();
  EXPECT_EQ(again.Star(), start + 6);
  EXPECT_EQ(again.LevelStars(GameType::LUMORA, 1, 0), 3);
  EXPECT_EQ(again.LevelStars(GameType::LUMORA, 1, 1), 3);
  // Index 2 was never won, so it reads 0 although its entry exists.
  EXPECT_EQ(again.LevelStars(GameType::LUMORA, 1, 2), 0);
  // The best is read from the save, so a restart does not open the same three stars again.
  EXPECT_EQ(again.RecordLevelStars(GameType::LUMORA, 1, 0, 3), 0) << "a replay never farms";
}

TEST(PrefsLevelInfoTest, StarsAreStoredOnlyWhenEarnedAndReadBackWithinTheirRange) {
  PrefsLevelInfo level;
  level.Id = 4;
  nlohmann::ordered_json stored = level;
  // Zero stars leave the member out altogether instead of writing a 0.
  EXPECT_FALSE(stored.contains("stars")) << "a file without stars keeps its bytes";
  level.stars = 2;
  stored = level;
  EXPECT_EQ(stored["stars"], 2);
  EXPECT_EQ(nlohmann::json(stored).get<PrefsLevelInfo>().stars, 2);
  // Values outside 0 to 3 are pulled to the nearer end when read: 9 becomes 3 and -2 becomes 0. An
  // absent member reads as 0, which matches leaving it out when nothing was earned.
  for (const auto& [text, expected] : std::vector<std::pair<const char*, int>>{{R"({"stars": 9})", 3}, {R"({"stars": -2})", 0}, {"{}", 0}})
    EXPECT_EQ(nlohmann::json::parse(text).get<PrefsLevelInfo>().stars, expected) << text;
}

}  // namespace
