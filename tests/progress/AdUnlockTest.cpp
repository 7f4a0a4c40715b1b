// The ad unlock flag in the save file's bool data: read from there, written there, and
// taken over once from the engine's settings store where earlier versions kept it.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "ads/AdTool.h"
#include "platform/io/Files.h"
#include "platform/io/PlayerPrefs.h"
#include "progress/PrefsKey.h"
#include "progress/PrefsManager.h"
#include "TestHost.h"
#include "util/Singleton.h"

namespace {

class AdUnlockTest : public testsupport::HostTest {
protected:
  // A new process on the same data folder: both stores are read again.
  void Restart() {
    util::SingletonRegistry::DestroyAll();
    engine::PlayerPrefs::Reset();
  }
  // The flag as the save file holds it.
  std::optional<bool> InSaveFile() {
    auto model = PrefsCodec::Decode(engine::ReadFile(PrefsManager::FilePath()).value_or(""), std::nullopt);
    if (!model) return std::nullopt;
    for (const auto& item : model->BoolData) {
      if (item.Key == PrefsKey::APP_IS_AD_UNLOCK) return item.Value;
    }
    return std::nullopt;
  }
};

TEST_F(AdUnlockTest, TheSaveFileOfAnInstallUnlocksAds) {
  PrefsManager::inst().Initialize(false, std::nullopt);
  PrefsManager::inst().SetBool("app_is_ad_unlock", true);
  ASSERT_TRUE(PrefsManager::inst().ManualySave());
  Restart();
  EXPECT_TRUE(AdTool::inst().IsAdUnlock());
}

TEST_F(AdUnlockTest, UnlockingWritesTheSaveFileNotTheSettingsStore) {
  PrefsManager::inst().Initialize(false, std::nullopt);
  EXPECT_FALSE(AdTool::inst().IsAdUnlock());
  AdTool::inst().UnlockAd();
  EXPECT_EQ(InSaveFile(), true) << "kept at once";
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("app_is_ad_unlock"));
  Restart();
  PrefsManager::inst().Initialize(false, std::nullopt);
  EXPECT_TRUE(AdTool::inst().IsAdUnlock());
}

struct MigrationCase {
  const char* name;
  int settingsValue;
  std::optional<bool> saveFileValue;
  bool expected;
};
void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }

class AdUnlockMigrationTest : public AdUnlockTest, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(AdUnlockMigrationTest, TheSettingsStoreValueIsTakenOnceAndItsKeyDropped) {
  const auto& c = GetParam();
  engine::PlayerPrefs::SetInt("app_is_ad_unlock", c.settingsValue);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  PrefsManager::inst().Initialize(false, std::nullopt);
  if (c.saveFileValue) PrefsManager::inst().SetBool("app_is_ad_unlock", *c.saveFileValue);
  ASSERT_TRUE(PrefsManager::inst().ManualySave());
  Restart();

  // The launch makes the ad tool before it opens the save file.
  EXPECT_EQ(AdTool::inst().IsAdUnlock(), c.expected);
  EXPECT_EQ(InSaveFile(), c.expected);
  Restart();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("app_is_ad_unlock")) << "the old key is gone from its file";
  EXPECT_EQ(AdTool::inst().IsAdUnlock(), c.expected) << "and the save file alone answers";
}

INSTANTIATE_TEST_SUITE_P(Cases, AdUnlockMigrationTest,
                         ::testing::Values(MigrationCase{"UnlockedInTheSettingsStore", 1, std::nullopt, true},
                                           MigrationCase{"LockedInTheSettingsStore", 0, std::nullopt, false},
                                           MigrationCase{"UnlockedInTheSaveFileWins", 0, true, true},
                                           MigrationCase{"UnlockedInTheSettingsStoreWins", 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
