#pragma once
// HTTP over libcurl's multi interface, polled once a frame on the main thread (no threads of
// its own). Completions, progress and streamed data are delivered on the main thread during
// the poll, and only while the request's owner is alive. HTTPS verifies the server.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Owner.h"

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  // What a reply body may bring by default: the service's and the collector's replies,
  // version and group lists and remote settings are a few kilobytes. A download of bigger
  // files (bundles) sets its own limit.
  static constexpr std::size_t kDefaultMaxBodyBytes = 8 * 1024 * 1024;

  std::string method = "GET";  // GET, HEAD, POST, PUT, DELETE
  std::string url;
  HttpHeaders headers;
  std::string body;
  double timeoutSeconds = 30;
  double connectTimeoutSeconds = 10;
  // Bytes received so far and the expected total (-1 when unknown).
  std::function<void(std::int64_t received, std::int64_t total)> onProgress;
  // When set, the body is handed over in pieces instead of being kept; returning false
  // aborts the request.
  std::function<bool(std::string_view chunk)> onData;
  // The most body bytes the reply may bring, kept or handed over; a reply that passes it is
  // stopped there and completes with an error that starts with "too large".
  std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
  // A PEM file of the certificate authorities to trust for this request instead of the
  // system's (a test server's own); empty: the system's. Certificates are always verified.
  std::string caFile;

  static HttpRequest Get(std::string url) { return Make("GET", std::move(url)); }
  static HttpRequest Head(std::string url) { return Make("HEAD", std::move(url)); }
  static HttpRequest Post(std::string url, std::string body, HttpHeaders headers = {}) {
    HttpRequest r = Make("POST", std::move(url));
    r.body = std::move(body);
    r.headers = std::move(headers);
    return r;
  }

private:
  static HttpRequest Make(std::string method, std::string url) {
    HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    return r;
  }
};

struct HttpResponse {
  long status = 0;  // 0 when no answer came
  std::string body;
  HttpHeaders headers;
  std::string error;  // empty when the exchange completed (whatever the status)
  std::int64_t contentLength = -1;

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
  std::optional<std::string> Header(std::string_view name) const;  // case-insensitive
};

class HttpRequestHandle {
public:
  HttpRequestHandle() = default;
  void Cancel() const;  // drops the request without calling back
  bool IsPending() const;

private:
  friend class Http;
  explicit HttpRequestHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

class Http {
public:
  using Completion = std::function<void(const HttpResponse&)>;

  static HttpRequestHandle Send(HttpRequest request, OwnerHandle owner, Completion onDone);
  static void Poll();
  static std::size_t InFlight();
  static void CancelAll();
};

}  // namespace engine
