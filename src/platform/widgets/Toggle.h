#pragma once
// Toggle: a selectable with an on/off state that a tap flips. Its graphic (a check mark)
// shows while it is on, fading over 0.1 s with the Fade transition. onValueChanged gets the
// new state whenever it changes. In a group, see ToggleGroup.
//
// Template settings: those of Selectable, plus "isOn" (bool), "graphic" (path of a node
// with a Graphic), "group" (path of a node with a ToggleGroup), "toggleTransition"
// ("None" | "Fade").

#include "platform/core/Delegate.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Selectable.h"

namespace engine {

class ToggleGroup;

enum class ToggleTransition { None, Fade };

class Toggle : public Selectable, public IPointerClickHandler {
public:
  MulticastDelegate<void(bool)> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* graphic);
  ToggleTransition toggleTransition() const { return toggleTransition_; }
  void SetToggleTransition(ToggleTransition transition) { toggleTransition_ = transition; }

  void OnPointerClick(PointerEventData& eventData) override;

  std::string TypeName() const override { return "Toggle"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  void PlayEffect(bool instant);

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
  ToggleTransition toggleTransition_ = ToggleTransition::Fade;
};

}  // namespace engine
