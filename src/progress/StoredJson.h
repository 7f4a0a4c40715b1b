#pragma once
// Parsing the JSON of a stored text (engine::ParseJson, with its depth limit), recovering
// what stands before a break: a text cut off part-way, or broken at some point, yields the
// document as it was up to the last complete member or entry before the break, with every
// open object and array closed there. Nothing is invented: a member cut in half is left out.
// Header only, as the save file's codec that uses it.
//
//   StoredJson parsed = ParseStoredJson(text);
//   if (parsed.value.is_discarded()) ...       // nothing could be read
//   else if (!parsed.complete) ...             // parsed.error says where the text broke

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/JsonRead.h"

namespace progress_json {

struct StoredJson {
  nlohmann::json value = nlohmann::json(nlohmann::json::value_t::discarded);
  bool complete = false;  // the whole text parsed
  std::string error;      // why it did not, when it did not
};

namespace stored_json_detail {

// A place where the text may be cut: everything before `at` is complete JSON once `closers`
// is added.
struct Cut {
  std::size_t at;
  std::string closers;
};

// The places before `end` where a value has just been completed (before a comma) or a
// container has just been opened, latest first.
inline std::vector<Cut> CutsBefore(std::string_view text, std::size_t end) {
  std::vector<Cut> cuts;
  std::string open;  // the open containers' closing characters, innermost last
  bool inString = false;
  bool escaped = false;
  auto closers = [&] { return std::string(open.rbegin(), open.rend()); };
  for (std::size_t i = 0; i < end && i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '{':
      case '[':
        open.push_back(c == '{' ? '}' : ']');
        cuts.push_back({i + 1, closers()});
        break;
      case '}':
      case ']':
        if (open.empty() || open.back() != c) return {cuts.rbegin(), cuts.rend()};  // not JSON from here on
        open.pop_back();
        break;
      case ',':
        if (!open.empty()) cuts.push_back({i, closers()});
        break;
      default: break;
    }
  }
  return {cuts.rbegin(), cuts.rend()};
}

// How many earlier cuts are tried when the latest one does not parse either.
constexpr std::size_t kCutsTried = 16;

}  // namespace stored_json_detail

inline StoredJson ParseStoredJson(std::string_view text) {
  using namespace stored_json_detail;
  StoredJson out;
  std::size_t brokenAt = 0;
  try {
    out.value = engine::ParseJson(text);
    out.complete = true;
    return out;
  } catch (const nlohmann::json::parse_error& e) {
    out.error = e.what();
    brokenAt = e.byte == 0 ? 0 : e.byte - 1;  // the byte where the parser gave up
  } catch (const nlohmann::json::exception& e) {
    out.error = e.what();
    return out;
  }
  const std::vector<Cut> cuts = CutsBefore(text, brokenAt);
  for (std::size_t n = 0; n < cuts.size() && n < kCutsTried; ++n) {
    std::string repaired(text.substr(0, cuts[n].at));
    repaired += cuts[n].closers;
    nlohmann::json value = engine::TryParseJson(repaired);
    if (!value.is_discarded()) {
      out.value = std::move(value);
      return out;
    }
  }
  return out;
}

}  // namespace progress_json
