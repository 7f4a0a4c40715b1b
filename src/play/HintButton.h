#pragma once
// The play screen's hint button: pays for a hint with the player's free hint, or else with a
// rewarded video. The free-hint label shows while the free hint is there, the video mark
// otherwise; the look is refreshed when the button wakes, whenever it becomes active and
// after each press.

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"

class HintButton : public engine::Component {
public:
  static constexpr const char* FREE_HINT_SOURCE = "FreeHint";
  static constexpr const char* VIDEO_HINT_SOURCE = "reward_video";
  static constexpr const char* VIDEO_PLACEMENT_PREFIX = "GameHint_";

  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Node> hintText;
  engine::Ref<engine::Node> adIcon;

  // Shows the free-hint label or the video mark.
  void RefreshStatus();
  void OnClick();

  std::string TypeName() const override { return "HintButton"; }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
};
