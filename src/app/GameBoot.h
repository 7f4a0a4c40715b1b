#pragma once
// Standing the game up: the folders and settings it runs with, every component type,
// scene, sprite catalog and hook the game registers, and the first scene. The program and
// the whole-game tests start the game the same way:
//
//   app::BootConfig config;  config.dataDir = ...;
//   app::ConfigureGame(config);
//   app::RegisterGame();
//   app::StartGame();        // the launch then runs frame by frame

#include <cstdint>
#include <filesystem>
#include <optional>

namespace app {

struct BootConfig {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> packageDir;  // default: the build's generated content
  std::optional<std::filesystem::path> settingsFile;
  std::optional<std::int64_t> clockMs;              // a manual clock starting there
};

// The package folder the build generated (content/package of the build tree).
std::filesystem::path DefaultPackagePath();

void ConfigureGame(const BootConfig& config);
void RegisterGame();
// Loads the first scene ("GameLauncher").
void StartGame();

// One headless frame of `seconds`. Work the game handed to worker threads (bundle reads,
// picture decoding) is finished first, so its results arrive in this frame however fast the
// machine is, and a headless run is the same sequence of frames every time. A manual wall
// clock follows the frames' exact total (whole milliseconds, rounded down).
void StepHeadlessFrame(double seconds);

}  // namespace app
