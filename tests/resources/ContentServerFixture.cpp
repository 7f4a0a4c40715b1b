/*
 * Serves the files under a root folder over HTTP on a local port, from a thread of its own, and
 * records each request that reaches its handler. Tests change files and faults while it runs, so
 * the handler and the setters share one mutex. A request copies what it needs under that lock, and
 * its body is sent later from the copy.
 */
#include "ContentServerFixture.h"

#include <chrono>
#include <memory>

#include "platform/io/Files.h"

namespace restest {

// The handler is set and the port bound before the thread starts, so Url has its port by then. The
// wait for the server lasts about two seconds at most, then construction goes on regardless.
ContentServerFixture::ContentServerFixture(std::filesystem::path root) : root_(std::move(root)) {
  std::filesystem::create_directories(root_);
  server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
  server_.set_keep_alive_max_count(4);
  server_.set_read_timeout(5, 0);
  server_.set_write_timeout(5, 0);
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping makes the listening call return; the join then has to finish before the members the
// handler uses are destroyed.
ContentServerFixture::~ContentServerFixture() {
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string ContentServerFixture::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ContentServerFixture::Write(const std::string& relative, const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::filesystem::create_directories((root_ / relative).parent_path());
  engine::WriteFileAtomically(root_ / relative, bytes);
}

// The key is the request path with its leading slash, "/g1", whereas Write takes "g1".
void ContentServerFixture::CutBodyAt(const std::string& path, std::int64_t offset) {
  std::lock_guard<std::mutex> lock(mutex_);
  cuts_[path] = offset;
}

void ContentServerFixture::StopCutting(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  cuts_.erase(path);
}

void ContentServerFixture::SetWithoutLength(bool withoutLength) {
  std::lock_guard<std::mutex> lock(mutex_);
  withoutLength_ = withoutLength;
}

std::vector<ContentServerFixture::Hit> ContentServerFixture::Hits() {
  std::lock_guard<std::mutex> lock(mutex_);
  return hits_;
}

std::vector<ContentServerFixture::Hit> ContentServerFixture::Hits(const std::string& method, const std::string& path) {
  std::vector<Hit> out;
  // Hits() takes the lock itself, so it must not be held here: the mutex is not recursive.
  for (const Hit& hit : Hits())
    if (hit.method == method && hit.path == path) out.push_back(hit);
  return out;
}

void ContentServerFixture::ClearHits() {
  std::lock_guard<std::mutex> lock(mutex_);
  // The count towards kMaxRequests is not reset.
  hits_.clear();
}

void ContentServerFixture::Serve(const httplib::Request& req, httplib::Response& res) {
  std::int64_t cut = -1;
  bool withoutLength = false;
  // Shared because the content providers run after this method has returned.
  std::shared_ptr<std::string> bytes;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    hits_.push_back({req.method, req.path, req.get_header_value("Range")});
    if (++served_ > kMaxRequests) {
      res.status = 503;
      return;
    }
    const std::string relative = req.matches[1];
    if (relative.find("..") != std::string::npos) {
      res.status = 403;
      return;
    }
    auto read = engine::ReadFile(root_ / relative);
    if (!read) {
      res.status = 404;
      return;
    }
    bytes = std::make_shared<std::string>(std::move(*read));
    // Only a GET is cut, so a HEAD still reports the full length.
    if (auto it = cuts_.find(req.path); it != cuts_.end() && req.method == "GET") cut = it->second;
    withoutLength = withoutLength_;
  }
  if (withoutLength) {
    res.set_chunked_content_provider("application/octet-stream", [bytes](size_t offset, httplib::DataSink& sink) {
      if (offset < bytes->size()) sink.write(bytes->data() + offset, bytes->size() - offset);
      sink.done();
      return true;
    });
    return;
  }
  const std::size_t size = bytes->size();
  // httplib applies the Range itself: offsets given to the provider are absolute.
  res.set_content_provider(size, "application/octet-stream", [bytes, cut](size_t offset, size_t length, httplib::DataSink& sink) {
    // With 100 bytes, a cut at 60 and a range from 40, the first call sends bytes 40 to 59; the
    // next starts at 60 and fails, short of the announced length.
    std::size_t end = offset + length;
    if (cut >= 0) {
      if (offset >= static_cast<std::size_t>(cut)) return false;  // closes the connection
      end = std::min(end, static_cast<std::size_t>(cut));
    }
    sink.write(bytes->data() + offset, end - offset);
    return true;
  });
}

}  // namespace restest
