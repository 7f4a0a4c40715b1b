/*
 * Answers GET requests from a folder, with byte ranges and deliberate misbehaviour. A request is
 * resolved to a file, may be delayed or failed on purpose, and is then opened, measured and
 * matched against its Range header. The body is sent later, chunk by chunk, by a callback that
 * shares ownership of the open file and keeps no position of its own: httplib passes the offset
 * each time.
 */
#include "devserver/ContentServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "devserver/ContentPath.h"
#include "platform/core/Log.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

// The most one callback reads; the buffer of this size lives on the stack.
constexpr std::size_t kChunk = 64 * 1024;

// Accepts digits only, since strtoll alone would also take signs and leading blanks. errno is
// cleared first because strtoll sets it on overflow but never resets it; on failure `out` is left
// untouched.
bool ParseOffset(const std::string& text, std::int64_t& out) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno != 0) return false;
  out = value;
  return true;
}

// An open file, closed when the last response streaming from it is gone.
class OpenFile {
public:
  // Takes over the descriptor; the caller must not close it afterwards.
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  // Up to `length` bytes at `offset`; fewer at the end of the file, none on an error.
  std::size_t Read(std::int64_t offset, char* buffer, std::size_t length) const {
    for (;;) {
      // pread takes the offset as an argument and leaves the file position alone, so no call
      // depends on the one before. A call interrupted by a signal is repeated.
      const ssize_t n = ::pread(fd_, buffer, length, offset);
      if (n >= 0) return std::size_t(n);
      if (errno != EINTR) return 0;
    }
  }

private:
  int fd_;
};

// The comparison is case-sensitive: ".TXT" gets the general binary type.
std::string ContentType(const fs::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".txt") return "text/plain";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

// The file's bytes from `first`, `length` of them, at most `cutAfter` when set; a cut body
// ends by closing the connection, short of what Content-Length announced.
bool StreamPart(const OpenFile& file, std::int64_t first, std::int64_t length, std::optional<std::int64_t> cutAfter,
                std::size_t offset, httplib::DataSink& sink, bool withLength) {
  const std::int64_t end = cutAfter ? std::min(length, *cutAfter) : length;
  // With length 1000 and cutAfter 100, the first call writes 100 bytes and the next, at offset
  // 100, returns false, which breaks the connection. A cutAfter of 1000 or more cuts nothing.
  if (std::int64_t(offset) >= end) {
    if (cutAfter && *cutAfter < length) return false;
    // Without an announced length httplib cannot tell when the body is complete, so the end has to
    // be signalled.
    if (!withLength) sink.done();
    return true;
  }
  char buffer[kChunk];
  // For an end of 100000 the calls ask for 65536 and then 34464 bytes. `offset` counts from the
  // start of the part, not of the file.
  const std::size_t want = std::size_t(std::min<std::int64_t>(kChunk, end - std::int64_t(offset)));
  const std::size_t got = file.Read(first + std::int64_t(offset), buffer, want);
  if (got == 0) return false;  // the file shrank or cannot be read: end the connection
  return sink.write(buffer, got);
}

}  // namespace

// For a file of 1000 bytes, "bytes=-200" gives first 800 and length 200, "bytes=200-" gives 200
// and 800, and "bytes=0-4999" is clamped to 0 and 1000. Anything that does not parse falls back to
// the whole file.
ByteRange ParseByteRange(const std::string& header, std::int64_t size) {
  ByteRange whole{ByteRange::Kind::Whole, 0, size};
  const std::string prefix = "bytes=";
  if (header.rfind(prefix, 0) != 0) return whole;
  const std::string range = header.substr(prefix.size());
  const std::size_t dash = range.find('-');
  if (dash == std::string::npos || range.find(',') != std::string::npos) return whole;
  const std::string a = range.substr(0, dash), b = range.substr(dash + 1);
  std::int64_t first = 0, last = 0;
  if (a.empty()) {  // the last n bytes
    if (!ParseOffset(b, last)) return whole;
    if (last == 0 || size == 0) return {ByteRange::Kind::Unsatisfiable, 0, 0};
    // Asking for more than the file holds yields all of it, instead of a negative start.
    const std::int64_t n = std::min(last, size);
    return {ByteRange::Kind::Part, size - n, n};
  }
  if (!ParseOffset(a, first)) return whole;
  if (b.empty()) {
    last = size - 1;
  } else {
    if (!ParseOffset(b, last) || last < first) return whole;
    last = std::min(last, size - 1);
  }
  // Has to come before the length is computed: clamping can put `last` below `first`. It also
  // catches every "a-" or "a-b" range of an empty file, where `last` is -1.
  if (first >= size) return {ByteRange::Kind::Unsatisfiable, 0, 0};
  return {ByteRange::Kind::Part, first, last - first + 1};
}

