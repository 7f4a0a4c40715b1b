#pragma once
// Reading one component's template settings: typed getters that throw TemplateError naming
// the setting ("Image.fillAmount: ...") when a value is of the wrong kind or out of range,
// and a final check that every key present was one the component knows.

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace engine {

struct FloatRange;

class SettingsReader {
public:
  SettingsReader(std::string component, const nlohmann::json& settings, const TemplateReader& reader);

  bool Has(const std::string& key) const;
  const nlohmann::json& Raw(const std::string& key);  // marks the key as read

  std::optional<float> Number(const std::string& key, float min = -1e30f, float max = 1e30f);
  std::optional<int> Int(const std::string& key, int min = -2147483647, int max = 2147483647);
  std::optional<bool> Bool(const std::string& key);
  std::optional<std::string> String(const std::string& key);
  std::optional<Vector2> Vec2(const std::string& key);
  std::optional<Color> ColorValue(const std::string& key);
  std::shared_ptr<Sprite> SpriteValue(const std::string& key);
  std::shared_ptr<Font> FontValue(const std::string& key);
  // A number or [min, max].
  std::optional<FloatRange> Range(const std::string& key);

  template <class E>
  std::optional<E> Enum(const std::string& key, std::initializer_list<std::pair<const char*, E>> names) {
    auto s = String(key);
    if (!s) return std::nullopt;
    std::string known;
    for (const auto& [name, value] : names) {
      if (*s == name) return value;
      known += known.empty() ? name : std::string(", ") + name;
    }
    Fail(key, "unknown value \"" + *s + "\" (one of " + known + ")");
  }

  // Binds a node path setting: `assign` gets the node once the template's tree exists.
  void BindNode(const std::string& key, std::function<void(engine::Node*)> assign);
  // The component `T` on the bound node, or a TemplateError naming the setting.
  template <class T>
  void BindComponent(const std::string& key, const char* typeName, std::function<void(T*)> assign) {
    std::string where = name_ + "." + key;
    BindNode(key, [where, typeName, assign](engine::Node* n) {
      T* t = n ? n->GetComponent<T>() : nullptr;
      if (!t) throw TemplateError(where + ": the node has no " + typeName);
      assign(t);
    });
  }

  [[noreturn]] void Fail(const std::string& key, const std::string& what) const;
  // Throws for a key no getter asked about.
  void Finish() const;

  const TemplateReader& reader() const { return reader_; }
  const std::string& name() const { return name_; }

private:
  std::string name_;
  const nlohmann::json& settings_;
  const TemplateReader& reader_;
  std::set<std::string> read_;
};

}  // namespace engine
