#pragma once
// The analytics records the game wrote to analytics.jsonl in its data folder, as tests of the
// game's flows read them back.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/Paths.h"

namespace testsupport {

// The tracked events one analytics service recorded, oldest first; with `event` only those
// of that name. Lines that are not JSON objects are passed over.
inline std::vector<nlohmann::json> AnalyticsEvents(const std::string& service, const std::string& event = "") {
  std::vector<nlohmann::json> out;
  std::ifstream in(engine::Paths::PersistentDataPath() / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_object() && record["service"] == service && record["kind"] == "event" &&
        (event.empty() || record["event"] == event))
      out.push_back(std::move(record));
  }
  return out;
}

}  // namespace testsupport
