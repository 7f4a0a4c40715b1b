/*
 * Reads and writes whole files and empties the cache folder. Both public writers go through one
 * local function that turns exceptions and failed writes alike into a log line and false.
 */
#include "resources/FileHelper.h"

#include "resources/FileUtils.h"

namespace {

bool write(const char* what, const std::filesystem::path& path, std::string_view content) {
  std::string failure;
  try {
    // A bare file name has no parent, and there is then no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    auto written = engine::WriteFileAtomically(path, content);
    if (written) return true;
    failure = written.error;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  engine::Log::Error(std::string(what) + failure + "    " + path.string() + "   " + std::string(content));
  return false;
}

}  // namespace

bool FileHelper::WriteAllText(const std::filesystem::path& path, std::string_view content) {
  return write("FileWrite:", path, content);
}

bool FileHelper::WriteAllBytes(const std::filesystem::path& path, std::string_view bytes) {
  return write("WriteAllBytes:", path, bytes);
}

// A missing file and an empty one give the same result, so callers cannot tell them apart here.
std::string FileHelper::readAllText(const std::filesystem::path& path) {
  auto text = engine::ReadFile(path);
  return text ? *text : std::string();
}

std::filesystem::path FileHelper::CachePath() { return engine::Paths::PersistentDataPath() / "Caches"; }

void FileHelper::DeleteAllCacheFiles() { FileUtils::DeleteFilesInPath(CachePath()); }
