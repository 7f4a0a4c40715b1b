#pragma once
// Names of an older local data layout, kept for tools and migrations; the game's own flows
// do not use them.

#include <filesystem>

#include "platform/io/Paths.h"

struct PathHelper {
  static constexpr const char* VERSION = "version";
  static constexpr const char* APP = "app";
  static constexpr const char* GAME = "game";
  static constexpr const char* DATA = "data";
  static constexpr const char* SECTIONS = "sections";
  static constexpr const char* LEVEL_DATA = "leveldata";
  static constexpr const char* DATA_SUFFIX = ".data";
  static constexpr const char* BYTES_SUFFIX = ".bytes";
  static constexpr const char* GAME_DATA = "game.data";
  static constexpr const char* REMOTE_DATA = "remote.data";

  // The "Data" folder under the persistent data folder.
  static std::filesystem::path DataPath() { return engine::Paths::PersistentDataPath() / "Data"; }
};
