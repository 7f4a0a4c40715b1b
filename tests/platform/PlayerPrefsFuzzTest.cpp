// Generated store files for the engine's key-value store: every cut of a saved store,
// random edits of it, awkward JSON values and random bytes. A file that is a JSON object
// gives its number and text values (anything else is left out); any other file is set
// aside with one error line and the store starts empty. Either way the store then saves
// and reads back what it holds.

#include "platform/io/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Mutations.h"
#include "TestHost.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace {

using engine::PlayerPrefs;

class PlayerPrefsFuzzTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    PlayerPrefs::Open(dir_ / "saved.json");
    PlayerPrefs::SetInt("coins", 50);
    PlayerPrefs::SetInt("neg", -2147483647 - 1);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "玩家🎮");
    PlayerPrefs::SetString("user_GamePrefs", R"({"version":1,"user":{"vit":5}})");
    ASSERT_TRUE(PlayerPrefs::Save());
    saved_ = engine::ReadFile(dir_ / "saved.json").value_or("");
    ASSERT_FALSE(saved_.empty());
    PlayerPrefs::Reset();
  }
  void TearDown() override {
    PlayerPrefs::Reset();
    HostTest::TearDown();
  }

  void CheckOne(const std::string& text) {
    const auto file = dir_ / ("store" + std::to_string(++files_) + ".json");
    ASSERT_TRUE(engine::WriteFileAtomically(file, text));
    nlohmann::ordered_json expected = nlohmann::ordered_json::parse(text, nullptr, false);
    engine::LogCapture log;
    ASSERT_NO_THROW(PlayerPrefs::Open(file));
    if (expected.is_object()) {
      EXPECT_TRUE(log.Lines().empty());
      for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(PlayerPrefs::HasKey(key), value.is_number() || value.is_string()) << key;
        if (value.is_string()) {
          EXPECT_EQ(PlayerPrefs::GetString(key, "\x01"), value.get<std::string>()) << key;
        }
      }
    } else {
      ASSERT_EQ(log.Lines().size(), 1u) << text;
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
      EXPECT_FALSE(std::filesystem::exists(file)) << "the unusable file is set aside";
      EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    }
    // What the store holds saves and reads back.
    PlayerPrefs::SetInt("fuzz_round", files_);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::string name = PlayerPrefs::GetString("name", "\x01");
    PlayerPrefs::Reset();
    log.Clear();
    PlayerPrefs::Open(file);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("fuzz_round"), files_);
    EXPECT_EQ(PlayerPrefs::GetString("name", "\x01"), name);
    PlayerPrefs::Reset();
  }

  testsupport::TempDir dir_;
  std::string saved_;
  int files_ = 0;
};

TEST_F(PlayerPrefsFuzzTest, EveryCutOfAStoreIsSetAside) {
  for (std::size_t n : testsupport::CutLengths(saved_.size(), 2)) {
    if (saved_.find_first_not_of(" \t\n", n) == std::string::npos) continue;  // only the end's whitespace cut
    CheckOne(saved_.substr(0, n));
  }
}

TEST_F(PlayerPrefsFuzzTest, EditedStoresReadOrAreSetAside) {
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 400; ++round) CheckOne(mutator.Mutate(saved_));
}

TEST_F(PlayerPrefsFuzzTest, StoresWithAwkwardValuesRead) {
  const nlohmann::json saved = nlohmann::json::parse(saved_);
  testsupport::Mutator mutator(14);
  for (int round = 0; round < 400; ++round) CheckOne(mutator.MutateJson(saved).dump());
}

TEST_F(PlayerPrefsFuzzTest, RandomBytesAreSetAside) {
  testsupport::Mutator mutator(15);
  for (int round = 0; round < 300; ++round) {
    std::string text = mutator.Random(48);
    if (text.find_first_of("{") != std::string::npos) continue;  // only texts that cannot be an object
    CheckOne(text);
  }
}

// A store nested a hundred thousand levels deep crashed the reader, and a store file of any
// size was read whole (a sparse gigabyte took a gigabyte); each is now set aside with one
// error line naming the reason, without the oversized file being read, and the store starts
// empty.
TEST_F(PlayerPrefsFuzzTest, DeepAndOversizedStoresAreSetAsideWithTheirReason) {
  const auto deep = dir_ / "deep.json";
  ASSERT_TRUE(engine::WriteFileAtomically(deep, R"({"coins": 5, "x": )" + std::string(100000, '[') +
                                                    std::string(100000, ']') + "}"));
  const auto huge = dir_ / "huge.json";
  ASSERT_TRUE(engine::WriteFileAtomically(huge, R"({"coins": 5})"));
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 30);  // sparse: no disk taken
  for (const auto& [file, reason] : {std::pair{deep, "nested too deep"}, std::pair{huge, "too large"}}) {
    engine::LogCapture log;
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    ASSERT_NO_THROW(PlayerPrefs::Open(file));
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kilobytes of peak memory for " << file;
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(reason), std::string::npos) << log.Lines()[0].text;
    EXPECT_FALSE(std::filesystem::exists(file)) << "set aside";
    PlayerPrefs::SetInt("coins", 7);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    PlayerPrefs::Open(file);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
    PlayerPrefs::Reset();
  }
}

}  // namespace

