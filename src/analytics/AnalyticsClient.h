#pragma once
// AnalyticsClient: our client for the outside analytics services (TalkingData, ReYun).
//
// Every record (service, kind, event name, label, parameters, UTC milliseconds, session id)
// is appended as one JSON line to "analytics.jsonl" in the persistent data folder; past
// MaxFileBytes the file is rotated to "analytics.jsonl.1". When the setting
// "analyticsCollectorUrl" is non-empty, records also wait in an outbox
// ("analytics-outbox.json", rewritten atomically, kept across restarts) and are POSTed to
// the collector as {"records":[...]} batches: one upload at a time, every 10 seconds of
// real time or as soon as kBatchSize records wait, only while the network is reachable. A
// failed upload keeps its records for the next try; the outbox holds at most
// MaxPendingRecords, dropping the oldest with a warning. An outbox file that does not read
// (malformed, too large, nested deeper than engine::kJsonMaxDepth) or whose last load never
// finished is kept aside and the outbox starts empty.
//
// Record kinds: "event" (a tracked event), "session_start" (parameters "appId",
// "channel"), "session_end", "register" (parameter "accountId"). Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsParams.h"
#include "analytics/FrameHook.h"
#include "platform/core/Owner.h"
#include "util/Singleton.h"

class AnalyticsClient : public Singleton<AnalyticsClient>, public engine::Owner {
public:
  static constexpr std::size_t kDefaultMaxFileBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kDefaultMaxPendingRecords = 2000;
  static constexpr std::size_t kBatchSize = 50;
  static constexpr double kUploadIntervalSeconds = 10;
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kOutboxFileName = "analytics-outbox.json";
  static constexpr const char* kCollectorUrlSetting = "analyticsCollectorUrl";
  // The largest outbox file read: a full outbox of kDefaultMaxPendingRecords records is
  // about 0.5 MB; a bigger file is set aside as "too large".
  static constexpr std::size_t kMaxOutboxFileBytes = 16 * 1024 * 1024;
  // The collector answers an upload with a status and a few bytes.
  static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

  AnalyticsClient();
  ~AnalyticsClient() override;

  // Starts a new session of the service (a fresh id) and records it.
  void StartSession(const std::string& service, const std::string& appId, const std::string& channel);
  // Records the end of the service's open session; nothing when none is open.
  void EndSession(const std::string& service);
  void TrackEvent(const std::string& service, const std::string& eventId, const std::string& label,
                  const AnalyticsParams& params);
  void Register(const std::string& service, const std::string& accountId);

  // The open session of the service, or "" when none.
  std::string SessionId(const std::string& service) const;

  // Once a frame: writes the outbox when it changed and starts an upload when one is due.
  void Update();

  std::size_t PendingCount() const { return pending_.size(); }
  bool IsUploading() const { return uploading_; }

  void SetMaxFileBytes(std::size_t bytes) { maxFileBytes_ = bytes; }
  void SetMaxPendingRecords(std::size_t count);

  std::filesystem::path FilePath() const { return dir_ / kFileName; }
  std::filesystem::path OutboxPath() const { return dir_ / kOutboxFileName; }

private:
  struct Pending {
    std::uint64_t seq;
    nlohmann::json record;
  };

  void Append(const std::string& service, const std::string& kind, const std::string& event,
              const std::string& label, const AnalyticsParams& params);
  void WriteLine(const std::string& line);
  void Enqueue(nlohmann::json record);
  void TrimPending();
  void LoadOutbox();
  void SaveOutbox();
  std::string OutboxBytes() const;
  void StartUpload(const std::string& url, double now);

  std::filesystem::path dir_;
  std::size_t maxFileBytes_ = kDefaultMaxFileBytes;
  std::size_t maxPending_ = kDefaultMaxPendingRecords;
  std::map<std::string, std::string> sessions_;
  std::deque<Pending> pending_;
  std::uint64_t nextSeq_ = 1;
  bool outboxDirty_ = false;
  bool saveFailed_ = false;
  bool uploading_ = false;
  bool backoff_ = false;     // after a failed try: wait the interval, whatever the count
  double nextUploadAt_ = 0;  // real time
  FrameHook hook_;           // last: removed first
};
