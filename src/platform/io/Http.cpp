/*
 * Runs HTTP requests on one libcurl multi handle, without threads of its own. Send prepares a
 * Transfer, stores it in the shared map under a new id and hooks Poll into the frame loop; Poll
 * then moves the transfers along and calls the completions. libcurl's callbacks fill the response
 * or stop the transfer when the owner is gone or a limit is passed. A handle carries only the id,
 * so cancelling removes the map entry and its completion is not called.
 */
#include "platform/io/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "platform/core/FrameLoop.h"
#include "platform/core/Guard.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/CurlCommon.h"

namespace engine {
namespace {

// Everything one request needs until it ends. libcurl holds a raw pointer to it as well as to its
// header list and body, so it lives behind a unique_ptr and must not move in memory.
struct Transfer {
  std::uint64_t id = 0;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpRequest request;
  OwnerHandle owner;
  Http::Completion onDone;
  HttpResponse response;
  // Starts at -1 so that the first report, even of 0 bytes, counts as a change.
  std::int64_t lastReceived = -1;
  std::size_t bodyBytes = 0;    // received so far, kept or handed over
  std::size_t headerBytes = 0;  // of the current response
  bool aborted = false;
  std::string abortReason;

  ~Transfer() {
    if (headerList) curl_slist_free_all(headerList);
    if (easy) curl_easy_cleanup(easy);
  }
};

struct HttpState {
  CURLM* multi = nullptr;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
  std::uint64_t nextId = 1;
  bool pollHooked = false;
};

HttpState& state() {
  static HttpState s;
  return s;
}

CURLM* multi() {
  HttpState& s = state();
  if (!s.multi) s.multi = curl::NewMulti();
  return s.multi;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view trim(std::string_view v) {
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
  return v;
}

// Response headers of more than this are no reply of ours (libcurl bounds each line).
constexpr std::size_t kMaxHeaderBytes = 256 * 1024;

// Stops the transfer from inside a callback: the completion reports `reason`.
size_t abortTransfer(Transfer* t, std::string reason) {
  // Returning 0 for a block that held bytes makes libcurl end the transfer with an error. The
  // first reason is kept, since it names the actual cause.
  t->aborted = true;
  if (t->abortReason.empty()) t->abortReason = std::move(reason);
  return 0;
}

// The callbacks below run inside libcurl: nothing may be thrown through it, so every one
// catches all and stops the transfer instead.
size_t onWrite(char* data, size_t size, size_t count, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  try {
    if (!t->owner.IsAlive()) {
      t->aborted = true;
      return 0;
    }
    // bodyBytes never passes the limit, so the subtraction cannot wrap, whereas adding n could
    // overflow. With a limit of 1000 and 900 received, a block of 100 fits and one of 101 stops
    // the transfer.
    if (n > t->request.maxBodyBytes - t->bodyBytes)
      return abortTransfer(t, "too large: the reply body passes " + std::to_string(t->request.maxBodyBytes) + " bytes");
    t->bodyBytes += n;
    if (t->request.onData) {
      // Starts as false so that a receiver that ends without an answer counts as a refusal. Data
      // given to onData is not also kept in the response body.
      bool keep = false;
      if (!Guarded("http data", [&] { keep = t->request.onData(std::string_view(data, n)); }) || !keep)
        return abortTransfer(t, "aborted by the receiver");
    } else {
      t->response.body.append(data, n);
    }
    return n;
  } catch (const std::exception& e) {
    return abortTransfer(t, std::string("the reply cannot be kept: ") + e.what());
  } catch (...) {
    return abortTransfer(t, "the reply cannot be kept");
  }
}

size_t onHeader(char* data, size_t size, size_t count, void* user) noexcept {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  try {
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      t->response.headers.clear();  // a new response (after a redirect or 100 Continue)
      t->headerBytes = 0;
      return n;
    }
    // Lines without a colon count too, so the limit covers everything after the status line.
    t->headerBytes += n;
    if (t->headerBytes > kMaxHeaderBytes)
      return abortTransfer(t, "too large: the reply headers pass " + std::to_string(kMaxHeaderBytes) + " bytes");
    // The blank line that ends the headers has no colon and is passed over; trim also takes off
    // the line break at the end of each value.
    auto colon = line.find(':');
    if (colon != std::string_view::npos) {
      t->response.headers.emplace_back(std::string(trim(line.substr(0, colon))),
                                       std::string(trim(line.substr(colon + 1))));
    }
    return n;
  } catch (const std::exception& e) {
    return abortTransfer(t, std::string("the reply headers cannot be kept: ") + e.what());
  } catch (...) {
    return abortTransfer(t, "the reply headers cannot be kept");
  }
}

int onProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) noexcept {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero return makes libcurl abort. This also stops a transfer whose owner went away while
  // no data is arriving.
  if (!t->owner.IsAlive()) return 1;
  // libcurl calls this repeatedly even when nothing has moved, so the receiver hears only of a
  // changed count. A total that is not yet known comes as 0 and is passed on as -1.
  if (t->request.onProgress && dlnow != t->lastReceived) {
    t->lastReceived = dlnow;
    std::int64_t total = dltotal > 0 ? static_cast<std::int64_t>(dltotal) : -1;
    Guarded("http progress", [&] { t->request.onProgress(static_cast<std::int64_t>(dlnow), total); });
  }
  return 0;
}

// Adds the poll handler once, however many requests are sent; a host reset clears the flag, so the
// next Send adds it again.
void hookPoll() {
  HttpState& s = state();
  if (s.pollHooked) return;
  s.pollHooked = true;
  FrameLoop::AddHandler(FramePhase::MainThread, "http poll", [] { Http::Poll(); });
}

// The easy handle must leave the multi handle before the Transfer's destructor cleans it up. An
// unknown id does nothing, so cancelling twice or after the end is harmless.
void removeTransfer(std::uint64_t id) {
  HttpState& s = state();
  auto it = s.transfers.find(id);
  if (it == s.transfers.end()) return;
  curl_multi_remove_handle(s.multi, it->second->easy);
  s.transfers.erase(it);
}

struct ResetHook {
  ResetHook() {
    OnHostReset([] {
      // libcurl wants the easy handles removed before the multi handle is cleaned up, hence this
      // order.
      Http::CancelAll();
      HttpState& s = state();
      if (s.multi) curl_multi_cleanup(s.multi);  // also closes idle kept-alive connections
      s.multi = nullptr;
      s.pollHooked = false;
    });
  }
} resetHook;

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  std::string wanted = lower(name);
  // Searched from the back, so the last of several headers with the same name wins; names are
  // compared without regard to case.
  for (auto it = headers.rbegin(); it != headers.rend(); ++it)
    if (lower(it->first) == wanted) return it->second;
  return std::nullopt;
}

