#pragma once
// TipView: the tip bubble. Entering with a TipContext shows its text in a bubble sized to it;
// once the enter animation has ended the tip stays for `duraction` seconds (scene time) and
// then exits by itself. A new tip entered meanwhile replaces the text and restarts the wait.
// The view is entered directly by TipsManager and never pops the context stack.

#include <memory>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/layout/ContentSizeFitter.h"
#include "ui/AnimateView.h"
#include "ui/TipContext.h"

class TipView : public AnimateView {
public:
  engine::Ref<engine::Text> contextTxt;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  // The bubble, laid out again around each new text.
  engine::Ref<engine::Node> panel;
  engine::Ref<engine::ContentSizeFitter> fitter;
  // Scene time at which the wait for the exit started.
  double showTime = 0;
  std::shared_ptr<TipContext> tipContext;
  bool isStart = true;

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  std::string TypeName() const override { return "TipView"; }

protected:
  void Update() override;
};
