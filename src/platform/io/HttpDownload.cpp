/*
 * Streams HTTP bodies straight into files through one libcurl multi handle that the downloads
 * share, on the main thread. Start opens the file and adds an easy handle to the multi; each Poll
 * resumes paused transfers, lets libcurl call OnHeader and OnWrite, then turns its completion
 * messages into Finish calls. BeginBody runs once the headers are in, before the first body byte
 * or at completion for an empty body, and picks from the status where writing begins. The shared
 * set holds plain pointers, so a transfer must leave it, through Stop, before its memory goes.
 */
#include "platform/io/HttpDownload.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/io/CurlCommon.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct DownloadState {
  CURLM* multi = nullptr;
  std::set<HttpDownload::Transfer*> transfers;
  bool pollHooked = false;
  double budget = 0.001;
  SteadyClock::time_point pollStart{};
};

DownloadState& state() {
  static DownloadState s;
  return s;
}

CURLM* multi() {
  DownloadState& s = state();
  if (!s.multi) s.multi = curl::NewMulti();
  return s.multi;
}

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// "bytes 100-199/1000": the first byte and the total (-1 for "*").
bool ParseContentRange(const std::string& value, std::int64_t& first, std::int64_t& total) {
  long long a = 0, b = 0;
  char totalText[32] = {0};
  if (std::sscanf(value.c_str(), "bytes %lld-%lld/%31s", &a, &b, totalText) != 3) return false;
  first = a;
  total = (totalText[0] == '*') ? -1 : std::atoll(totalText);
  return true;
}

}  // namespace

// libcurl and the shared set hold this object's address, so it must stay in place until Stop has
// run.
struct HttpDownload::Transfer {
  HttpDownloadRequest request;
  HttpDownloadResult result;
  CURL* easy = nullptr;
  int fd = -1;
  bool done = false;
  bool bodyStarted = false;
  bool paused = false;
  int chunksThisPoll = 0;
  std::string contentRange;
  std::string failure;  // set by a callback before it aborts the transfer

  ~Transfer() { Stop(); }

  void Stop() {
    DownloadState& s = state();
    if (easy) {
      // The easy handle must leave the multi before it is cleaned up. Membership in the set tells
      // whether Start got as far as adding it.
      if (s.transfers.erase(this) && s.multi) curl_multi_remove_handle(s.multi, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
    s.transfers.erase(this);
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }

  // The first outcome wins: a Cancel after completion changes nothing. The result stays readable
  // after the handle and the file are closed.
  void Finish(std::string error) {
    if (done) return;
    done = true;
    result.error = std::move(error);
    Stop();
  }

  // The status line and headers are in: decide where the body goes.
  bool BeginBody() {
    bodyStarted = true;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    if (status == 206) {
      std::int64_t first = -1, total = -1;
      // The body may continue the file only if the server's range begins at the offset. Asked from
      // 100, "bytes 0-199/200" is refused, since its bytes would land in the wrong place.
      if (!ParseContentRange(contentRange, first, total) || first != request.offset) {
        failure = "the server answered a range request with \"" + contentRange + "\" (asked from byte " +
                  std::to_string(request.offset) + ")";
        return false;
      }
      result.start = request.offset;
      result.total = total;
      return true;
    }
    if (status == 200) {
      // Truncating doesn't move the write position. Without the seek, a download asked from byte
      // 100 would write the full body at 100 and leave a gap of zeros before it.
      if (request.offset > 0 && (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)) {
        failure = SystemError("cannot empty", request.file);
        return false;
      }
      result.start = 0;
      curl_off_t length = -1;
      curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      result.total = length >= 0 ? static_cast<std::int64_t>(length) : -1;
      return true;
    }
    failure = "HTTP " + std::to_string(status);
    return false;
  }

  static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t->bodyStarted && !t->BeginBody()) return 0;
    DownloadState& s = state();
    // The first chunk of a poll is written whatever the clock says, so a transfer moves forward
    // even when others have used up the budget. libcurl delivers a paused chunk again, so it must
    // not be written or counted here.
    if (t->chunksThisPoll > 0 &&
        std::chrono::duration<double>(SteadyClock::now() - s.pollStart).count() > s.budget) {
      t->paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    ++t->chunksThisPoll;
    size_t offset = 0;
    while (offset < n) {
      // write may take fewer bytes than offered; the loop goes on from there.
      ssize_t w = ::write(t->fd, data + offset, n - offset);
      if (w < 0) {
        if (errno == EINTR) continue;
        t->failure = SystemError("cannot write", t->request.file);
        return 0;
      }
      offset += static_cast<size_t>(w);
    }
    t->result.written += static_cast<std::int64_t>(n);
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
      t->contentRange.clear();  // a new response (after a redirect)
    } else if (StartsWithNoCase(line, "content-range:")) {
      // 14 is the length of "content-range:". The line still has its line ending, so
      // "Content-Range: bytes 100-199/1000\r\n" is stored as "bytes 100-199/1000".
      std::string_view value = line.substr(14);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
        value.remove_suffix(1);
      t->contentRange = std::string(value);
    }
    return n;
  }
};

