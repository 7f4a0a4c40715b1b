#pragma once
// Maps the path of a request to a file inside the content folder, refusing everything that
// would leave it: "." and ".." segments, back slashes, NUL bytes, and symbolic links whose
// target lies outside the folder. Only regular files are served.

#include <filesystem>
#include <string>

namespace devserver {

struct ContentFile {
  enum class Result { Found, NotFound, Forbidden };
  Result result = Result::NotFound;
  std::filesystem::path file;  // the resolved file (no symbolic links) when Found
  std::string reason;          // why it was refused, for the log
};

// `root` must be canonical (std::filesystem::canonical). `requestPath` is the decoded path
// of the request, beginning with "/".
ContentFile ResolveContentFile(const std::filesystem::path& root, const std::string& requestPath);

// True when `inner` is `root` or lies below it (both canonical).
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& inner);

}  // namespace devserver
