/*
 * Parses separated text lines into pairs, reads record files directly and writes them through a
 * single queue. WriteRecordFile appends to the queue and RunNext hands the front write to a
 * worker; its answer clears running and calls RunNext again, so one write leads to the next. The
 * queue has no lock and belongs to the main thread.
 */
#include "resources/RecordLines.h"

#include <deque>
#include <memory>

#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/WorkerPool.h"

std::vector<std::pair<std::string, std::string>> ReadRecordLines(std::string_view text, char separator) {
  std::vector<std::pair<std::string, std::string>> records;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a newline the rest is the last line and text must become empty: npos + 1 wraps to 0,
    // and substr(0) would repeat the line forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find(separator);
    if (first == std::string_view::npos) continue;
    std::string_view key = line.substr(0, first);
    std::string_view value = line.substr(first + 1);
    // With ':' as separator, "a:1:x" gives a and 1, while "a:" gives a and an empty value.
    value = value.substr(0, value.find(separator));
    records.emplace_back(std::string(key), std::string(value));
  }
  return records;
}

namespace {

struct RecordWrite {
  std::filesystem::path path;
  std::string text;
  engine::OwnerHandle owner;
  std::function<void(const engine::IoResult&)> done;
};

// Main-thread state: the writes waiting and whether one is on a worker. The pool has several
// threads, so the next write is handed over only once the one before has answered.
struct RecordQueue {
  std::deque<RecordWrite> waiting;
  bool running = false;
};

RecordQueue& queue() {
  static RecordQueue q;
  return q;
}

struct ResetHook {
  // A write on a worker still finishes; its answer is dropped with the old application owner.
  ResetHook() {
    engine::OnHostReset([] { queue() = RecordQueue{}; });
  }
} resetHook;

void RunNext() {
  RecordQueue& q = queue();
  if (q.running || q.waiting.empty()) return;
  q.running = true;
  auto write = std::make_shared<RecordWrite>(std::move(q.waiting.front()));
  q.waiting.pop_front();
  engine::WorkerPool::Run(
      [path = write->path, text = std::move(write->text)] {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        return engine::WriteFileAtomically(path, text);
      },
      engine::AppOwner(),
      [write](engine::IoResult result) {
        // The answer runs under the application's owner, so a dead write owner only skips done.
        // Clearing running first lets done start another write; the RunNext below then finds
        // running set and returns.
        queue().running = false;
        if (write->done && write->owner.IsAlive()) write->done(result);
        RunNext();
      });
}

}  // namespace

void WriteRecordFile(std::filesystem::path path, std::string text, engine::OwnerHandle owner,
                     std::function<void(const engine::IoResult&)> done) {
  queue().waiting.push_back({std::move(path), std::move(text), std::move(owner), std::move(done)});
  RunNext();
}

// Inside done, the write being reported no longer counts.
bool RecordWritesPending() { return queue().running || !queue().waiting.empty(); }

std::optional<std::string> ReadRecordFile(const std::string& path, const std::string& who) {
  std::error_code ec;
  // The read does not wait for the queue, so a pending write to the same file may not show yet.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::string error;
  auto text = engine::ReadFile(path, &error);
  if (!text) engine::Log::Warning(who + ": cannot read " + path + ": " + error);
  return text;
}