namespace {

void hookPoll() {
  DownloadState& s = state();
  if (s.pollHooked) return;
  s.pollHooked = true;
  FrameLoop::AddHandler(FramePhase::MainThread, "http download poll", [] { HttpDownload::Poll(); });
}

struct ResetHook {
  ResetHook() {
    OnHostReset([] {
      DownloadState& s = state();
      // Finish erases from the set, so the loop needs a copy. The transfers leave the multi before
      // it is freed; the next Start makes a new one.
      std::vector<HttpDownload::Transfer*> running(s.transfers.begin(), s.transfers.end());
      for (HttpDownload::Transfer* t : running) t->Finish("cancelled: the host was reset");
      if (s.multi) curl_multi_cleanup(s.multi);
      s.multi = nullptr;
      s.pollHooked = false;
    });
  }
} resetHook;

}  // namespace

HttpDownload::HttpDownload() = default;
HttpDownload::~HttpDownload() = default;

void HttpDownload::Start(HttpDownloadRequest request) {
  transfer_ = std::make_unique<Transfer>();
  Transfer& t = *transfer_;
  t.request = std::move(request);
  const HttpDownloadRequest& r = t.request;
  // From 0 the file is made anew rather than emptied: closing a file emptied by truncation
  // makes some file systems (ext4) write it out at once, a long stall on the main thread.
  if (r.offset <= 0) ::unlink(r.file.c_str());
  t.fd = ::open(r.file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (t.fd < 0) {
    t.Finish(SystemError("cannot open", r.file));
    return;
  }
  if (r.offset > 0) {
    struct stat info {};
    // The file must already hold the bytes before the offset. With offset 100, a file of 80 bytes
    // is refused and one of 150 is cut to 100.
    if (::fstat(t.fd, &info) != 0 || info.st_size < r.offset) {
      t.Finish("cannot continue " + r.file.string() + ": it is shorter than " + std::to_string(r.offset) + " bytes");
      return;
    }
    if (::ftruncate(t.fd, r.offset) != 0 || ::lseek(t.fd, r.offset, SEEK_SET) != r.offset) {
      t.Finish(SystemError("cannot continue", r.file));
      return;
    }
  }
  t.easy = curl_easy_init();
  CURL* e = t.easy;
  curl::SetCommonOptions(e, r.url, r.connectTimeoutSeconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // libcurl takes whole seconds, and 0 would turn the check off, so 0.5 becomes 1 and 2.9 becomes
  // 2.
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.stallSeconds < 1 ? 1 : r.stallSeconds));
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 128L * 1024L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  std::string range;
  if (r.offset > 0) {
    // Offset 100 gives "100-199" with end 199 and "100-" with end -1. Without an offset, end is
    // ignored.
    range = std::to_string(r.offset) + "-" + (r.end >= r.offset ? std::to_string(r.end) : std::string());
    curl_easy_setopt(e, CURLOPT_RANGE, range.c_str());  // copied by libcurl
  }
  curl_multi_add_handle(multi(), e);
  state().transfers.insert(&t);
  hookPoll();
}

void HttpDownload::Cancel() {
  if (transfer_) transfer_->Finish("cancelled");
}

bool HttpDownload::IsDone() const { return transfer_ && transfer_->done; }

std::int64_t HttpDownload::Written() const { return transfer_ ? transfer_->result.written : 0; }

// Before Start this is a blank result. ok() is true then and also while the transfer runs, so ask
// IsDone first.
const HttpDownloadResult& HttpDownload::result() const {
  static const HttpDownloadResult none{};
  return transfer_ ? transfer_->result : none;
}

void HttpDownload::Poll() {
  DownloadState& s = state();
  if (!s.multi || s.transfers.empty()) return;
  // Set before resuming, because curl_easy_pause can call OnWrite, which measures against it.
  s.pollStart = SteadyClock::now();
  std::vector<Transfer*> running(s.transfers.begin(), s.transfers.end());
  for (Transfer* t : running) {
    t->chunksThisPoll = 0;
    if (t->paused) {
      // Cleared before the call, since OnWrite may pause the transfer again during it.
      t->paused = false;
      curl_easy_pause(t->easy, CURLPAUSE_CONT);  // may deliver the held data at once
    }
  }
  int stillRunning = 0;
  curl_multi_perform(s.multi, &stillRunning);
  int left = 0;
  // Collected first and finished afterwards: Finish removes the handle from the multi, and the
  // message pointers don't survive that.
  std::vector<std::pair<Transfer*, CURLcode>> finished;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    void* priv = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
    finished.emplace_back(static_cast<Transfer*>(priv), msg->data.result);
  }
  for (auto [t, code] : finished) {
    if (!s.transfers.count(t)) continue;
    if (code != CURLE_OK) {
      // libcurl knows only that a callback aborted the transfer; failure says why.
      t->Finish(t->failure.empty() ? curl_easy_strerror(code) : t->failure);
      continue;
    }
    // An empty body never reached the write callback: judge the status here.
    if (!t->bodyStarted && !t->BeginBody()) {
      t->Finish(t->failure);
      continue;
    }
    t->Finish("");
  }
}

std::size_t HttpDownload::InFlight() { return state().transfers.size(); }

double HttpDownload::FrameBudget() { return state().budget; }

}  // namespace engine
