#pragma once
// The install's device id: 32 lower-case hex digits drawn at random the first time it is
// asked for in a data folder and kept there in "device_id" (written atomically), so it
// stays the same across restarts and differs between installs. No hardware id is read.
// A stored file that is not such an id is set aside and a new id is drawn.

#include <filesystem>
#include <string>

namespace engine::native {

class DeviceId {
public:
  static constexpr const char* kFileName = "device_id";

  // The id kept in `dataDir`, made when there is none. Safe from any thread.
  static std::string InFolder(const std::filesystem::path& dataDir);
  static bool IsWellFormed(const std::string& id);
};

}  // namespace engine::native
