#pragma once
// A content server for the updater's tests: serves the files of a folder over HTTP on
// 127.0.0.1 and a free port, with Content-Length on HEAD and GET and Range requests
// answered with 206. It records every request (method, path, Range header) and can
// misbehave on purpose: cut the body of a file at a given byte (the connection closes
// there), or answer without any length (chunked bodies). Files are changed with Write while
// it runs. At most kMaxRequests are answered; the server stops with the object.

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace restest {

class ContentServerFixture {
public:
  static constexpr int kMaxRequests = 5000;

  struct Hit {
    std::string method;
    std::string path;
    std::string range;  // the Range header, empty when none
  };

  explicit ContentServerFixture(std::filesystem::path root);
  ~ContentServerFixture();
  ContentServerFixture(const ContentServerFixture&) = delete;
  ContentServerFixture& operator=(const ContentServerFixture&) = delete;

  bool running() { return server_.is_running(); }
  std::string Url(const std::string& path = "") const;
  const std::filesystem::path& root() const { return root_; }

  // Writes a served file (relative to the root), replacing it.
  void Write(const std::string& relative, const std::string& bytes);
  // The next GETs of `path` (URL path) end after the byte at `offset` (absolute in the file).
  void CutBodyAt(const std::string& path, std::int64_t offset);
  void StopCutting(const std::string& path);
  // Bodies without Content-Length (chunked), HEAD included.
  void SetWithoutLength(bool withoutLength);

  std::vector<Hit> Hits();
  // The requests of one method for one path.
  std::vector<Hit> Hits(const std::string& method, const std::string& path);
  void ClearHits();

private:
  void Serve(const httplib::Request& req, httplib::Response& res);

  std::filesystem::path root_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Hit> hits_;
  std::map<std::string, std::int64_t> cuts_;
  bool withoutLength_ = false;
  int served_ = 0;
};

}  // namespace restest
