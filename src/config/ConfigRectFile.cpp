/*
 * Turns JSON text into a list of rectangles and back. Parsing checks size, syntax and the outer
 * array in turn, then reads each element through ReadInt. The first failure ends the parse with a
 * message and an empty list, so a caller never sees part of a file. The writer emits the same five
 * keys, so its output parses back to equal values while it stays within the size limit.
 */
#include "config/ConfigRectFile.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "platform/io/JsonRead.h"

namespace peskel {
namespace {

// Same order as `fields` in ParseConfigRects, which pairs the two by index.
const char* const kKeys[] = {"x", "y", "w", "h", "angle"};

// The integer under `key`, or an error text.
bool ReadInt(const nlohmann::json& object, const char* key, std::int32_t& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) {
    error = std::string("missing key \"") + key + "\"";
    return false;
  }
  if (it->is_number_integer()) {
    // The JSON library keeps non-negative parsed integers as unsigned, and these need their own
    // test: read as signed, 18446744073709551615 would become -1 and pass the range check.
    if (it->is_number_unsigned()) {
      auto v = it->get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        out = static_cast<std::int32_t>(v);
        return true;
      }
    } else {
      auto v = it->get<std::int64_t>();
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        out = static_cast<std::int32_t>(v);
        return true;
      }
    }
    // 2147483648 ends here, one past the maximum; 1.0 is stored as a float and gets the message
    // below.
    error = std::string("\"") + key + "\" does not fit a 32-bit integer";
    return false;
  }
  error = std::string("\"") + key + "\" is not an integer";
  return false;
}

}  // namespace

ConfigRectsResult ParseConfigRects(std::string_view text) {
  ConfigRectsResult result;
  if (text.size() > kMaxConfigRectFileBytes) {
    result.error = "too large: " + std::to_string(text.size()) + " bytes, more than " +
                   std::to_string(kMaxConfigRectFileBytes);
    return result;
  }
  std::string why;
  nlohmann::json doc = engine::TryParseJson(text, &why);
  if (doc.is_discarded()) {
    result.error = "not valid JSON: " + why;
    return result;
  }
  if (!doc.is_array()) {
    result.error = "not a JSON array";
    return result;
  }
  result.rects.reserve(doc.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto& item = doc[i];
    std::string error;
    if (!item.is_object()) {
      error = "not an object";
    } else {
      ConfigRect& r = result.rects.emplace_back();
      std::int32_t* fields[] = {&r.x, &r.y, &r.w, &r.h, &r.angle};
      // ReadInt's result can be ignored because a failure fills `error`, which stops the loop at
      // the first bad key.
      for (std::size_t k = 0; k < 5 && error.empty(); ++k) ReadInt(item, kKeys[k], *fields[k], error);
    }
    if (!error.empty()) {
      result.rects.clear();
      result.error = "element " + std::to_string(i) + ": " + error;
      return result;
    }
  }
  return result;
}

std::string WriteConfigRects(const std::vector<ConfigRect>& rects) {
  // The ordered type writes keys as inserted; the plain one would sort them and put "angle" first.
  nlohmann::ordered_json doc = nlohmann::ordered_json::array();
  for (const auto& r : rects) {
    nlohmann::ordered_json item = nlohmann::ordered_json::object();
    item["x"] = r.x;
    item["y"] = r.y;
    item["w"] = r.w;
    item["h"] = r.h;
    item["angle"] = r.angle;
    doc.push_back(std::move(item));
  }
  return doc.dump();
}

}  // namespace peskel
