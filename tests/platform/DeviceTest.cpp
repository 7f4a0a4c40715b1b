/*
 * Checks what the engine reports about the device it runs on: language, application identity,
 * screen, network and quitting. The locale mapping is a pure function and is tested without a
 * fixture, while the other tests run on the shared host fixture because they touch process-wide
 * state. Most of these follow one pattern: set a value through a static setter, then read it back
 * through the matching getter.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TestHost.h"
#include "platform/core/FrameLoop.h"
#include "platform/io/Settings.h"

using engine::Device;
using engine::SystemLanguage;

namespace {

class DeviceTest : public testsupport::HostTest {};

TEST(SystemLanguageTest, LocalesMapToEngineLanguages) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  } cases[] = {
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified}, {"zh_SG", SystemLanguage::ChineseSimplified},
      {"zh-Hans-CN", SystemLanguage::ChineseSimplified},  {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},      {"zh-Hant", SystemLanguage::ChineseTraditional},
      {"zh", SystemLanguage::Chinese},                    {"en_US.UTF-8", SystemLanguage::English},
      {"C", SystemLanguage::English},                     {"POSIX", SystemLanguage::English},
      {"C.UTF-8", SystemLanguage::English},               {"pt_BR", SystemLanguage::Portuguese},
      {"nb_NO", SystemLanguage::Norwegian},               {"de_DE@euro", SystemLanguage::German},
      {"xx_YY", SystemLanguage::Unknown},
  };
  // Codeset and modifier suffixes must not matter, so "de_DE@euro" is German. For Chinese the
  // region or script decides: "zh_TW.UTF-8" gives Traditional, while a bare "zh" stays the
  // undivided Chinese.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(engine::SystemLanguageFromLocale(c.locale), c.language);
  }
  EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::ChineseSimplified), "ChineseSimplified");
  EXPECT_STREQ(engine::SystemLanguageName(SystemLanguage::English), "English");
}

TEST_F(DeviceTest, IdentityComesFromTheSettingsFile) {
  testsupport::TempDir dir;
  auto file = dir / "settings.json";
  {
    // The inner scope closes the stream, so the JSON is flushed to disk before Settings is pointed
    // at it.
    std::ofstream out(file);
    out << R"({"appVersion": "2.3.4", "packageId": "com.example.game"})";
  }
  engine::Settings::SetFile(file);
  EXPECT_EQ(Device::AppVersion(), "2.3.4");
  EXPECT_EQ(Device::PackageId(), "com.example.game");
  EXPECT_EQ(Device::PlatformName(), "Linux");
}

TEST_F(DeviceTest, ScreenAndSafeArea) {
  EXPECT_EQ(Device::ScreenWidth(), 1080);
  EXPECT_EQ(Device::ScreenHeight(), 1920);
  Device::SetScreenSize(540, 960);
  // With no safe area set, it follows the current screen size from the origin.
  EXPECT_EQ(Device::SafeArea(), engine::Rect(0, 0, 540, 960));
  // An explicit safe area wins over the one derived from the screen, here 60 units shorter.
  Device::SetSafeArea(engine::Rect(0, 0, 540, 900));
  EXPECT_EQ(Device::SafeArea(), engine::Rect(0, 0, 540, 900));
}

TEST_F(DeviceTest, ReachabilityCanBeSetAndQuitStopsTheLoop) {
  Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_EQ(Device::InternetReachability(), engine::NetworkReachability::NotReachable);
  // An empty optional drops the forced value, so the next read looks at the real machine.
  Device::SetInternetReachability(std::nullopt);
  auto real = Device::InternetReachability();  // whatever this machine has; must not fail
  EXPECT_NE(real, engine::NetworkReachability::ReachableViaCarrierDataNetwork);

  Device::SetTargetFrameRate(30);
  EXPECT_EQ(Device::TargetFrameRate(), 30);
  EXPECT_FALSE(engine::FrameLoop::QuitRequested());
  // No loop is running here, so the only visible effect of Quit is the request flag.
  Device::Quit();
  EXPECT_TRUE(engine::FrameLoop::QuitRequested());
}

}  // namespace
