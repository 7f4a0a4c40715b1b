#pragma once
// Template fields that hold a list: a setting of node paths (["Page1", "Page2"]) bound to a
// list of nodes, or of one component type found on each node.

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/WidgetSettings.h"

namespace daily_fields {

// The paths of a list setting (none when absent); anything but a list of strings is a
// template error.
inline std::vector<std::string> Paths(engine::SettingsReader& read, const std::string& key) {
  std::vector<std::string> out;
  if (!read.Has(key)) return out;
  const nlohmann::json& paths = read.Raw(key);
  if (!paths.is_array()) read.Fail(key, "a list of node paths is expected");
  for (const auto& path : paths) {
    if (!path.is_string()) read.Fail(key, "a list of node paths is expected");
    out.push_back(path.get<std::string>());
  }
  return out;
}

}  // namespace daily_fields

inline void BindFieldList(engine::SettingsReader& read, const std::string& key,
                          std::vector<engine::Ref<engine::Node>>& field) {
  const std::vector<std::string> paths = daily_fields::Paths(read, key);
  field.assign(paths.size(), {});
  for (std::size_t i = 0; i < paths.size(); ++i)
    read.reader().BindNode(paths[i], [&field, i](engine::Node* n) { field[i] = n; });
}

template <class C>
void BindFieldList(engine::SettingsReader& read, const std::string& key, const char* typeName,
                   std::vector<engine::Ref<C>>& field) {
  const std::vector<std::string> paths = daily_fields::Paths(read, key);
  field.assign(paths.size(), {});
  const std::string where = read.name() + "." + key;
  for (std::size_t i = 0; i < paths.size(); ++i)
    read.reader().BindNode(paths[i], [&field, i, where, typeName](engine::Node* n) {
      C* c = n ? n->GetComponent<C>() : nullptr;
      if (!c) throw engine::TemplateError(where + ": the node has no " + typeName);
      field[i] = c;
    });
}
