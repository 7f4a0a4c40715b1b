/*
 * Turns one component's JSON settings into typed C++ values. Each getter records its key in read_
 * before looking it up, so an absent optional setting still counts as known; Finish then compares
 * the keys in the JSON with read_ and rejects the rest. Finish therefore has to come after the
 * last getter. Wrong values are reported through Fail, which puts the component and key in front
 * of the message.
 */
#include "platform/widgets/WidgetSettings.h"

#include <cmath>

#include "platform/scene/Node.h"
#include "platform/widgets/ParticleEmitter.h"

namespace engine {
namespace {

// One shared object serves both null settings and absent raw keys. It is never freed, so
// references handed out stay valid until the program ends.
const nlohmann::json& emptyObject() {
  static const nlohmann::json* empty = new nlohmann::json(nlohmann::json::object());
  return *empty;
}

}  // namespace

// settings_ and reader_ are references, so both arguments must outlive this object. Null settings
// are read as an empty object, which makes the getters report every key as absent.
SettingsReader::SettingsReader(std::string component, const nlohmann::json& settings, const TemplateReader& reader)
    : name_(std::move(component)), settings_(settings.is_null() ? emptyObject() : settings), reader_(reader) {
  if (!settings_.is_object()) throw TemplateError(name_ + ": settings must be an object");
}

bool SettingsReader::Has(const std::string& key) const { return settings_.contains(key); }

const nlohmann::json& SettingsReader::Raw(const std::string& key) {
  read_.insert(key);
  return settings_.contains(key) ? settings_.at(key) : emptyObject();
}

void SettingsReader::Fail(const std::string& key, const std::string& what) const {
  throw TemplateError(name_ + "." + key + ": " + what);
}

std::optional<float> SettingsReader::Number(const std::string& key, float min, float max) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  const auto& v = settings_.at(key);
  if (!v.is_number()) Fail(key, "expected a number, got " + v.dump());
  auto f = v.get<float>();
  // The limits are checked on the converted float, the value the caller gets, and both ends are
  // allowed: with [0, 1], 1 passes and 1.5 throws.
  if (!std::isfinite(f) || f < min || f > max)
    Fail(key, v.dump() + " is out of range [" + nlohmann::json(min).dump() + ", " + nlohmann::json(max).dump() + "]");
  return f;
}

std::optional<int> SettingsReader::Int(const std::string& key, int min, int max) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  const auto& v = settings_.at(key);
  // The JSON library stores 3.0 as a floating-point number, so it is refused here although its
  // value is whole.
  if (!v.is_number_integer()) Fail(key, "expected an integer, got " + v.dump());
  // Read as 64 bits first, so that 3000000000 is reported as out of range and not cut down to an
  // int.
  auto i = v.get<long long>();
  if (i < min || i > max) Fail(key, v.dump() + " is out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
  return static_cast<int>(i);
}

std::optional<bool> SettingsReader::Bool(const std::string& key) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  const auto& v = settings_.at(key);
  if (!v.is_boolean()) Fail(key, "expected true or false, got " + v.dump());
  return v.get<bool>();
}

std::optional<std::string> SettingsReader::String(const std::string& key) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  const auto& v = settings_.at(key);
  if (!v.is_string()) Fail(key, "expected a string, got " + v.dump());
  return v.get<std::string>();
}

std::optional<Vector2> SettingsReader::Vec2(const std::string& key) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  const auto& v = settings_.at(key);
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail(key, "expected [x, y], got " + v.dump());
  return Vector2{v[0].get<float>(), v[1].get<float>()};
}

std::optional<Color> SettingsReader::ColorValue(const std::string& key) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  try {
    return reader_.ReadColor(settings_.at(key));
  } catch (const std::exception& e) {
    Fail(key, e.what());
  }
}

std::shared_ptr<Sprite> SettingsReader::SpriteValue(const std::string& key) {
  read_.insert(key);
  // An explicit null means the same as leaving the key out: no sprite.
  if (!Has(key) || settings_.at(key).is_null()) return nullptr;
  try {
    auto sprite = reader_.ReadSprite(settings_.at(key));
    if (!sprite) Fail(key, "no sprite " + settings_.at(key).dump());
    return sprite;
  } catch (const TemplateError&) {
    // Already a finished message, such as the one from Fail above; wrapping it again would repeat
    // the component and key.
    throw;
  } catch (const std::exception& e) {
    Fail(key, e.what());
  }
}

std::shared_ptr<Font> SettingsReader::FontValue(const std::string& key) {
  read_.insert(key);
  if (!Has(key) || settings_.at(key).is_null()) return nullptr;
  try {
    return reader_.ReadFont(settings_.at(key));
  } catch (const TemplateError&) {
    throw;
  } catch (const std::exception& e) {
    Fail(key, e.what());
  }
}

std::optional<FloatRange> SettingsReader::Range(const std::string& key) {
  read_.insert(key);
  if (!Has(key)) return std::nullopt;
  const auto& v = settings_.at(key);
  if (v.is_number()) return FloatRange(v.get<float>());
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
    return FloatRange(v[0].get<float>(), v[1].get<float>());
  Fail(key, "expected a number or [min, max], got " + v.dump());
}

// The path's type is checked now, but assign runs later, so whatever it captures must still be
// valid then. With the key absent, assign is dropped without a call.
void SettingsReader::BindNode(const std::string& key, std::function<void(engine::Node*)> assign) {
  auto path = String(key);
  if (!path) return;
  reader_.BindNode(*path, std::move(assign));
}

// Stops at the first key that was not read: a misspelt "fillAmont" on Image gives
// "Image.fillAmont: unknown setting".
void SettingsReader::Finish() const {
  for (const auto& [key, value] : settings_.items())
    if (!read_.count(key)) Fail(key, "unknown setting");
}

}  // namespace engine
