#pragma once
// Parsing JSON that comes from outside the program (stored files, downloads, replies):
// nesting deeper than a small limit is refused before the document is built, so that
// nothing later (dump, copies, recursive readers) walks a tree deep enough to overflow
// the stack. A refusal is an nlohmann::json::parse_error whose text says "too deep".
//
// The depth is found by one linear scan of the text before the plain parse (nlohmann's
// callback parser, the other way to see depths, costs time growing with the square of a
// list's length).

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deep enough for every record the game reads (the deepest, a template, nests about 20).
inline constexpr int kJsonMaxDepth = 64;

// Whether arrays and objects in `text` nest more than maxDepth levels (brackets inside
// strings do not count). Text that is not JSON is left to the parser to refuse.
inline bool JsonNestsDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Throws nlohmann::json::parse_error on malformed text and on nesting beyond maxDepth.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, int maxDepth = kJsonMaxDepth) {
  if (JsonNestsDeeperThan(text, maxDepth))
    throw nlohmann::json::parse_error::create(
        101, 0, "JSON nested too deep (more than " + std::to_string(maxDepth) + " levels)", nullptr);
  return Json::parse(text.begin(), text.end());
}

// As ParseJson, but a malformed or too deep text gives a discarded value
// (is_discarded()) instead of an exception; `error`, when given, receives the reason.
template <class Json = nlohmann::json>
Json TryParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kJsonMaxDepth) {
  try {
    return ParseJson<Json>(text, maxDepth);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return Json(nlohmann::json::value_t::discarded);
  }
}

}  // namespace engine
