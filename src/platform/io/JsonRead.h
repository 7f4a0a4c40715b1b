#pragma once
// Parsing JSON that comes from outside the program (stored files, downloads, replies):
// nesting deeper than a small limit is refused before the document is built, so that
// nothing later (dump, copies, recursive readers) walks a tree deep enough to overflow
// the stack. A refusal is an nlohmann::json::parse_error whose text says "too deep".

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Deep enough for every record the game reads (the deepest, a template, nests about 20).
inline constexpr int kJsonMaxDepth = 64;

// Throws nlohmann::json::parse_error on malformed text and on nesting beyond maxDepth.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, int maxDepth = kJsonMaxDepth) {
  typename Json::parser_callback_t limit = [maxDepth](int depth, nlohmann::json::parse_event_t event, Json&) {
    if (depth >= maxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                             event == nlohmann::json::parse_event_t::array_start))
      throw nlohmann::json::parse_error::create(
          101, 0, "JSON nested too deep (more than " + std::to_string(maxDepth) + " levels)", nullptr);
    return true;
  };
  return Json::parse(text.begin(), text.end(), limit);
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
