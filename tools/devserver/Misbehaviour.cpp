/*
 * Parses, prints and hands out the misbehaviour settings. Text parameters are tried on a copy and
 * stored only when all of them are good. One mutex guards the shared settings, and each request
 * takes its own snapshot, which also counts down the limit on requests.
 */
#include "devserver/Misbehaviour.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace devserver {

namespace {

bool ParseNumber(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so "12x" leaves end on the x and is
  // refused; errno catches numbers too large for long long, which would otherwise come back
  // clamped.
  if (errno != 0 || !end || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

std::string MisbehaviourSettings::Describe() const {
  std::string text;
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
  if (delayMs > 0) add("delay_ms=" + std::to_string(delayMs));
  if (cutAfter) add("cut_after=" + std::to_string(*cutAfter));
  if (failStatus != 0) add("fail=" + std::to_string(failStatus));
  if (noLength) add("no_length=1");
  // A path filter or a count does nothing without a fault, so the text stays empty then and the
  // control path logs "off".
  if (!text.empty() && !only.empty()) add("only=" + only);
  if (!text.empty() && times > 0) add("times=" + std::to_string(times));
  return text;
}

nlohmann::json MisbehaviourSettings::ToJson() const {
  return {{"delay_ms", delayMs},
          {"cut_after", cutAfter ? nlohmann::json(*cutAfter) : nlohmann::json()},
          {"fail", failStatus},
          {"no_length", noLength},
          {"only", only},
          {"times", times}};
}

bool ApplySettings(const std::multimap<std::string, std::string>& params, MisbehaviourSettings& settings,
                   std::string& error) {
  auto bad = [&](std::string message) {
    error = std::move(message);
    return false;
  };
  MisbehaviourSettings next = settings;
  // The multimap iterates in key order, where "reset" comes after "delay_ms"; handled inside the
  // loop it would wipe out changes made in the same request.
  if (auto reset = params.find("reset"); reset != params.end() && reset->second != "0") next = {};
  for (const auto& [key, value] : params) {
    std::int64_t n = 0;
    if (key == "reset") {
      continue;
    } else if (key == "delay_ms") {
      if (!ParseNumber(value, 0, 600000, n)) return bad("delay_ms wants milliseconds from 0 to 600000");
      next.delayMs = int(n);
    } else if (key == "cut_after") {
      if (value.empty() || value == "off") {
        next.cutAfter.reset();
      } else {
        if (!ParseNumber(value, 0, std::numeric_limits<std::int64_t>::max(), n))
          return bad("cut_after wants a number of bytes (or \"off\")");
        next.cutAfter = n;
      }
    } else if (key == "fail") {
      // 200 passes the range but is refused by the second test; 0 passes and switches the failure
      // off.
      if (!ParseNumber(value, 0, 599, n) || (n != 0 && n < 400))
        return bad("fail wants an error status from 400 to 599 (or 0: no failure)");
      next.failStatus = int(n);
    } else if (key == "no_length") {
      if (value != "0" && value != "1") return bad("no_length wants 0 or 1");
      next.noLength = value == "1";
    } else if (key == "only") {
      next.only = value;
    } else if (key == "times") {
      if (!ParseNumber(value, 0, 1000000, n)) return bad("times wants a count (0: every request)");
      next.times = int(n);
    } else {
      return bad("unknown setting \"" + key + "\" (known: delay_ms, cut_after, fail, no_length, only, times, reset)");
    }
  }
  settings = next;
  return true;
}

void Misbehaviour::Set(const MisbehaviourSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

MisbehaviourSettings Misbehaviour::Get() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

bool Misbehaviour::Apply(const std::multimap<std::string, std::string>& params, std::string& error) {
  std::lock_guard lock(mutex_);
  return ApplySettings(params, settings_, error);
}

std::optional<MisbehaviourSettings> Misbehaviour::ForRequest(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (!settings_.Any()) return std::nullopt;
  if (!settings_.only.empty() && path.find(settings_.only) == std::string::npos) return std::nullopt;
  MisbehaviourSettings now = settings_;
  // The copy is taken before counting, so the last counted request still misbehaves. With times=2
  // the first request leaves 1, the second reaches 0 and clears all settings, and the third gets
  // nothing.
  if (settings_.times > 0 && --settings_.times == 0) settings_ = {};
  return now;
}

}  // namespace devserver
