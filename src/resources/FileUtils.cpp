/*
 * Formats byte counts, deletes and copies folders, and stores protobuf messages one to a file. The
 * deleting functions look at a link itself and not at its target, so emptying a folder stays
 * within it. File system failures mostly end as a log line or a false result.
 */
#include "resources/FileUtils.h"

#include <cstdio>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

std::string FileUtils::GetFileSize(std::int64_t size) {
  auto scaled = [size](double unit, const char* suffix) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", static_cast<double>(size) / unit, suffix);
    return std::string(text);
  };
  // Each limit is the last byte count below the next unit, and the division is by powers of 1024:
  // 1536 / 1024 gives "1.50K". Rounding can show a full unit, as 1048575 gives "1024.00K". A
  // negative size comes out as plain bytes.
  if (size < 1024) return std::to_string(size) + "B";
  if (size <= 1048575) return scaled(1024.0, "K");
  if (size <= 1073741823) return scaled(1024.0 * 1024.0, "M");
  if (size <= 1099511627775LL) return scaled(1024.0 * 1024.0 * 1024.0, "G");
  return scaled(1024.0 * 1024.0 * 1024.0 * 1024.0, "T");
}

void FileUtils::DeleteFilesInPath(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status describes the link itself; plain status would follow it, and the target's
  // contents would be deleted.
  const auto status = std::filesystem::symlink_status(path, ec);
  if (std::filesystem::is_symlink(status)) {
    // A link where a folder is expected: the link goes, what it points to stays.
    const auto target = std::filesystem::read_symlink(path, ec);
    std::error_code removeError;
    std::filesystem::remove(path, removeError);
    if (removeError)
      engine::Log::Warning("cannot remove the link " + path.string() + ": " + removeError.message());
    else
      engine::Log::Warning("removed the link " + path.string() + " (to " + target.string() +
                           ") instead of emptying what it points to");
    return;
  }
  // A missing path or a plain file is left alone without a message.
  if (!std::filesystem::is_directory(status)) return;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec)) DeleteEntry(entry.path());
}

bool FileUtils::DeleteEntry(const std::filesystem::path& path) {
  // remove_all takes a link itself away and never follows it.
  std::error_code removeError;
  const auto removed = std::filesystem::remove_all(path, removeError);
  if (removeError) {
    engine::Log::Warning("cannot delete " + path.string() + ": " + removeError.message());
    return false;
  }
  // remove_all counts the folder itself too, so a folder with two files logs 3 entries. A path
  // that did not exist is no error and also returns true.
  engine::Log::Info("deleted " + path.string() + (removed > 1 ? " (" + std::to_string(removed) + " entries)" : ""));
  return true;
}

// Compares the normalised paths part by part, not as text, so "/a/bc" is not inside "/a/b".
// "/a/b/../c" becomes "/a/c" and is refused for root "/a/b".
bool FileUtils::IsInsideWithoutLinks(const std::filesystem::path& root, const std::filesystem::path& path) {
  const std::filesystem::path base = root.lexically_normal();
  const std::filesystem::path full = path.lexically_normal();
  auto b = base.begin();
  auto f = full.begin();
  // A root written with a trailing slash ends in an empty part, which must not be compared.
  for (; b != base.end() && !b->empty(); ++b, ++f)
    if (f == full.end() || *b != *f) return false;
  if (f == full.end()) return false;  // the root itself
  std::filesystem::path walked = base;
  for (; f != full.end(); ++f) {
    if (f->empty()) continue;
    // Normalising keeps leading ".." parts of relative paths: with root "..", the path "../../x"
    // matches the first part and is stopped here.
    if (*f == "..") return false;
    walked /= *f;
    std::error_code ec;
    // Checks every step below the root, since a link in the middle would lead outside even if the
    // last part is a plain file. The root itself is not checked, and parts that do not exist pass.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(walked, ec))) return false;
  }
  return true;
}

bool FileUtils::IsExist(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

bool FileUtils::CopyDirectory(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (!std::filesystem::is_directory(from, ec)) return false;
  std::filesystem::create_directories(to, ec);
  // Merges into an existing folder: files found only in `to` stay. This call also resets `ec`, so
  // the result reflects the copy alone.
  std::filesystem::copy(from, to,
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                        ec);
  if (ec) engine::Log::Warning("cannot copy " + from.string() + " to " + to.string() + ": " + ec.message());
  return !ec;
}

bool FileUtils::SaveProtoFile(const std::filesystem::path& path, const google::protobuf::MessageLite& message) {
  std::string bytes;
  // Serialising comes before any disk access, so a message that cannot be serialised leaves the
  // old file untouched.
  if (!message.SerializeToString(&bytes)) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto written = engine::WriteFileAtomically(path, bytes);
  if (!written) engine::Log::Warning("cannot save " + path.string() + ": " + written.error);
  return written.ok;
}

bool FileUtils::LoadProtoInto(const std::filesystem::path& path, google::protobuf::MessageLite& message) {
  auto bytes = engine::ReadFile(path);
  return bytes && message.ParseFromString(*bytes);
}
