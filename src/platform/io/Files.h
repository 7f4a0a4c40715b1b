#pragma once
// Reading and writing whole files. Every file the game rewrites goes through
// WriteFileAtomically: the bytes go to a temporary file in the same folder, which is
// flushed, synced and renamed over the old file, so a crash at any point leaves either the
// old file or the new one, never a mix.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct IoResult {
  bool ok = true;
  std::string error;
  explicit operator bool() const { return ok; }
  static IoResult Fail(std::string message) { return {false, std::move(message)}; }
};

IoResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Moves a file that cannot be used aside as "<name>.corrupt-<UTC seconds>", so it is kept
// for inspection and the caller can start afresh. Returns the new path, or empty on failure.
std::filesystem::path SetFileAside(const std::filesystem::path& path);

namespace testing_hooks {
// Called after the temporary file is written and synced, before the rename. Tests use it
// to end a process in the middle of a save.
inline std::function<void(const std::filesystem::path& temp)> beforeRename;
}  // namespace testing_hooks

}  // namespace engine
