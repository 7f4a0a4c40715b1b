// Loading the text table "Data/Lang" through the resource facade, from a bundle set written
// by the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../config/ContentFixture.h"
#include "locale/LangProxy.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

namespace {

const char* const kLangPath = "Assets/Resource/Data/Lang.bytes";

// Each title names its own language, so a single getText shows which table answered: the ENGLISH
// one gives "title in ENGLISH".
std::string LangBytes(const std::vector<std::string>& languages) {
  LangFile::Tables tables;
  for (const auto& language : languages) tables.push_back({language, {{"LB_TITLE", "title in " + language}}});
  std::vector<std::uint8_t> bytes = LangFile::Write(tables);
  return std::string(bytes.begin(), bytes.end());
}

class LangLoadTest : public testsupport::ContentTest {
protected:
  // Runs LangProxy::Init; true when onComplete was called.
  bool InitLang() {
    // Returning the flag lets each test stop itself with ASSERT_TRUE when the callback did not
    // come.
    bool completed = false;
    LangProxy::Instance()->Init([&] { completed = true; });
    RunUntil([&] { return completed; });
    return completed;
  }
};

TEST_F(LangLoadTest, TheDeviceLanguagePicksTheTable) {
  struct Case {
    engine::SystemLanguage device;
    std::vector<std::string> fileLanguages;
    const char* chosen;
    const char* textOf;
  };
  // The chosen name and the table that supplies the text can differ. CHINESETRADITIONAL contains
  // neither name in its file, so it stays the current language while the English table answers. A
  // Chinese device takes CHINESESIMPLIFIED where the file has it and CHINESE otherwise.
  const Case cases[] = {
      {engine::SystemLanguage::Chinese, {"CHINESE", "ENGLISH"}, "CHINESE", "CHINESE"},
      {engine::SystemLanguage::Chinese, {"ENGLISH", "CHINESESIMPLIFIED"}, "CHINESESIMPLIFIED", "CHINESESIMPLIFIED"},
      {engine::SystemLanguage::ChineseTraditional, {"CHINESESIMPLIFIED", "ENGLISH"}, "CHINESETRADITIONAL", "ENGLISH"},
      {engine::SystemLanguage::Japanese, {"CHINESESIMPLIFIED", "ENGLISH"}, "JAPANESE", "ENGLISH"},
      {engine::SystemLanguage::English, {"CHINESESIMPLIFIED", "ENGLISH"}, "ENGLISH", "ENGLISH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // The fixture is already set up when the loop starts, so each row tears it down first; the
    // last row is left to the framework.
    TearDown();
    SetUp();
    Add("data", kLangPath, LangBytes(c.fileLanguages));
    Start();
    // This has to come before InitLang, because Init takes the language from the device.
    engine::Device::SetSystemLanguage(c.device);
    ASSERT_TRUE(InitLang());
    EXPECT_TRUE(LangProxy::isInited());
    EXPECT_EQ(LangProxy::Instance()->currentLang(), c.chosen);
    EXPECT_EQ(LangProxy::Instance()->getText("LB_TITLE"), std::string("title in ") + c.textOf);
  }
}

TEST_F(LangLoadTest, AMissingTextTableIsLoggedAndTheLoadCompletes) {
  // The bundle exists but lists another path, so it is the asset that is missing, not the content.
  Add("data", "Assets/Resource/Data/Other.bytes", "x");
  Start();
  engine::LogCapture log;
  // Completion is reported without a table too, so a caller waiting for onComplete is not held up.
  ASSERT_TRUE(InitLang());
  EXPECT_TRUE(log.Contains("Lang Asset is null!"));
  EXPECT_FALSE(LangProxy::isInited());
  EXPECT_EQ(LangProxy::Instance()->getText("LB_TITLE"), "");
}

}  // namespace