ContentServer::ContentServer(const fs::path& folder, std::optional<fs::path> remoteSettings) {
  std::error_code ec;
  // Kept in canonical form because ResolveContentFile compares it element by element with
  // canonical paths.
  root_ = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(root_)) throw std::runtime_error(folder.string() + ": not a content folder");
  if (remoteSettings) {
    const fs::path file = fs::canonical(*remoteSettings, ec);
    if (ec || !fs::is_regular_file(file)) throw std::runtime_error(remoteSettings->string() + ": not a readable file");
    remoteSettings_ = file;
  }
}

void ContentServer::Register(DevServer& server) {
  // The handler holds references to the server and to this object, so both must outlive the route.
  auto serve = [&server, this](const httplib::Request& req, httplib::Response& res) {
    // Ranges are answered here (httplib of this version serves a range past the end
    // instead of refusing it), so the request's own parse must not apply them again.
    const_cast<httplib::Request&>(req).ranges.clear();

    fs::path file;
    // Tested before the folder, so a separate settings file wins over one at the same path inside
    // the folder.
    if (remoteSettings_ && req.path == kRemoteSettingsPath) {
      file = *remoteSettings_;
    } else {
      const ContentFile found = ResolveContentFile(root_, req.path);
      if (found.result != ContentFile::Result::Found) {
        const bool forbidden = found.result == ContentFile::Result::Forbidden;
        // The reason goes to the log only; the client gets a fixed text.
        if (forbidden) engine::Log::Warning("devserver: refused " + req.path + ": " + found.reason);
        res.status = forbidden ? 403 : 404;
        res.set_content(forbidden ? "forbidden\n" : "not found\n", "text/plain");
        return;
      }
      file = found.file;
    }

    // Looked up after the path is resolved, so refused and unknown paths are neither delayed nor
    // failed on purpose.
    const std::optional<MisbehaviourSettings> mis = server.misbehaviour().ForRequest(req.path);
    if (mis) {
      res.set_header("X-Devserver-Misbehaviour", mis->Describe());
      // The delay comes first, so one setting can produce a slow failure.
      if (mis->delayMs > 0) server.Sleep(mis->delayMs);
      if (mis->failStatus != 0) {
        res.status = mis->failStatus;
        res.set_content("failing on purpose\n", "text/plain");
        return;
      }
    }

    // The path is already free of links, so O_NOFOLLOW matters only if its last element was
    // replaced by one since. Type and size are then taken from the open descriptor, so they
    // describe the file that will be read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      // No OpenFile owns the descriptor yet, so it is closed by hand.
      if (fd >= 0) ::close(fd);
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    // The body is produced after this handler has returned; the copies of this pointer in the
    // callbacks keep the descriptor open until then.
    auto open = std::make_shared<OpenFile>(fd);
    const std::int64_t size = info.st_size;

    ByteRange range{ByteRange::Kind::Whole, 0, size};
    if (req.has_header("Range")) range = ParseByteRange(req.get_header_value("Range"), size);
    res.set_header("Accept-Ranges", "bytes");
    if (range.kind == ByteRange::Kind::Unsatisfiable) {
      res.status = 416;
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
    if (range.kind == ByteRange::Kind::Part) {
      res.status = 206;
      // The end in the header is inclusive, hence the -1: first 200 and length 800 of 1000 bytes
      // read "bytes 200-999/1000".
      res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                          std::to_string(range.first + range.length - 1) + "/" + std::to_string(size));
    } else {
      res.status = 200;
    }

    const std::optional<std::int64_t> cutAfter = mis ? mis->cutAfter : std::nullopt;
    const std::string type = ContentType(file);
    const std::int64_t first = range.first, length = range.length;
    // An empty body has nothing to stream, unless the settings ask for a response without a
    // length; that goes through the callback even when empty.
    if (length == 0 && !(mis && mis->noLength)) {
      res.set_content("", type);
    } else if (mis && mis->noLength) {
      res.set_content_provider(type, [open, first, length, cutAfter](std::size_t offset, httplib::DataSink& sink) {
        return StreamPart(*open, first, length, cutAfter, offset, sink, false);
      });
    } else {
      // Announces the full length even when cutAfter will stop the body sooner; that mismatch is
      // what the client is meant to see.
      res.set_content_provider(std::size_t(length), type,
                               [open, first, length, cutAfter](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 return StreamPart(*open, first, length, cutAfter, offset, sink, true);
                               });
    }
  };
  // Matches every path, and httplib tries routes in order of registration, so a GET route added
  // after this one would not be reached. HEAD requests come through here too.
  server.http().Get(R"(/.*)", serve);
}

}  // namespace devserver
