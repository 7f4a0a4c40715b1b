/*
 * Takes a JSON snapshot of the three menu screens by reading their live widgets. MenusState asks
 * one function per screen, and each of these first looks its view up through ShownView and gives
 * null when there is none to read. The values come from what the nodes show, not from the player's
 * progress, so a card in the middle of an animation is reported as it looks at that moment.
 */
#include "menus/MenusState.h"

#include "menus/HomeView.h"
#include "menus/LevelSelectView.h"
#include "menus/WorldSelectView.h"
#include "platform/scene/Node.h"
#include "ui/UIManager.h"

namespace {

using engine::Node;

// Finds the view by its UI type's name under the canvas root. A missing manager, root or node, or
// a node that is inactive itself or through a parent, counts as not shown.
template <class V>
V* ShownView(const UIType& type) {
  if (!UIManager::HasInstance()) return nullptr;
  Node* root = UIManager::Instance().GetCanvasRoot();
  Node* node = root ? root->Find(type.Name) : nullptr;
  if (!node || !node->activeInHierarchy()) return nullptr;
  return node->GetComponent<V>();
}

// A missing child counts as hidden, and so does a child whose own flag is on under an inactive
// card.
bool Shown(const Node* node, const char* path) {
  const Node* child = node->Find(path);
  return child && child->activeInHierarchy();
}

// The text of the first text widget below the node whose object has that name.
std::string TextNamed(const Node* node, const std::string& name) {
  for (const engine::Text* text : node->GetComponentsInChildren<engine::Text>(true))
    if (text->node()->name() == name) return text->text();
  return {};
}

nlohmann::json Home() {
  auto* view = ShownView<HomeView>(UIType::HomeView);
  if (!view) return nullptr;
  return {{"level", view->txtLevel ? view->txtLevel->text() : std::string()}};
}

nlohmann::json Map() {
  auto* view = ShownView<WorldSelectView>(UIType::WorldSelectView);
  if (!view) return nullptr;
  nlohmann::json cards = nlohmann::json::array();
  for (const auto& ref : view->caches) {
    const Node* card = ref.get();
    // Entries stay empty until their card is made, so the list can be shorter than the number of
    // worlds while the map is opening.
    if (!card) continue;
    // The order matters during the unlock animation, when lock and current are both active: the
    // card reads "Lock" until the lock is hidden. A card still inactive before its entry shows no
    // mark and reads "None".
    const char* state = Shown(card, "lock")       ? "Lock"
                        : Shown(card, "complete") ? "UnLock"
                        : Shown(card, "current")  ? "Current"
                                                  : "None";
    cards.push_back({{"id", std::stoi(card->name())},
                     {"state", state},
                     {"stars", TextNamed(card, "text_star")},
                     {"visible", card->activeSelf()}});
  }
  const float scroll = view->scrollRect ? view->scrollRect->verticalNormalizedPosition() : 1.0f;
  return {{"cards", cards}, {"scroll", scroll}};
}

nlohmann::json Grid() {
  auto* view = ShownView<LevelSelectView>(UIType::LevelSelectView);
  if (!view) return nullptr;
  nlohmann::json buttons = nlohmann::json::array();
  if (view->group)
    for (std::size_t i = 0; i < view->group->node()->childCount(); ++i) {
      const Node* button = view->group->node()->GetChild(i);
      if (!button || button->IsDestroyed()) continue;
      buttons.push_back({{"id", std::stoi(button->name())},
                         {"open", Shown(button, "img_bg")},
                         {"star", Shown(button, "img_bg/img_star")}});
    }
  const float scroll = view->scrollRect ? view->scrollRect->verticalNormalizedPosition() : 1.0f;
  return {{"title", view->title ? view->title->text() : std::string()}, {"buttons", buttons}, {"scroll", scroll}};
}

}  // namespace

nlohmann::json MenusState() { return {{"home", Home()}, {"map", Map()}, {"grid", Grid()}}; }
