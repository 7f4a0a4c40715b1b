/*
 * Tracks registered toggles and keeps them exclusive by switching the others off when one goes on.
 * Registration order matters, since EnsureValidState favours the earliest toggle.
 */
#include "platform/widgets/ToggleGroup.h"

#include <algorithm>

#include "platform/widgets/Toggle.h"

namespace engine {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  // Expired references are purged here, and a repeated registration is ignored, so OnEnable and
  // SetGroup can both register the same toggle.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  for (const auto& t : toggles_)
    if (t == toggle) return;
  toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t == toggle; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_)
    if (t) out.push_back(t.get());
  return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  for (Toggle* t : toggles()) {
    if (t == toggle || !t->isOn()) continue;
    t->Set(false, sendCallback);
  }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles())
    if (t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::EnsureValidState() {
  auto list = toggles();
  // Goes through SetIsOn, so listeners hear of this automatic choice.
  if (!allowSwitchOff_ && !AnyTogglesOn() && !list.empty()) list.front()->SetIsOn(true);
  auto on = ActiveToggles();
  // If the second and third toggles are both on, the second stays on and the third goes off.
  if (on.size() > 1) NotifyToggleOn(on.front());
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::OnEnable() {
  if (isActiveAndEnabled()) EnsureValidState();
}

}  // namespace engine
