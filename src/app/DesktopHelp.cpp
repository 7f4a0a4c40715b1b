/*
 * Puts a help overlay over the game and removes it at the first input it recognises. ShowOnce
 * creates the overlay and hands it to the scene that outlives scene loads; Update then polls the
 * input until Dismiss records the flag and destroys the node. The flag is written at dismissal,
 * not at showing, so a run that ends with the overlay still up shows it again next time.
 */
#include "app/DesktopHelp.h"

#include "platform/io/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Layers.h"
#include "platform/widgets/input/Input.h"
#include "ui/UIManager.h"

namespace app {

bool DesktopHelp::ShowOnce() {
  if (engine::PlayerPrefs::GetInt(kShownKey, 0) != 0) return false;
  // Above every screen: the front sorting layer of the views, which the view stack adds when
  // it starts (later than this, on a first start).
  if (!engine::SortingLayer::Exists(UIManager::LAYER_FORWARD_UI)) engine::SortingLayer::Add(UIManager::LAYER_FORWARD_UI);
  engine::Node* overlay = engine::Templates::Instantiate(kTemplate);
  if (!overlay) return false;
  engine::Node::DontDestroyOnLoad(overlay);
  return true;
}

void DesktopHelp::Register() { engine::ComponentRegistry::Register<DesktopHelp>("DesktopHelp"); }

void DesktopHelp::Update() {
  if (dismissed_) return;
  bool input = engine::Input::mouseScrollDelta().y != 0;
  for (const engine::Touch& t : engine::Input::touches()) input = input || t.phase == engine::TouchPhase::Began;
  using K = engine::KeyCode;
  for (K key : {K::Escape, K::Return, K::Space, K::Backspace, K::Tab, K::Delete, K::UpArrow, K::DownArrow, K::RightArrow,
                K::LeftArrow, K::Home, K::End, K::LeftControl, K::LeftShift, K::Plus, K::Minus, K::Equals, K::KeypadMinus,
                K::KeypadPlus})
    input = input || engine::Input::GetKeyDown(key);
  if (input) Dismiss();
}

void DesktopHelp::Dismiss() {
  // Set before the destroy request, so an Update that still reaches this component returns at
  // once.
  dismissed_ = true;
  engine::PlayerPrefs::SetInt(kShownKey, 1);
  engine::PlayerPrefs::Save();
  engine::Node::Destroy(node());
}

}  // namespace app
