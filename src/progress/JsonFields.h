#pragma once
// Reading stored records leniently but type-safely: a member that is absent (or null) keeps
// the field's default, a member of the wrong type raises nlohmann::json::exception, and a
// record that is not a JSON object raises as well.

#include <string>

#include <nlohmann/json.hpp>

#include "util/JsonField.h"

namespace progress_json {

inline void RequireObject(const nlohmann::json& j, const char* record) {
  if (!j.is_object()) {
    throw nlohmann::json::type_error::create(302, std::string(record) + " must be an object, not " + j.type_name(),
                                             &j);
  }
}

template <class T>
void ReadField(const nlohmann::json& j, const char* name, T& field) {
  util::ReadJsonField(j, name, field);
}

}  // namespace progress_json
