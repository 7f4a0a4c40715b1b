/*
 * Writes files by way of a synced temporary and a rename, reads them whole under a size limit, and
 * moves unusable ones out of the way. LoadGuard builds on the last: its constructor looks for a
 * leftover mark, sets the file aside if there is one, then leaves its own mark until the
 * destructor removes it.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::string errnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop moves on by what was taken; a call
// interrupted by a signal is simply repeated.
bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

IoResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // Together with the process id this keeps temporary names apart between threads and processes:
  // "save.json" in process 412 first gets ".save.json.tmp.412.0".
  static std::atomic<unsigned> counter{0};
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path temp =
      dir / ("." + path.filename().string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++));

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return IoResult::Fail(errnoText("cannot create", temp));
  // The data must be on disk before the rename, or a power loss could leave the new name on
  // incomplete contents. The error text is built before close and unlink, which may change errno.
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    IoResult r = IoResult::Fail(errnoText("cannot write", temp));
    ::close(fd);
    ::unlink(temp.c_str());
    return r;
  }
  // Some file systems report a delayed write error only at close, so the old file is not replaced
  // until that has succeeded.
  if (::close(fd) != 0) {
    IoResult r = IoResult::Fail(errnoText("cannot close", temp));
    ::unlink(temp.c_str());
    return r;
  }
  if (testing_hooks::beforeRename) testing_hooks::beforeRename(temp);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    IoResult r = IoResult::Fail(errnoText("cannot replace", path));
    ::unlink(temp.c_str());
    return r;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error, std::size_t maxBytes) {
  auto fail = [&](std::string text) -> std::optional<std::string> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  auto tooLarge = [&] {
    return fail("too large: " + path.string() + " has more than " + std::to_string(maxBytes) + " bytes");
  };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return fail(path.string() + " is a folder, not a file");
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + path.string());
  struct stat st {};
  // Only a regular file has a size worth trusting up front; for others, such as a pipe, the loop
  // below enforces the limit.
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (regular && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return tooLarge();
  }
  constexpr std::size_t kChunk = 64 * 1024;
  std::string out;
  if (regular) out.reserve(static_cast<std::size_t>(st.st_size) + kChunk);  // the last read finds the end
  bool failed = false;
  // With maxBytes 100 the first read asks for 101 bytes: a file of 100 ends within the limit, one
  // of 101 ends the loop and is refused. The chunk is sized by subtraction, so the default limit,
  // the largest size_t, does not overflow.
  while (out.size() <= maxBytes) {
    std::size_t had = out.size();
    // One byte past the limit tells a longer file from one of exactly maxBytes.
    std::size_t want = maxBytes - had >= kChunk ? kChunk : maxBytes - had + 1;
    out.resize(had + want);
    ssize_t n = ::read(fd, out.data() + had, want);
    // Trims the buffer back to what arrived; an error of -1 counts as 0 bytes, so an interrupted
    // read can be retried from the same place.
    out.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
  }
  ::close(fd);
  if (failed) return fail("cannot read " + path.string());
  if (out.size() > maxBytes) return tooLarge();
  return out;
}

LoadGuard::LoadGuard(std::filesystem::path file) : mark_(MarkPath(file)) {
  std::error_code ec;
  // Must come before this guard writes its own mark, or each load would look like an unfinished
  // one.
  if (std::filesystem::exists(mark_, ec) && std::filesystem::exists(file, ec)) aside_ = SetFileAside(file);
  int fd = ::open(mark_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd >= 0) ::close(fd);
}

LoadGuard::~LoadGuard() {
  std::error_code ec;
  std::filesystem::remove(mark_, ec);
}

std::filesystem::path LoadGuard::MarkPath(const std::filesystem::path& file) {
  std::filesystem::path mark = file;
  mark += ".loading";
  return mark;
}

std::filesystem::path SetFileAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += ".corrupt-" + std::to_string(Clock::UtcNowSeconds());
  std::error_code ec;
  // Files set aside within the same second get "-1", "-2" and so on, so an earlier copy is not
  // overwritten by the rename.
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = path;
    aside += ".corrupt-" + std::to_string(Clock::UtcNowSeconds()) + "-" + std::to_string(n);
  }
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    Log::Error("cannot set aside " + path.string() + ": " + ec.message());
    return {};
  }
  return aside;
}

}  // namespace engine
