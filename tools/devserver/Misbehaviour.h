#pragma once
// Ways the content server can misbehave on purpose, so that tests and players can see how
// the game copes: a delay before each answer, a body cut after some bytes (the connection
// closes early), an error status instead of the file, and answers without Content-Length.
// Set from the command line and changed at run time through the control path; each can be
// limited to request paths containing a text and to the next few requests.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

struct MisbehaviourSettings {
  int delayMs = 0;                       // wait this long before answering
  std::optional<std::int64_t> cutAfter;  // end each body after this many bytes
  int failStatus = 0;                    // answer with this status (400-599) instead of the file
  bool noLength = false;                 // no Content-Length: the body runs until the connection closes
  std::string only;                      // only request paths containing this text (empty: every path)
  int times = 0;                         // only the next this many matching requests (0: all of them)

  bool Any() const { return delayMs > 0 || cutAfter || failStatus != 0 || noLength; }
  // "delay_ms=200 cut_after=1000 ..." for the log; empty when nothing is set.
  std::string Describe() const;
  nlohmann::json ToJson() const;
};

// The settings by key, as the control path and the command line give them:
//   delay_ms=N  cut_after=N  fail=STATUS  no_length=0|1  only=TEXT  times=N  reset=1
// reset comes first (back to behaving), then the other keys change what they name. On a
// bad key or value nothing changes and `error` says what is wrong.
bool ApplySettings(const std::multimap<std::string, std::string>& params, MisbehaviourSettings& settings,
                   std::string& error);

// The current settings, shared by the request threads.
class Misbehaviour {
public:
  void Set(const MisbehaviourSettings& settings);
  MisbehaviourSettings Get() const;
  bool Apply(const std::multimap<std::string, std::string>& params, std::string& error);

  // What applies to one request for `path`: nothing when behaving or when the path does
  // not match; counts the request against `times` (and behaves again once they are used).
  std::optional<MisbehaviourSettings> ForRequest(const std::string& path);

private:
  mutable std::mutex mutex_;
  MisbehaviourSettings settings_;
};

}  // namespace devserver
