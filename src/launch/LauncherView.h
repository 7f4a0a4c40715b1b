#pragma once
// LauncherView: the launcher screen of the "Loading" scene, a progress bar with a tip under
// it. It is not a view of the stack: the launch drives it through the statics below while it
// exists. The bar only ever tweens from where it stands, so progress calls that follow each
// other quickly never make it jump.
//
// Template settings: "sliderProgress" (the node of a Slider), "txtProgress", "tipText" (nodes
// of Texts).

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

class LauncherView : public engine::Component {
public:
  std::vector<std::string> tips{
      "找不到答案？可以试一下点击提示按钮。",
      "找到图中五个答案，即可获得胜利。",
      "每局游戏都是有时间限制的。",
      "切记不要随便点击，点击到非正确答案位置反而会扣时间噢。",
      "在规定的时间内，没有找到足够的正确答案，游戏失败。",
      "5星好评将会激励我们开发越多好玩的游戏内容和功能。",
      "体力不足，可以观看视频广告增加体力。",
  };
  engine::Ref<engine::Slider> sliderProgress;
  engine::Ref<engine::Text> txtProgress;
  engine::Ref<engine::Text> tipText;

  static LauncherView* _instance;
  static engine::Tweener tweener;

  // Tweens the bar from its value now to progress / 100 over `duration` seconds and then
  // calls `action`; the step name is not shown (the label is cleared).
  static void SetProgress(const std::string& strProgress, float progress, float duration,
                          std::function<void()> action = {});
  // Shows or hides the launcher; hiding also destroys it 0.1 s later.
  static void SetActive(bool active);

  std::string TypeName() const override { return "LauncherView"; }

protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

void RegisterLauncherView();
