#pragma once
// A file download over HTTP GET: the body goes straight into a file as it arrives, never into
// memory, optionally as a ranged request that continues a partial file. Like Http it runs on
// libcurl's multi interface, polled once a frame on the main thread with no threads of its
// own; the owner reads the state each frame (Written, IsDone, result).
//
// Each poll spends at most FrameBudget() of the frame receiving and writing: past it the
// transfer pauses until the next frame, so a fast link never makes a long frame.
//
// The answer decides what lands in the file: 206 with a Content-Range that starts at the
// requested offset continues the file there; 200 (a server that ignores Range) empties the
// file and writes from 0; any other status writes nothing and fails with "HTTP <status>".
// The file is opened without following a symbolic link.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct HttpDownloadRequest {
  std::string url;
  std::filesystem::path file;  // created when missing; its folder must exist
  std::int64_t offset = 0;     // > 0: "Range: bytes=offset-" (the file is kept up to there)
  std::int64_t end = -1;       // with offset: the last byte wanted (inclusive), -1: to the end
  double connectTimeoutSeconds = 10;
  // The transfer fails when less than one byte a second arrives for this long.
  double stallSeconds = 30;
};

struct HttpDownloadResult {
  long status = 0;
  std::string error;            // empty when the body arrived whole
  std::int64_t start = 0;       // where the body began in the file (0 after a 200)
  std::int64_t written = 0;     // body bytes written
  std::int64_t total = -1;      // the whole file's length the server gave, -1: unknown
  bool ok() const { return error.empty(); }
};

class HttpDownload {
public:
  HttpDownload();
  ~HttpDownload();  // cancels a running transfer; the file keeps what was written
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  // Opens the file and starts the transfer; a file that cannot be opened ends it at once
  // with the error.
  void Start(HttpDownloadRequest request);
  void Cancel();

  bool IsDone() const;
  // The bytes written so far (result().written while running).
  std::int64_t Written() const;
  const HttpDownloadResult& result() const;

  // Polls every running download (the frame loop does it once a frame).
  static void Poll();
  static std::size_t InFlight();
  // Time each poll may spend receiving and writing, in seconds (default 1 ms).
  static double FrameBudget();

  struct Transfer;

private:
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace engine
