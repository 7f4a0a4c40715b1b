/*
 * Turns each analytics call into a JSON record that is first appended to the log file and then, if
 * a collector is configured, queued in a numbered outbox. The frame hook drives the rest: Update
 * saves a changed outbox and starts an upload when one is due, and the reply removes the delivered
 * records by number. Log and outbox are independent, so trimming or uploading never touches the
 * log. The dirty flag links queue changes to disk writes, while the uploading and backoff flags
 * decide when the next batch may go.
 */
#include "analytics/AnalyticsClient.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "platform/io/Http.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "util/GameUtil.h"

// The first timed upload falls one interval after construction; a reloaded outbox that already
// holds a full batch may go sooner. The folder must be set before LoadOutbox, which builds its
// path from it.
AnalyticsClient::AnalyticsClient()
    : dir_(engine::Paths::PersistentDataPath()),
      nextUploadAt_(engine::Time::realtimeSinceStartup() + kUploadIntervalSeconds),
      hook_(engine::FramePhase::Update, "AnalyticsClient", [this] { Update(); }) {
  LoadOutbox();
}

AnalyticsClient::~AnalyticsClient() {
  // The log may already be gone when this runs at process exit: write without reporting.
  if (outboxDirty_) engine::WriteFileAtomically(OutboxPath(), OutboxBytes());
}

void AnalyticsClient::StartSession(const std::string& service, const std::string& appId, const std::string& channel) {
  // The id is stored before the record is built, because Append reads it back through SessionId.
  // Starting again without an end replaces the old id and writes no "session_end".
  sessions_[service] = GameUtil::GetUUID();
  Append(service, "session_start", "", "", {{"appId", appId}, {"channel", channel}});
}

void AnalyticsClient::EndSession(const std::string& service) {
  auto it = sessions_.find(service);
  if (it == sessions_.end()) return;
  // Recorded before the erase, otherwise the record would carry an empty session id.
  Append(service, "session_end", "", "", {});
  sessions_.erase(it);
  // The app may be ended while it is in the background.
  if (outboxDirty_) SaveOutbox();
}

void AnalyticsClient::TrackEvent(const std::string& service, const std::string& eventId, const std::string& label,
                                 const AnalyticsParams& params) {
  Append(service, "event", eventId, label, params);
}

void AnalyticsClient::Register(const std::string& service, const std::string& accountId) {
  Append(service, "register", "", "", {{"accountId", accountId}});
}

std::string AnalyticsClient::SessionId(const std::string& service) const {
  auto it = sessions_.find(service);
  return it == sessions_.end() ? std::string() : it->second;
}

void AnalyticsClient::SetMaxPendingRecords(std::size_t count) {
  // At least one slot remains, so a limit of 0 still keeps the newest record.
  maxPending_ = std::max<std::size_t>(count, 1);
  TrimPending();
}

void AnalyticsClient::Append(const std::string& service, const std::string& kind, const std::string& event,
                             const std::string& label, const AnalyticsParams& params) {
  nlohmann::json record = {
      {"service", service},
      {"kind", kind},
      {"event", event},
      {"label", label},
      {"params", params.empty() ? nlohmann::json::object() : nlohmann::json(params)},
      {"timeMs", engine::Clock::UtcNowMilliseconds()},
      {"session", SessionId(service)},
  };
  // Text that is not valid UTF-8 gets replacement characters here; the default handler would
  // throw. The line is written before the record is moved into the outbox.
  WriteLine(record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (!engine::Settings::GetString(kCollectorUrlSetting).empty()) Enqueue(std::move(record));
}

void AnalyticsClient::WriteLine(const std::string& line) {
  std::filesystem::path file = FilePath();
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  // A file that does not exist yet reports an error and counts as empty.
  if (ec) size = 0;
  // The extra 1 is the newline. With a limit of 100 and 90 bytes present, a 9-byte line still fits
  // and a 10-byte line rotates first. An empty file never rotates, so an oversized line is written
  // whole.
  if (size > 0 && size + line.size() + 1 > maxFileBytes_) {
    std::filesystem::path old = file;
    old += ".1";
    std::filesystem::rename(file, old, ec);
    if (ec) engine::Log::Warning("Analytics: cannot rotate " + file.string() + ": " + ec.message());
  }
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << line << '\n';
  out.flush();
  if (!out) engine::Log::Warning("Analytics: cannot write " + file.string());
}

void AnalyticsClient::Enqueue(nlohmann::json record) {
  pending_.push_back(Pending{nextSeq_++, std::move(record)});
  outboxDirty_ = true;
  TrimPending();
}

void AnalyticsClient::TrimPending() {
  if (pending_.size() <= maxPending_) return;
  // The oldest sit at the front: with 2003 waiting and a limit of 2000, the first 3 go. This may
  // also remove records of an upload in flight.
  std::size_t drop = pending_.size() - maxPending_;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(drop));
  outboxDirty_ = true;
  engine::Log::Warning("Analytics outbox full: dropped the " + std::to_string(drop) + " oldest record(s)");
}

