#pragma once
// Serves a content set folder as the game's content server: every regular file inside the
// folder at its path (GET and HEAD, with Content-Length and Accept-Ranges), single byte
// ranges (206 with Content-Range; 416 for a range past the end), and the remote settings
// file at its path, from a file of its own when one is given. Bodies are streamed from the
// file; the misbehaviour settings apply to every request served here.

#include <filesystem>
#include <optional>
#include <string>

#include "devserver/DevServer.h"

namespace devserver {

// Where the game fetches its remote settings, below the content server's base URL.
inline constexpr const char* kRemoteSettingsPath = "/assets/Lumoras/android_config_new.json";

// A byte range of a file of `size` bytes, from the value of a Range header.
struct ByteRange {
  enum class Kind { Whole, Part, Unsatisfiable };
  Kind kind = Kind::Whole;
  std::int64_t first = 0, length = 0;
};
// One "bytes=a-b", "bytes=a-" or "bytes=-n" range. Several ranges, or a last byte before
// the first, are ignored and the whole file is served, as HTTP allows. (A header httplib
// cannot parse at all, such as another unit, it answers with 416 before any route runs.)
ByteRange ParseByteRange(const std::string& header, std::int64_t size);

class ContentServer : public Module {
public:
  // Throws std::runtime_error when `folder` is not a folder or `remoteSettings` is given
  // but not a readable regular file.
  ContentServer(const std::filesystem::path& folder, std::optional<std::filesystem::path> remoteSettings);

  void Register(DevServer& server) override;

private:
  std::filesystem::path root_;
  std::optional<std::filesystem::path> remoteSettings_;
};

}  // namespace devserver
