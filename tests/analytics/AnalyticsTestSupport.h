/*
 * Settings go in as one JSON object, and results come back either as parsed lines of the local
 * record file or as batches posted to an HTTP server run by the test itself. The file readers
 * build on each other and read the file again on every call, so they show what has been written up
 * to that moment. The collector answers on its own thread, and one mutex guards what the handler
 * writes and what the accessors copy out.
 */
#pragma once
// Shared pieces of the analytics tests: deployment settings with every key and placement
// id, the records written to analytics.jsonl, and a collector on 127.0.0.1.

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"

namespace analytics_test {

inline nlohmann::json DeploymentSettings() {
  return {
      {"packageId", "com.peskel.lumora"},
      {"tkDataAppId", "0A1B2C3D4E5F60718293A4B5C6D7E8F9"},
      {"reyunAppKey", "0123456789abcdef0123456789abcdef"},
      {"umengAppKey", "0123456789abcdef01234567"},
      {"adAppKey", "fedcba9876543210fedcba9876543210"},
      {"adAppId", "a1111111111111"},
      {"adUnitInterstitial", "b2222222222222"},
      {"adUnitReward", "b3333333333333"},
      {"adUnitBanner", "b4444444444444"},
      {"adUnitSplash", "b5555555555555"},
  };
}

// Every record of one file, in order.
inline std::vector<nlohmann::json> ReadRecords(const std::filesystem::path& file) {
  // A file that does not exist gives an empty list, since the stream yields no lines. A line that
  // is not JSON makes the parse throw, which fails the test.
  std::vector<nlohmann::json> records;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) records.push_back(nlohmann::json::parse(line));
  return records;
}

inline std::filesystem::path RecordFile() { return engine::Paths::PersistentDataPath() / "analytics.jsonl"; }

inline std::vector<nlohmann::json> Records() { return ReadRecords(RecordFile()); }

// The tracked events of one service, as recorded.
inline std::vector<nlohmann::json> Events(const std::string& service) {
  std::vector<nlohmann::json> out;
  for (auto& r : Records())
    if (r["service"] == service && r["kind"] == "event") out.push_back(r);
  return out;
}

// An analytics collector on 127.0.0.1 and a free port. `answer(n)` gives the status for the
// n-th batch (counting from 0); the records of every accepted batch are kept.
class Collector {
public:
  // The answer function runs on the server's thread with the mutex held, so it must not call the
  // collector's own accessors: the mutex is not recursive.
  explicit Collector(std::function<int(int)> answer) : answer_(std::move(answer)) {
    server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      int status = answer_(batches_++);
      contentTypes_.push_back(req.get_header_value("Content-Type"));
      // Parsing without exceptions turns a malformed body into a discarded value. It is not an
      // object, so its batch counts with size 0 and leaves no records.
      auto body = nlohmann::json::parse(req.body, nullptr, false);
      batchSizes_.push_back(body.is_object() && body["records"].is_array() ? body["records"].size() : 0);
      if (status >= 200 && status < 300 && body.is_object()) {
        ++accepted_;
        for (auto& r : body["records"]) records_.push_back(r);
      }
      res.status = status;
      res.set_content("{}", "application/json");
    });
    // One request per connection, so an idle kept-alive client does not hold up the join in the
    // destructor.
    server_.set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so the port is known as soon as the constructor
    // returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Collector() {
    // The stop makes the listening call return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

  int Batches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return batches_;
  }
  int Accepted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return accepted_;
  }
  std::vector<nlohmann::json> ReceivedRecords() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
  }
  std::vector<std::size_t> BatchSizes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return batchSizes_;
  }
  std::vector<std::string> ContentTypes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return contentTypes_;
  }

private:
  std::function<int(int)> answer_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Mutable so that the const accessors can lock it.
  mutable std::mutex mutex_;
  int batches_ = 0;
  int accepted_ = 0;
  std::vector<nlohmann::json> records_;
  std::vector<std::size_t> batchSizes_;
  std::vector<std::string> contentTypes_;
};

}  // namespace analytics_test
