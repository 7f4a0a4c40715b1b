/*
 * Points the static Settings reader at small files in a temporary directory and checks what its
 * typed getters return. The first read after Settings::Reset picks the file and later reads keep
 * it, so a changed environment needs another reset, while SetFile takes effect on its own. Because
 * this state is shared by the whole process, the fixture resets it before each test and clears the
 * environment variable afterwards.
 */
#include "platform/io/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestHost.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

using engine::Settings;

namespace {

class SettingsTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    Settings::Reset();
  }
  void TearDown() override {
    // The environment outlives the test; a value left here would send later tests to a file in a
    // deleted directory.
    unsetenv("LUMORA_SETTINGS");
    HostTest::TearDown();
  }
};

TEST_F(SettingsTest, TypedValuesWithDefaults) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "s.json", R"({"host":"127.0.0.1","port":8080,"ratio":0.5,"on":true})"));
  Settings::SetFile(dir / "s.json");
  EXPECT_EQ(Settings::GetString("host"), "127.0.0.1");
  EXPECT_EQ(Settings::GetInt("port"), 8080);
  EXPECT_DOUBLE_EQ(Settings::GetDouble("ratio"), 0.5);
  EXPECT_TRUE(Settings::GetBool("on"));
  EXPECT_EQ(Settings::GetString("port", "dflt"), "dflt");  // wrong type
  EXPECT_EQ(Settings::GetInt("missing", -3), -3);
  EXPECT_FALSE(Settings::Has("missing"));
}

TEST_F(SettingsTest, TheFileComesFromTheOptionTheEnvironmentOrThePackage) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "package/settings.json", R"({"from":"package"})"));
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "env.json", R"({"from":"env"})"));
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "flag.json", R"({"from":"flag"})"));
  engine::Paths::SetPackagePath(dir / "package");
  EXPECT_EQ(Settings::GetString("from"), "package");
  setenv("LUMORA_SETTINGS", (dir / "env.json").c_str(), 1);
  // The read above has already settled on the package file, so without this reset "from" would
  // still be "package".
  Settings::Reset();
  EXPECT_EQ(Settings::GetString("from"), "env");
  Settings::SetFile(dir / "flag.json");
  EXPECT_EQ(Settings::GetString("from"), "flag");
}

TEST_F(SettingsTest, AMissingOrMalformedFileReadsAsEmptyWithALogLine) {
  testsupport::TempDir dir;
  ASSERT_TRUE(engine::WriteFileAtomically(dir / "bad.json", R"(["not", "an", "object"])"));
  for (auto file : {dir / "bad.json", dir / "absent.json"}) {
    SCOPED_TRACE(file.string());
    // Capture starts before the file is chosen, so the line is caught whether choosing or reading
    // writes it. Each pass has its own capture, which keeps one file's line from satisfying the
    // other's check.
    engine::LogCapture log;
    Settings::SetFile(file);
    EXPECT_EQ(Settings::GetString("anything", "d"), "d");
    EXPECT_TRUE(Settings::All().empty());
    EXPECT_TRUE(log.Contains("Settings: "));
    EXPECT_TRUE(log.Contains(file.filename().string()));
  }
}

TEST_F(SettingsTest, TheShippedSettingsFileIsValid) {
  Settings::SetFile(testsupport::SourcePath("assets/settings.json"));
  EXPECT_FALSE(Settings::GetString("appVersion").empty());
  EXPECT_FALSE(Settings::GetString("packageId").empty());
}

}  // namespace
