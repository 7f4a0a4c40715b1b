#pragma once
// LoopText: one line of the notice ticker. It fits its text, rises in (0.5 s) and fades out
// upwards (1 s); a looping line scrolls left at 100 units a second until it has passed 1.8
// times its width, then starts over.

#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/layout/ContentSizeFitter.h"

class LoopText : public engine::Component {
public:
  static constexpr float TEXT_HIGHT = 91;
  static constexpr float SCROLL_SPEED = 100;
  static constexpr double SHOW_TIME = 0.5;
  static constexpr double HIDE_TIME = 1;

  engine::Ref<engine::Text> text;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::ContentSizeFitter> fitter;
  engine::Ref<engine::Node> textRectTf;
  engine::Ref<engine::Node> root;
  bool isLoopEffect = false;
  float targetX = 0;
  float curX = 0;

  void Init(const std::string& value, bool isloop);
  void Show(std::function<void()> onComplete);
  void Hide(std::function<void()> onComplete);
  std::string Value() const;

  std::string TypeName() const override { return "LoopText"; }

protected:
  void Update() override;

private:
  engine::Node* Root() const;
  void SetX(float x);
};
