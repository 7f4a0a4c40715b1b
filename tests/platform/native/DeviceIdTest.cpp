// The install's device id: kept in the data folder, the same after a restart, different
// for another data folder, never a hardware id.

#include <fstream>

#include "PluginFixture.h"
#include "platform/io/Paths.h"
#include "platform/native/DeviceId.h"
#include "platform/native/MopubPlugin.h"

namespace plugintest {
namespace {

using engine::native::DeviceId;

TEST_F(PluginTest, DeviceIdSurvivesARestartAndDiffersBetweenDataFolders) {
  std::string first = engine::native::helper::Helper::GetDeviceId(engine::native::Activity::Current());
  EXPECT_TRUE(DeviceId::IsWellFormed(first)) << first;
  EXPECT_EQ(plugin->GetDeviceId(), first);

  Select({});  // a new plugin on the same data folder: the next start
  EXPECT_EQ(plugin->GetDeviceId(), first);
  EXPECT_TRUE(std::filesystem::exists(engine::Paths::PersistentDataPath() / DeviceId::kFileName));

  testsupport::TempDir other;
  SimulatedPlugin elsewhere({}, other.path());
  std::string second = elsewhere.GetDeviceId();
  EXPECT_TRUE(DeviceId::IsWellFormed(second));
  EXPECT_NE(second, first);
}

TEST_F(PluginTest, DamagedDeviceIdFileIsSetAsideAndReplaced) {
  testsupport::TempDir dir;
  for (const char* bad : {"", "not-an-id", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef0"}) {
    SCOPED_TRACE(bad);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir.path());
    std::ofstream(dir / DeviceId::kFileName) << bad;
    std::string id = DeviceId::InFolder(dir.path());
    EXPECT_TRUE(DeviceId::IsWellFormed(id));
    EXPECT_EQ(DeviceId::InFolder(dir.path()), id);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      if (entry.path().filename().string().starts_with(std::string(DeviceId::kFileName) + ".corrupt")) ++aside;
    EXPECT_EQ(aside, 1);
  }
}

}  // namespace
}  // namespace plugintest
