#pragma once
// VideoADButton: a ready-made button that gives coins for a watched rewarded video:
// videoADCount × videoADMultiple coins (a count of 0 becomes DEFAULT_COUNT when it wakes) with the
// name of videoFrom as the source. The texts show "x" + the multiplier and the count (the
// count hidden when it is 0); they are refreshed when the button wakes, is enabled, on Check
// and after a reward.
//
// Template settings: "videoADCount", "videoADMultiple", "videoFrom" (numbers), "btn",
// "countText", "multipleText" (node paths).

#include "ads/VideoClickFrom.h"
#include "platform/core/Delegate.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"

class VideoADButton : public engine::Component {
public:
  static constexpr double DEFAULT_DELAY_TIME = 0.5;
  static constexpr int DEFAULT_COUNT = 25;
  // Argument-less change notice; nothing subscribes in this build.
  using OnVideoCountChangeEvent = engine::MulticastDelegate<void()>;

  int videoADCount = 0;
  int videoADMultiple = 1;
  VideoClickFrom videoFrom = VideoClickFrom::none;
  engine::Ref<engine::Text> countText;
  engine::Ref<engine::Text> multipleText;
  engine::Ref<engine::Button> btn;

  void Check();
  void OnClick();
  int Coins() const { return videoADCount * videoADMultiple; }

  std::string TypeName() const override { return "VideoADButton"; }

protected:
  void Awake() override;
  void OnEnable() override { Check(); }
  void OnDestroy() override;
};

void RegisterVideoADButton();
