#pragma once
// Parsing the JSON of a stored text (engine::ParseJson, with its depth limit), recovering
// what stands before a break: a text cut off part-way, or broken at some point, yields the
// document as it was up to the last complete member or entry before the break, with every
// open object and array closed there. Nothing is invented: a member cut in half is left out.
//
//   StoredJson parsed = ParseStoredJson(text);
//   if (parsed.value.is_discarded()) ...       // nothing could be read
//   else if (!parsed.complete) ...             // parsed.error says where the text broke

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace progress_json {

struct StoredJson {
  nlohmann::json value = nlohmann::json(nlohmann::json::value_t::discarded);
  bool complete = false;  // the whole text parsed
  std::string error;      // why it did not, when it did not
};

StoredJson ParseStoredJson(std::string_view text);

}  // namespace progress_json
