#pragma once
// Where the game keeps its files. The persistent data folder holds everything the game
// writes (saves, settings store, downloads, logs): by default $XDG_DATA_HOME/lumora, else
// ~/.local/share/lumora; SetPersistentDataPath moves it (the --data-dir option). The
// package folder holds the built-in resources shipped with the game: LUMORA_PACKAGE_DIR,
// else the folder the build was configured with.

#include <filesystem>

namespace engine {

class Paths {
public:
  static std::filesystem::path PersistentDataPath();  // created on first use
  static void SetPersistentDataPath(const std::filesystem::path& dir);
  static std::filesystem::path DefaultPersistentDataPath();

  static std::filesystem::path PackagePath();
  static void SetPackagePath(const std::filesystem::path& dir);

  // Starts the platform log file "logs/lumora.log" in the persistent data folder.
  static void OpenLogFile();

  static void Reset();
};

}  // namespace engine
