#pragma once
// Reading and writing whole files. Every file the game rewrites goes through
// WriteFileAtomically: the bytes go to a temporary file in the same folder, which is
// flushed, synced and renamed over the old file, so a crash at any point leaves either the
// old file or the new one, never a mix.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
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

// The whole file. A file of more than maxBytes is not read (its size is checked before any
// memory is taken, and a file that grows while it is read stops at the limit): nothing comes
// back and `error` starts with "too large" (IsTooLarge).
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
// Whether a reader's error text is a refusal for size.
inline bool IsTooLarge(std::string_view error) { return error.starts_with("too large"); }

// Moves a file that cannot be used aside as "<name>.corrupt-<UTC seconds>", so it is kept
// for inspection and the caller can start afresh. Returns the new path, or empty on failure.
std::filesystem::path SetFileAside(const std::filesystem::path& path);

// Guards the load of a stored file against a load that ends the process: while a LoadGuard
// lives, a mark "<file>.loading" stands next to the file. A guard that finds the mark of an
// earlier load that never finished sets the file aside first, so a file that crashes its
// reader fails once, not at every start.
//
//   engine::LoadGuard guard(path);
//   if (!guard.aside().empty()) Log::Warning("set aside " + guard.aside().string());
//   ... read and use the file ...
class LoadGuard {
public:
  explicit LoadGuard(std::filesystem::path file);
  ~LoadGuard();  // the load finished: the mark goes
  LoadGuard(const LoadGuard&) = delete;
  LoadGuard& operator=(const LoadGuard&) = delete;

  // Where the file was set aside because an earlier load of it never finished; else empty.
  const std::filesystem::path& aside() const { return aside_; }
  static std::filesystem::path MarkPath(const std::filesystem::path& file);

private:
  std::filesystem::path mark_;
  std::filesystem::path aside_;
};

namespace testing_hooks {
// Called after the temporary file is written and synced, before the rename. Tests use it
// to end a process in the middle of a save.
inline std::function<void(const std::filesystem::path& temp)> beforeRename;
}  // namespace testing_hooks

}  // namespace engine
