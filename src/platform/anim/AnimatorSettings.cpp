// Reading an animator, its controller and the clips from template settings.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/AnimatedProperties.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/ComponentRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

// A value of the settings with the path that names it in messages ("clips[0].length").
struct Setting {
  // Refers into the settings, so the JSON must outlive each Setting made from it.
  const json& value;
  std::string path;

  // Never returns, which lets the readers below go straight on to use the value after a failed
  // check.
  [[noreturn]] void Fail(const std::string& what) const {
    throw TemplateError("Animator setting \"" + path + "\": " + what);
  }
  // Also false when the value is no object. Ask this before operator[], whose at() would throw the
  // JSON library's own exception, without the path, for a missing key.
  bool Has(const char* key) const { return value.is_object() && value.contains(key); }
  Setting operator[](const char* key) const {
    // The root has an empty path and adds no dot: "clips", then Item(0) gives "clips[0]", then
    // "length" gives "clips[0].length".
    return {value.at(key), path.empty() ? std::string(key) : path + "." + key};
  }
  Setting Item(std::size_t index) const { return {value.at(index), path + "[" + std::to_string(index) + "]"}; }

  const json& Object() const {
    if (!value.is_object()) Fail("an object expected");
    return value;
  }
  const json& Array() const {
    if (!value.is_array()) Fail("an array expected");
    return value;
  }
  std::string String() const {
    if (!value.is_string()) Fail("a string expected");
    return value.get<std::string>();
  }
  std::string Name() const {
    std::string s = String();
    if (s.empty()) Fail("a name expected, not an empty string");
    return s;
  }
  bool Bool() const {
    if (!value.is_boolean()) Fail("true or false expected");
    return value.get<bool>();
  }
  float Number() const {
    // Whole numbers pass as well, so a speed may be written 2.
    if (!value.is_number()) Fail("a number expected");
    double d = value.get<double>();
    if (!std::isfinite(d)) Fail("a finite number expected");
    return static_cast<float>(d);
  }
  Vector2 Pair() const {
    if (!value.is_array() || value.size() != 2) Fail("[x, y] expected");
    return {Item(0).Number(), Item(1).Number()};
  }
};

// The property's kind decides the form: [0.5, 2] for a float property gives time 0.5 and value (2,
// 0), while a Vector2 property needs [0.5, [2, 3]].
Keyframe readKey(const Setting& key, AnimatedValueKind kind) {
  if (!key.value.is_array() || key.value.size() != 2) key.Fail("[time, value] expected");
  Keyframe k;
  k.time = key.Item(0).Number();
  if (k.time < 0) key.Item(0).Fail("a time >= 0 expected");
  Setting value = key.Item(1);
  if (kind == AnimatedValueKind::Vector2)
    k.value = value.Pair();
  else
    k.value = {value.Number(), 0};
  return k;
}

AnimationTrack readTrack(const Setting& s) {
  s.Object();
  std::string path;
  // Left out, the path stays empty and the track drives the animator's own node.
  if (s.Has("path")) path = s["path"].String();
  if (!s.Has("property")) s.Fail("\"property\" missing");
  Setting property = s["property"];
  std::string name = property.Name();
  // Looked up while the settings are read, so a property another module adds must be registered
  // before then.
  auto kind = AnimatedProperties::KindOf(name);
  if (!kind) property.Fail("unknown property \"" + name + "\"");
  if (!s.Has("keys")) s.Fail("\"keys\" missing");
  Setting keys = s["keys"];
  // readClip takes the last key of each track, which needs at least one to be there.
  if (keys.Array().empty()) keys.Fail("at least one key expected");
  std::vector<Keyframe> read;
  for (std::size_t i = 0; i < keys.value.size(); ++i) read.push_back(readKey(keys.Item(i), *kind));
  // Make sorts the keys, so the settings may list them in any order.
  return AnimationTrack::Make(std::move(path), std::move(name), *kind == AnimatedValueKind::Vector2, std::move(read));
}

std::shared_ptr<const AnimationClip> readClip(const Setting& s) {
  s.Object();
  auto clip = std::make_shared<AnimationClip>();
  if (!s.Has("name")) s.Fail("\"name\" missing");
  clip->name = s["name"].Name();
  if (s.Has("loop")) clip->loop = s["loop"].Bool();
  // Tracks come before the length, because a missing length is worked out from their keys.
  if (s.Has("tracks")) {
    Setting tracks = s["tracks"];
    tracks.Array();
    for (std::size_t i = 0; i < tracks.value.size(); ++i) clip->tracks.push_back(readTrack(tracks.Item(i)));
  }
  if (s.Has("length")) {
    // A given length stands whatever the keys say. If longer than the last key, the tracks hold
    // their last values; if shorter, play never gets to the later keys.
    clip->length = s["length"].Number();
    if (clip->length < 0) s["length"].Fail("a length >= 0 expected");
  } else {
    // The keys are sorted, so back() is each track's latest: tracks ending at 0.5 and 1.25 give a
    // length of 1.25. Without tracks it stays 0.
    for (const auto& track : clip->tracks) clip->length = std::max(clip->length, track.keys.back().time);
  }
  return clip;
}

