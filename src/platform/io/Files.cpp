#include "platform/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

std::string errnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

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
  static std::atomic<unsigned> counter{0};
  std::filesystem::path dir = path.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::path temp =
      dir / ("." + path.filename().string() + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++));

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return IoResult::Fail(errnoText("cannot create", temp));
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    IoResult r = IoResult::Fail(errnoText("cannot write", temp));
    ::close(fd);
    ::unlink(temp.c_str());
    return r;
  }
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

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    if (error) *error = path.string() + " is a folder, not a file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path.string();
    return std::nullopt;
  }
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) {
    if (error) *error = "cannot read " + path.string();
    return std::nullopt;
  }
  return std::move(out).str();
}

std::filesystem::path SetFileAside(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += ".corrupt-" + std::to_string(Clock::UtcNowSeconds());
  std::error_code ec;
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