void HttpRequestHandle::Cancel() const { removeTransfer(id_); }

bool HttpRequestHandle::IsPending() const { return state().transfers.count(id_) > 0; }

// Only sets the transfer up; the network work starts with a later Poll, so onDone is not called
// from within Send.
HttpRequestHandle Http::Send(HttpRequest request, OwnerHandle owner, Completion onDone) {
  HttpState& s = state();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->easy = curl_easy_init();
  t->request = std::move(request);
  t->owner = std::move(owner);
  t->onDone = std::move(onDone);
  CURL* e = t->easy;
  // Refers to the request inside the Transfer, not to the parameter moved from above. libcurl does
  // not copy POSTFIELDS, so the body has to stay there until the transfer ends.
  const HttpRequest& r = t->request;
  curl::SetCommonOptions(e, r.url, r.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000));
  if (!r.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
  if (r.method == "HEAD") {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  } else if (r.method != "GET") {
    // Changes only the method word; a body, if there is one, still goes out through the POST
    // fields.
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (!r.body.empty()) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
  }
  for (const auto& [name, value] : r.headers) {
    // libcurl drops "Name:" with nothing after it; "Name;" sends the header empty.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    t->headerList = curl_slist_append(t->headerList, line.c_str());
  }
  // A header name with nothing after it removes libcurl's own "Expect: 100-continue", so a larger
  // body is sent without waiting for the server's go-ahead.
  if (r.method == "POST") t->headerList = curl_slist_append(t->headerList, "Expect:");
  if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

  // Copied out first because t is moved into the map before the handle is returned.
  std::uint64_t id = t->id;
  curl_multi_add_handle(multi(), e);
  s.transfers.emplace(id, std::move(t));
  hookPoll();
  return HttpRequestHandle(id);
}

void Http::Poll() {
  HttpState& s = state();
  if (!s.multi || s.transfers.empty()) return;
  int running = 0;
  curl_multi_perform(s.multi, &running);
  int left = 0;
  // Only ids are gathered here and the completions run afterwards: a completion may send or cancel
  // and so change the map, and removing an easy handle invalidates its message.
  std::vector<std::uint64_t> finished;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    for (auto& [id, t] : s.transfers) {
      if (t->easy != msg->easy_handle) continue;
      HttpResponse& resp = t->response;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &resp.status);
      curl_off_t length = -1;
      curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      resp.contentLength = length;
      // Only a failed transfer sets the error; a reply such as 404 is a finished transfer and
      // shows in status. The callbacks' own reason is preferred to libcurl's general text.
      if (msg->data.result != CURLE_OK) {
        resp.error = t->abortReason.empty() ? curl_easy_strerror(msg->data.result) : t->abortReason;
      }
      finished.push_back(id);
      break;
    }
  }
  for (auto id : finished) {
    auto it = s.transfers.find(id);
    // A completion earlier in this loop may have cancelled this one.
    if (it == s.transfers.end()) continue;
    // Taken out of the map before its completion runs, so the request no longer counts as pending
    // and a CancelAll from inside the completion cannot destroy the response being read.
    std::unique_ptr<Transfer> t = std::move(it->second);
    curl_multi_remove_handle(s.multi, t->easy);
    s.transfers.erase(it);
    if (t->owner.IsAlive() && t->onDone) {
      Guarded("http completion", [&] { t->onDone(t->response); });
    }
  }
}

std::size_t Http::InFlight() { return state().transfers.size(); }

void Http::CancelAll() {
  HttpState& s = state();
  while (!s.transfers.empty()) removeTransfer(s.transfers.begin()->first);
}

}  // namespace engine