// Resolves clip names at once, so the controller must already hold its clips.
AnimatorLayer readLayer(const Setting& s, const AnimatorController& controller) {
  s.Object();
  AnimatorLayer layer;
  if (!s.Has("name")) s.Fail("\"name\" missing");
  layer.name = s["name"].Name();
  if (!s.Has("states")) s.Fail("\"states\" missing");
  Setting states = s["states"];
  states.Array();
  for (std::size_t i = 0; i < states.value.size(); ++i) {
    Setting st = states.Item(i);
    st.Object();
    AnimatorState state;
    if (!st.Has("name")) st.Fail("\"name\" missing");
    state.name = st["name"].Name();
    // The layer holds just the states read so far, so the message names the later of two
    // duplicates.
    if (layer.FindState(state.name) >= 0) st["name"].Fail("a second state named \"" + state.name + "\"");
    // Without "clip" a state plays the clip of its own name, if there is one.
    std::string clipName = st.Has("clip") ? st["clip"].Name() : state.name;
    for (const auto& clip : controller.clips)
      if (clip->name == clipName) state.clip = clip;
    // Only a clip asked for by name has to exist. A state without "clip" and without a clip of its
    // own name is kept and drives nothing.
    if (!state.clip && st.Has("clip")) st["clip"].Fail("no clip named \"" + clipName + "\"");
    if (st.Has("speed")) state.speed = st["speed"].Number();
    layer.states.push_back(std::move(state));
  }
  // Without this setting the name stays empty, which DefaultStateIndex takes as the first state.
  if (s.Has("default")) {
    layer.defaultState = s["default"].Name();
    if (layer.FindState(layer.defaultState) < 0)
      s["default"].Fail("no state named \"" + layer.defaultState + "\" in layer \"" + layer.name + "\"");
  }
  return layer;
}

void readTransition(const Setting& s, AnimatorController& controller) {
  s.Object();
  // Without "layer" the transition belongs to the first layer, which exists because FromJson
  // refuses an empty list.
  int layerIndex = 0;
  if (s.Has("layer")) {
    std::string name = s["layer"].Name();
    layerIndex = controller.GetLayerIndex(name);
    if (layerIndex < 0) s["layer"].Fail("no layer named \"" + name + "\"");
  }
  AnimatorLayer& layer = controller.layers[static_cast<std::size_t>(layerIndex)];
  AnimatorTransition t;
  for (const char* key : {"from", "to"}) {
    if (!s.Has(key)) s.Fail(std::string("\"") + key + "\" missing");
    std::string state = s[key].Name();
    // Both ends are looked up in the same layer, so a transition cannot cross layers.
    if (layer.FindState(state) < 0) s[key].Fail("no state named \"" + state + "\" in layer \"" + layer.name + "\"");
    (std::string_view(key) == "from" ? t.from : t.to) = state;
  }
  if (!s.Has("parameter")) s.Fail("\"parameter\" missing");
  t.parameter = s["parameter"].Name();
  // Refused here because at run time an undeclared parameter would just read as false.
  if (!controller.parameters.contains(t.parameter)) s["parameter"].Fail("no parameter named \"" + t.parameter + "\"");
  if (s.Has("value")) t.value = s["value"].Bool();
  // Order in the settings is priority, as the animator takes the first transition that applies.
  layer.transitions.push_back(std::move(t));
}

}  // namespace

// The order of the parts matters: layers look up clips, and transitions look up layers, states and
// parameters. The controller is returned only when all of it has been read; an error on the way
// discards it.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& settings) {
  Setting root{settings, ""};
  if (!settings.is_object()) throw TemplateError("Animator settings: an object expected");
  auto controller = std::make_shared<AnimatorController>();

  if (root.Has("clips")) {
    Setting clips = root["clips"];
    clips.Array();
    for (std::size_t i = 0; i < clips.value.size(); ++i) {
      auto clip = readClip(clips.Item(i));
      // Checked before the clip is added, otherwise it would find itself.
      if (controller->FindClip(clip->name)) clips.Item(i)["name"].Fail("a second clip named \"" + clip->name + "\"");
      controller->clips.push_back(std::move(clip));
    }
  }

  if (root.Has("parameters")) {
    Setting parameters = root["parameters"];
    parameters.Object();
    for (const auto& [name, value] : settings.at("parameters").items()) {
      // Built by hand because the key comes from the iteration; a parameter "open" is named
      // "parameters.open" in messages.
      Setting p{value, parameters.path + "." + name};
      if (name.empty()) parameters.Fail("a parameter needs a name");
      controller->parameters[name] = p.Bool();
    }
  }

  if (!root.Has("layers")) throw TemplateError("Animator setting \"layers\": missing");
  Setting layers = root["layers"];
  if (layers.Array().empty()) layers.Fail("at least one layer expected");
  for (std::size_t i = 0; i < layers.value.size(); ++i) {
    AnimatorLayer layer = readLayer(layers.Item(i), *controller);
    if (controller->GetLayerIndex(layer.name) >= 0)
      layers.Item(i)["name"].Fail("a second layer named \"" + layer.name + "\"");
    controller->layers.push_back(std::move(layer));
  }

  if (root.Has("transitions")) {
    Setting transitions = root["transitions"];
    transitions.Array();
    for (std::size_t i = 0; i < transitions.value.size(); ++i) readTransition(transitions.Item(i), *controller);
  }
  return controller;
}

// Reads and checks every setting before touching the animator, so a TemplateError leaves its
// controller, speed and mode as they were.
void ApplyAnimatorSettings(Animator& animator, const nlohmann::json& settings) {
  auto controller = AnimatorController::FromJson(settings);
  Setting root{settings, ""};
  float speed = root.Has("speed") ? root["speed"].Number() : 1.0f;
  AnimatorUpdateMode mode = AnimatorUpdateMode::Normal;
  if (root.Has("updateMode")) {
    std::string name = root["updateMode"].String();
    if (name == "UnscaledTime")
      mode = AnimatorUpdateMode::UnscaledTime;
    else if (name != "Normal")
      root["updateMode"].Fail("\"Normal\" or \"UnscaledTime\" expected, not \"" + name + "\"");
  }
  // Enters the default states of all layers and drops the parameter values of the controller
  // before.
  animator.SetController(std::move(controller));
  animator.SetSpeed(speed);
  animator.SetUpdateMode(mode);
}

}  // namespace engine
