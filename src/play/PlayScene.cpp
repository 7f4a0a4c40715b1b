/*
 * Turns the JSON settings of the play's components into field values and registers the component
 * types and the scene template. Each Apply function walks its settings once, matching a key to a
 * field: node paths go through Bind, which leaves the lookup to the reader's callback, while
 * template names are stored as plain text. A wrong value type, a missing component or an unknown
 * key ends in a TemplateError that names the setting.
 */
#include "play/PlayScene.h"

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/Text.h"
#include "play/BtnItme.h"
#include "play/GameClickPoint.h"
#include "play/GameItem.h"
#include "play/GameScreens.h"
#include "play/LumoraGameController.h"

namespace Games::Lumora {

namespace {

using Settings = nlohmann::json;

// Checking the type first gives an error that names the setting, where get alone would throw
// nlohmann's own type error.
std::string PathOf(const std::string& key, const Settings& value) {
  if (!value.is_string()) throw engine::TemplateError(key + ": expected a node path");
  return value.get<std::string>();
}

std::string TextOf(const std::string& key, const Settings& value) {
  if (!value.is_string()) throw engine::TemplateError(key + ": expected a text");
  return value.get<std::string>();
}

// Binds a field to the node at the setting's path, or to the T component on that node.
template <class T>
void Bind(engine::Ref<T>& field, const std::string& key, const Settings& value, const engine::TemplateReader& reader) {
  const std::string path = PathOf(key, value);
  // The callback holds the field by reference, so the component must still be at the same address
  // when it runs. The key and path are copied, which keeps the error text independent of this
  // call's locals.
  reader.BindNode(path, [&field, key, path](engine::Node* node) {
    // A Node is the target itself and not a component on it, so GetComponent must not be compiled
    // for that case.
    if constexpr (std::is_same_v<T, engine::Node>) {
      field = node;
    } else {
      T* component = node->GetComponent<T>();
      if (!component) throw engine::TemplateError(key + ": no matching component at \"" + path + "\"");
      field = component;
    }
  });
}

// Marked noreturn because it always throws; a misspelt key therefore stops the loading instead of
// being passed over.
[[noreturn]] void Unknown(const std::string& key) { throw engine::TemplateError("unknown setting \"" + key + "\""); }

void ApplyController(LumoraGameController& c, const Settings& settings, const engine::TemplateReader& reader) {
  // Only keys present in the settings are visited, so a field whose key is left out keeps the
  // value it had.
  for (const auto& [key, value] : settings.items()) {
    if (key == "item1") Bind(c.item1, key, value, reader);
    else if (key == "item2") Bind(c.item2, key, value, reader);
    else if (key == "clickPoint") Bind(c.clickPoint, key, value, reader);
    else if (key == "clickErrObj") Bind(c.clickErrObj, key, value, reader);
    else if (key == "clickErrCG") Bind(c.clickErrCG, key, value, reader);
    else if (key == "fakeHint") Bind(c.fakeHint, key, value, reader);
    else if (key == "guideMaskGo") Bind(c.guideMaskGo, key, value, reader);
    else if (key == "redPackageBtn") Bind(c.redPackageBtn, key, value, reader);
    else if (key == "effectLayer") Bind(c.effectLayer, key, value, reader);
    else if (key == "slider") Bind(c.slider, key, value, reader);
    else if (key == "inputField") Bind(c.inputField, key, value, reader);
    else if (key == "btnToLevel") Bind(c.btnToLevel, key, value, reader);
    else if (key == "btnMask") Bind(c.btnMask, key, value, reader);
    else if (key == "effectTemplate") c.effectTemplate = TextOf(key, value);
    else Unknown(key);
  }
}

void ApplyItem(GameItem& item, const Settings& settings, const engine::TemplateReader& reader) {
  for (const auto& [key, value] : settings.items()) {
    if (key == "image") Bind(item.image, key, value, reader);
    else if (key == "zoom") Bind(item.zoom, key, value, reader);
    else if (key == "zoomText") Bind(item.zoomText, key, value, reader);
    else if (key == "maskImg") Bind(item.maskImg, key, value, reader);
    else if (key == "guideZoom") Bind(item.guideZoom, key, value, reader);
    else if (key == "mask") {
      // The picture's frame: its clipping and its frame graphic are the two mask components.
      const std::string path = PathOf(key, value);
      // One path fills two fields here, which Bind cannot do. Both components must be on the same
      // node, and the error is raised if either is missing.
      reader.BindNode(path, [&item, path](engine::Node* node) {
        item.mask1 = node->GetComponent<engine::RectMask2D>();
        item.mask2 = node->GetComponent<engine::Image>();
        if (!item.mask1 || !item.mask2) throw engine::TemplateError("mask: no RectMask2D and Image at \"" + path + "\"");
      });
    } else if (key == "btnTemplate") item.btnTemplate = TextOf(key, value);
    else Unknown(key);
  }
}

void ApplyButton(BtnItme& b, const Settings& settings, const engine::TemplateReader& reader) {
  for (const auto& [key, value] : settings.items()) {
    if (key == "btn") Bind(b.btn, key, value, reader);
    else if (key == "guide") Bind(b.guide, key, value, reader);
    else if (key == "hand") Bind(b.hand, key, value, reader);
    else if (key == "click") Bind(b.click, key, value, reader);
    else if (key == "anim") Bind(b.anim, key, value, reader);
    else if (key == "particle") Bind(b.particle, key, value, reader);
    else Unknown(key);
  }
}

// The reader is unused, as the only setting is a text and no node has to be bound.
void ApplyClickPoint(GameClickPoint& p, const Settings& settings, const engine::TemplateReader&) {
  for (const auto& [key, value] : settings.items()) {
    if (key == "markerTemplate") p.markerTemplate = TextOf(key, value);
    else Unknown(key);
  }
}

}  // namespace

// The name given to each Register call is the one templates use, so changing it means changing the
// templates too.
void RegisterPlayComponents() {
  engine::ComponentRegistry::Register<LumoraGameController>("LumoraGameController", ApplyController);
  engine::ComponentRegistry::Register<GameItem>("GameItem", ApplyItem);
  engine::ComponentRegistry::Register<BtnItme>("BtnItme", ApplyButton);
  engine::ComponentRegistry::Register<GameClickPoint>("GameClickPoint", ApplyClickPoint);
  // The scene carries the red packet button and a stand-by copy of the hint button.
  RegisterGameScreens();
}

void RegisterPlayScene() {
  // The components come first, so that their names are known before the scene template that uses
  // them is registered.
  RegisterPlayComponents();
  engine::Templates::RegisterSceneTemplate(kPlaySceneName, kPlaySceneTemplate);
}

}  // namespace Games::Lumora
