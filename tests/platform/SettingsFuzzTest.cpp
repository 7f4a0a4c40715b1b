// Generated settings files: every cut of the game's own settings file, random edits of it
// and random texts. Each file either reads as its JSON object or, when it is not one, reads
// as no settings with one error line; a typed read gives the value when it has the type
// asked for and the default otherwise.

#include "platform/io/Settings.h"

#include <gtest/gtest.h>

#include <string>

#include "Mutations.h"
#include "TestHost.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace {

using engine::Settings;

class SettingsFuzzTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    auto text = engine::ReadFile(testsupport::SourcePath("assets/settings.json"));
    ASSERT_TRUE(text);
    real_ = *text;
  }
  void TearDown() override {
    Settings::Reset();
    HostTest::TearDown();
  }

  void CheckOne(const std::string& text) {
    ASSERT_TRUE(engine::WriteFileAtomically(dir_ / "settings.json", text));
    Settings::SetFile(dir_ / "settings.json");
    nlohmann::json expected = nlohmann::json::parse(text, nullptr, false);
    engine::LogCapture log;
    const nlohmann::json* all = nullptr;
    ASSERT_NO_THROW(all = &Settings::All());
    ASSERT_TRUE(all->is_object());
    if (expected.is_object()) {
      EXPECT_EQ(*all, expected);
      EXPECT_TRUE(log.Lines().empty());
    } else {
      EXPECT_TRUE(all->empty());
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    }
    for (const auto& [key, value] : all->items()) {
      EXPECT_EQ(Settings::GetString(key, "\x01"), value.is_string() ? value.get<std::string>() : "\x01") << key;
      EXPECT_EQ(Settings::GetBool(key, true), value.is_boolean() ? value.get<bool>() : true) << key;
      ASSERT_NO_THROW(Settings::GetInt(key, -1)) << key;
      if (!value.is_number()) {
        EXPECT_EQ(Settings::GetDouble(key, -2.5), -2.5) << key;
      }
    }
  }

  testsupport::TempDir dir_;
  std::string real_;
};

TEST_F(SettingsFuzzTest, EveryCutOfTheSettingsFileReadsAsNoSettings) {
  for (std::size_t n : testsupport::CutLengths(real_.size(), 2)) {
    if (real_.find_first_not_of(" \n", n) == std::string::npos) continue;  // only the end's whitespace cut
    CheckOne(real_.substr(0, n));
    EXPECT_FALSE(Settings::Has("packageId")) << "length " << n;
  }
}

TEST_F(SettingsFuzzTest, EditedSettingsFilesReadOrAreLeftOut) {
  testsupport::Mutator mutator(20260301);
  for (int round = 0; round < 600; ++round) CheckOne(mutator.Mutate(real_));
}

TEST_F(SettingsFuzzTest, SettingsWithAwkwardValuesRead) {
  const nlohmann::json real = nlohmann::json::parse(real_);
  testsupport::Mutator mutator(12);
  for (int round = 0; round < 600; ++round) CheckOne(mutator.MutateJson(real).dump());
}

TEST_F(SettingsFuzzTest, RandomTextsReadOrAreLeftOut) {
  testsupport::Mutator mutator(8);
  for (int round = 0; round < 600; ++round) {
    CheckOne(round % 2 ? mutator.Random(64) : mutator.Random(64, "{}[]:,\"0123456789.-eE truefalsn\\appVersion"));
  }
}

// A settings file nested a hundred thousand levels deep crashed the reader; it now reads as no
// settings with one error line naming the reason, as does a file past the size limit, which
// is not read at all.
TEST_F(SettingsFuzzTest, DeepAndOversizedFilesReadAsNoSettingsWithTheirReason) {
  const std::pair<std::string, const char*> kCases[] = {
      {R"({"packageId": )" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested too deep"},
      {R"({"packageId": "a", "padding": ")" + std::string(Settings::kMaxFileBytes, ' ') + "\"}", "too large"},
  };
  for (const auto& [text, reason] : kCases) {
    ASSERT_TRUE(engine::WriteFileAtomically(dir_ / "settings.json", text));
    Settings::SetFile(dir_ / "settings.json");
    engine::LogCapture log;
    ASSERT_NO_THROW(Settings::All());
    EXPECT_TRUE(Settings::All().empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(reason), std::string::npos) << log.Lines()[0].text;
  }
}

}  // namespace