void AnalyticsClient::LoadOutbox() {
  std::filesystem::path path = OutboxPath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  // An earlier start that ended inside this load (a crash) has the file set aside here, so a
  // file that crashes its reader fails one start, not every one.
  engine::LoadGuard guard(path);
  if (!guard.aside().empty()) {
    engine::Log::Warning("Analytics outbox was not loaded by the last start, kept aside as " + guard.aside().string());
    return;
  }
  std::string error;
  auto text = engine::ReadFile(path, &error, kMaxOutboxFileBytes);
  nlohmann::json doc = text ? engine::TryParseJson(*text, &error) : nlohmann::json();
  // Failed reads and failed parses end here too, since neither a null nor a discarded value is an
  // object.
  if (!doc.is_object() || !doc.contains("records") || !doc["records"].is_array()) {
    // Only a file that parsed but has the wrong shape needs its own message; otherwise the reader
    // or parser has filled it.
    if (text && !doc.is_discarded()) error = "no \"records\" list";
    auto aside = engine::SetFileAside(path);
    engine::Log::Warning("Analytics outbox unreadable (" + error + "), kept aside as " + aside.string());
    return;
  }
  for (auto& record : doc["records"]) {
    // Numbers are not stored in the file, so reloaded records get new ones in file order.
    if (record.is_object()) pending_.push_back(Pending{nextSeq_++, std::move(record)});
  }
  TrimPending();
  // Written back while the guard stands: writing is the other walk over every record.
  outboxDirty_ = true;
  SaveOutbox();
}

std::string AnalyticsClient::OutboxBytes() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Pending& p : pending_) list.push_back(p.record);
  return nlohmann::json{{"records", std::move(list)}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsClient::SaveOutbox() {
  // On failure the dirty flag stays set, which is what makes Update try again; a later success
  // re-arms the warning.
  if (auto r = engine::WriteFileAtomically(OutboxPath(), OutboxBytes()); !r) {
    if (!saveFailed_) engine::Log::Warning("Analytics outbox not saved: " + r.error);
    saveFailed_ = true;  // retried every frame, reported once
    return;
  }
  outboxDirty_ = false;
  saveFailed_ = false;
}

void AnalyticsClient::Update() {
  if (outboxDirty_) SaveOutbox();
  if (uploading_ || pending_.empty()) return;
  std::string url = engine::Settings::GetString(kCollectorUrlSetting);
  if (url.empty()) return;
  double now = engine::Time::realtimeSinceStartup();
  // Fifty waiting records beat the timer, but not after a failure: then only the elapsed interval
  // counts, so a full outbox cannot retry every frame.
  bool due = now >= nextUploadAt_ || (!backoff_ && pending_.size() >= kBatchSize);
  if (!due) return;
  if (engine::Device::InternetReachability() == engine::NetworkReachability::NotReachable) {
    // Being offline counts as a failed try, and only a successful upload clears the backoff.
    backoff_ = true;
    nextUploadAt_ = now + kUploadIntervalSeconds;
    return;
  }
  StartUpload(url, now);
}

void AnalyticsClient::StartUpload(const std::string& url, double now) {
  std::size_t count = std::min(pending_.size(), kBatchSize);
  nlohmann::json records = nlohmann::json::array();
  for (std::size_t i = 0; i < count; ++i) records.push_back(pending_[i].record);
  // The batch is remembered by number rather than position, as the queue can lose its front before
  // the reply. If 1 to 50 were sent and 1 to 10 trimmed meanwhile, success erases 11 to 50 and
  // spares newer records.
  std::uint64_t first = pending_.front().seq;
  std::uint64_t last = pending_[count - 1].seq;

  engine::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.headers = {{"Content-Type", "application/json"}};
  request.maxBodyBytes = kMaxReplyBytes;
  request.body = nlohmann::json{{"records", std::move(records)}}.dump(-1, ' ', false,
                                                                     nlohmann::json::error_handler_t::replace);
  uploading_ = true;
  nextUploadAt_ = now + kUploadIntervalSeconds;
  engine::Http::Send(std::move(request), Handle(), [this, first, last](const engine::HttpResponse& response) {
    uploading_ = false;
    double at = engine::Time::realtimeSinceStartup();
    // Restarts the interval from the reply, replacing the one counted from the send.
    nextUploadAt_ = at + kUploadIntervalSeconds;
    if (!response.ok()) {
      backoff_ = true;
      engine::Log::Warning("Analytics upload failed: " +
                           (response.error.empty() ? "status " + std::to_string(response.status) : response.error));
      return;
    }
    backoff_ = false;
    // Records dropped from a full outbox meanwhile are simply no longer there.
    std::erase_if(pending_, [&](const Pending& p) { return p.seq >= first && p.seq <= last; });
    outboxDirty_ = true;
    // Saved at once rather than on the next frame, to narrow the window in which a restart would
    // reload delivered records.
    SaveOutbox();
  });
}
