#include "resources/Download.h"

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"
#include "resources/Versions.h"

namespace fs = std::filesystem;

const char* Download::StateName(State state) {
  switch (state) {
    case State::HeadRequest: return "HeadRequest";
    case State::BodyRequest: return "BodyRequest";
    case State::FinishRequest: return "FinishRequest";
    case State::Completed: return "Completed";
  }
  return "HeadRequest";
}

Download::Staged Download::PrepareStaged(const std::string& path, bool continuable, std::int64_t maxlen) {
  const fs::path temp(path);
  std::error_code ec;
  fs::create_directories(temp.parent_path(), ec);
  if (ec) return {.start = 0, .error = "cannot create the folder " + temp.parent_path().string() + ": " + ec.message()};
  // A link where the staged copy belongs is removed, never followed.
  if (fs::is_symlink(temp, ec)) fs::remove(temp, ec);
  const bool exists = fs::is_regular_file(temp, ec);
  const auto size = exists ? fs::file_size(temp, ec) : 0;
  std::int64_t start = continuable && exists && !ec ? static_cast<std::int64_t>(size) : 0;
  if (maxlen >= 0 && start > maxlen) start = 0;  // longer than the server's file: not a copy of it
  if (start == 0) {
    // A new file rather than an emptied one: closing a file emptied by truncation makes some
    // file systems write it out at once, a long stall.
    fs::remove(temp, ec);
    std::ofstream empty(temp, std::ios::binary);
    if (!empty) return {.start = 0, .error = "cannot write " + temp.string()};
  }
  return {.start = start, .error = {}};
}

std::string Download::TempPath() const {
  fs::path save(savePath);
  return (save.parent_path() / "downloading" / save.filename()).generic_string();
}

void Download::Start() {
  progress = 0;
  isDone = false;
  error.clear();
  state = State::HeadRequest;
  headResponse_.reset();
  bodyBegun_ = false;
  head_ = engine::Http::Send(engine::HttpRequest::Head(url), owner_.Handle(),
                             [this](const engine::HttpResponse& response) { headResponse_ = response; });
}

void Download::Stop() {
  isDone = true;
  head_.Cancel();
  if (request) request->Cancel();
}

void Download::BeginBody() {
  const engine::HttpResponse& head = *headResponse_;
  if (!head.error.empty()) return Fail(head.error);
  if (!head.ok()) return Fail("HTTP " + std::to_string(head.status));
  maxlen = -1;
  if (auto lengStr = head.Header("Content-Length")) {
    engine::Log::Info("[Assets] Download lengStr:" + *lengStr);
    try {
      std::size_t used = 0;
      long long value = std::stoll(*lengStr, &used);
      if (used == lengStr->size() && value >= 0) maxlen = value;
    } catch (const std::exception&) {
    }
  }

  // The staged copy is looked at, and made anew when the body starts from 0, on a worker:
  // file system calls can stall a frame for milliseconds on a busy disk.
  const std::optional<std::string> recorded = Versions::Get(savePath);
  const bool continuable = !version.empty() && recorded == version;
  engine::WorkerPool::Run([temp = TempPath(), continuable, length = maxlen] { return PrepareStaged(temp, continuable, length); },
                          owner_.Handle(), [this, recorded](const Staged& staged) {
                            if (isDone || !error.empty()) return;
                            if (!staged.error.empty()) return Fail(staged.error);
                            len = staged.start;
                            index = 0;
                            const std::optional<std::string> wanted =
                                version.empty() ? std::nullopt : std::optional<std::string>(version);
                            if (recorded == wanted) return StartBody();
                            if (wanted)
                              Versions::Set(savePath, *wanted);
                            else
                              Versions::Remove(savePath);
                            // The body starts once the record is on disk, so that a download cut
                            // off by the end of the process continues only into a staged copy of
                            // the version recorded for it (the copy is empty until then). The
                            // record is written on a worker too.
                            Versions::Save(owner_.Handle(), [this](const engine::IoResult& saved) {
                              if (!saved) return Fail("cannot record the download: " + saved.error);
                              StartBody();
                            });
                          });
}

void Download::StartBody() {
  if (isDone || !error.empty()) return;
  if (maxlen < 0 || len < maxlen) {
    engine::HttpDownloadRequest body;
    body.url = url;
    body.file = TempPath();
    body.offset = len;
    body.end = maxlen > 0 ? maxlen - 1 : -1;
    request = std::make_unique<engine::HttpDownload>();
    request->Start(std::move(body));
    state = State::BodyRequest;
  } else {
    state = State::FinishRequest;
  }
}

void Download::Update() {
  if (isDone || !error.empty()) return;
  if (state == State::HeadRequest) {
    if (!headResponse_ || bodyBegun_) return;
    bodyBegun_ = true;
    BeginBody();
    if (state == State::HeadRequest) return;  // waits for the record of the download
  }
  if (state == State::BodyRequest) {
    const engine::HttpDownloadResult& result = request->result();
    const std::int64_t before = len;
    index = request->Written();
    len = result.start + index;
    if (maxlen > 0) progress = static_cast<float>(static_cast<double>(len) / static_cast<double>(maxlen));
    if (len != before && onProgress) onProgress(*this);
    if (!request->IsDone()) return;
    if (!result.ok()) return Fail(result.error);
    if (maxlen < 0) maxlen = result.total >= 0 ? result.total : len;
    if (result.total >= 0 && result.total != maxlen)
      return Fail("the file changed on the server: " + std::to_string(result.total) + " bytes instead of " +
                  std::to_string(maxlen));
    if (len != maxlen)
      return Fail("incomplete: " + std::to_string(len) + " of " + std::to_string(maxlen) + " bytes");
    request.reset();
    state = State::FinishRequest;
    return;  // the hash is taken next frame
  }
  if (state == State::FinishRequest) {
    if (hashing_) return;
    // The staged copy is read back on a worker, at the disk's pace rather than a frame's.
    hashing_ = true;
    engine::WorkerPool::Run(
        [file = TempPath()] {
          FileHash hash(file);
          while (!hash.Step(1.0)) {
          }
          return std::make_pair(hash.hex(), hash.error());
        },
        owner_.Handle(), [this](const std::pair<std::string, std::string>& hashed) {
          hashing_ = false;
          if (isDone || !error.empty()) return;
          if (!hashed.second.empty()) return Fail(hashed.second);
          sha256 = hashed.first;
          Complete();
        });
  }
}

void Download::Complete() {
  progress = 1;
  if (completed) completed(*this);
  isDone = true;
  state = State::Completed;
}
