#pragma once
// The payload of a battle reply message, as the record the handler expects: the record
// itself, or its JSON (a value or a text) read into it. Anything else, a missing payload or
// JSON that does not read as the record, gives none.

#include <any>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/JsonRead.h"

namespace battle {

template <class T>
std::optional<T> PayloadAs(const std::any& obj) {
  if (const T* record = std::any_cast<T>(&obj)) return *record;
  try {
    if (const nlohmann::json* j = std::any_cast<nlohmann::json>(&obj)) return j->get<T>();
    if (const std::string* text = std::any_cast<std::string>(&obj)) return engine::ParseJson(*text).get<T>();
  } catch (const nlohmann::json::exception&) {
  }
  return std::nullopt;
}

}  // namespace battle
