/*
 * Turns a request path into a canonical file path in two stages. The text is checked and rebuilt
 * segment by segment first, without touching the disk; then the file system resolves links and the
 * result is compared with the root again. Each failure leaves through one helper that records
 * result and reason.
 */
#include "devserver/ContentPath.h"

#include <algorithm>
#include <system_error>

namespace devserver {

namespace fs = std::filesystem;

// Compares whole path elements, not characters: for root "/a/b", the path "/a/bc" differs at the
// element "b" and is outside, though the string begins the same.
bool IsInside(const fs::path& root, const fs::path& inner) {
  return std::mismatch(root.begin(), root.end(), inner.begin(), inner.end()).first == root.end();
}

ContentFile ResolveContentFile(const fs::path& root, const std::string& requestPath) {
  ContentFile out;
  auto refuse = [&](ContentFile::Result result, std::string reason) {
    out.result = result;
    out.reason = std::move(reason);
    return out;
  };
  if (requestPath.empty() || requestPath.front() != '/') return refuse(ContentFile::Result::Forbidden, "not an absolute path");
  if (requestPath.find('\0') != std::string::npos || requestPath.find('\\') != std::string::npos)
    return refuse(ContentFile::Result::Forbidden, "NUL or back slash in the path");

  fs::path relative;
  std::size_t start = 1;
  // The "<=" allows one last round with an empty segment when the path ends in "/".
  while (start <= requestPath.size()) {
    std::size_t end = requestPath.find('/', start);
    if (end == std::string::npos) end = requestPath.size();
    const std::string segment = requestPath.substr(start, end - start);
    if (segment == "." || segment == "..") return refuse(ContentFile::Result::Forbidden, "\".\" or \"..\" in the path");
    if (segment.empty()) {
      // Only a trailing slash may leave an empty segment: "/a/" gives "a", while "/" (start is
      // still 1) and "//a" are not found.
      if (end != requestPath.size() || start == 1) return refuse(ContentFile::Result::NotFound, "empty path segment");
    } else {
      relative /= segment;
    }
    start = end + 1;
  }
  if (relative.empty()) return refuse(ContentFile::Result::NotFound, "no file named");

  std::error_code ec;
  // Fails for a missing file and resolves links, so the comparison below sees the real target; the
  // segment checks above cannot notice a link.
  const fs::path resolved = fs::canonical(root / relative, ec);
  if (ec) return refuse(ContentFile::Result::NotFound, "no such file");
  if (!IsInside(root, resolved)) return refuse(ContentFile::Result::Forbidden, "a symbolic link leads out of the content folder");
  if (!fs::is_regular_file(resolved, ec)) return refuse(ContentFile::Result::NotFound, "not a regular file");
  out.result = ContentFile::Result::Found;
  out.file = resolved;
  return out;
}

}  // namespace devserver
