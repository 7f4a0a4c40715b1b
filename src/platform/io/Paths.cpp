/*
 * Keeps two folders for the process, each worked out on first use and then remembered until it is
 * set again or Reset forgets it.
 */
#include "platform/io/Paths.h"

#include <cstdlib>
#include <optional>

#include "platform/core/Log.h"

#ifndef LUMORA_DEFAULT_PACKAGE_DIR
#define LUMORA_DEFAULT_PACKAGE_DIR "assets"
#endif

namespace engine {
namespace {

struct PathState {
  std::optional<std::filesystem::path> data;
  std::optional<std::filesystem::path> package;
};

PathState& state() {
  static PathState s;
  return s;
}

}  // namespace

std::filesystem::path Paths::DefaultPersistentDataPath() {
  // An empty variable counts as unset. With XDG_DATA_HOME "/d" the result is "/d/lumora"; with
  // neither variable it is "lumora-data" under the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "lumora";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "lumora";
  return std::filesystem::current_path() / "lumora-data";
}

std::filesystem::path Paths::PersistentDataPath() {
  PathState& s = state();
  if (!s.data) SetPersistentDataPath(DefaultPersistentDataPath());
  return *s.data;
}

void Paths::SetPersistentDataPath(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Error("cannot create the data folder " + dir.string() + ": " + ec.message());
  // Made absolute so that a later change of the working directory doesn't move the folder.
  state().data = std::filesystem::absolute(dir, ec);
}

std::filesystem::path Paths::PackagePath() {
  PathState& s = state();
  if (!s.package) {
    const char* env = std::getenv("LUMORA_PACKAGE_DIR");
    s.package = std::filesystem::path(env && *env ? env : LUMORA_DEFAULT_PACKAGE_DIR);
  }
  return *s.package;
}

void Paths::SetPackagePath(const std::filesystem::path& dir) { state().package = dir; }

// Asking for the path fixes the data folder at its default if none was set, so call
// SetPersistentDataPath first.
void Paths::OpenLogFile() { Log::SetFile(PersistentDataPath() / "logs" / "lumora.log"); }

void Paths::Reset() { state() = PathState{}; }

}  // namespace engine
