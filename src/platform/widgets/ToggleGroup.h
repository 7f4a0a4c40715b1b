#pragma once
// ToggleGroup: at most one of its toggles is on. Turning one on turns the others off; with
// allowSwitchOff false the one that is on cannot be turned off by tapping it, and when the
// group starts with none on its first toggle is turned on.
//
// Template settings: "allowSwitchOff" (bool, default false).

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // `toggle` went on: every other toggle of the group goes off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  std::vector<Toggle*> toggles() const;
  // Puts the group right: one toggle on unless switching off is allowed, never two.
  void EnsureValidState();

  std::string TypeName() const override { return "ToggleGroup"; }

protected:
  void Start() override;
  void OnEnable() override;

private:
  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
