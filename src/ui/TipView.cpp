/*
 * Runs one tip through its life: OnEnter fills and sizes the bubble, OnEnterAnimateEnd starts the
 * wait, Update ends it, and OnExitAnimateEnd hides the node and reports completion.
 */
#include "ui/TipView.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

void TipView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  tipContext = std::dynamic_pointer_cast<TipContext>(context);
  if (!tipContext) {
    engine::Log::Error("TipView entered without a TipContext");
    return;
  }
  SetActive(true);
  if (auto* group = canvasGroup.get()) group->SetAlpha(0);
  if (auto* label = contextTxt.get()) label->SetText(tipContext->content);
  // Must follow SetText, as the bubble is measured around the new text.
  if (auto* bubble = panel.get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(bubble);
  AnimateView::OnEnter(context);
  showTime = engine::Time::timeSinceLevelLoad();
}

void TipView::OnEnterAnimateEnd(const std::shared_ptr<BaseContext>&) {
  showTime = engine::Time::timeSinceLevelLoad();
  isStart = true;
}

void TipView::Update() {
  if (!isStart || !tipContext) return;
  if (engine::Time::timeSinceLevelLoad() - showTime < tipContext->duraction) return;
  // Cleared first so that later frames do not call OnExit again during the exit animation.
  isStart = false;
  OnExit(tipContext);
}

void TipView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {
  SetActive(false);
  // Emptied before the callback runs, so a tip entered from completed is not wiped afterwards.
  std::shared_ptr<TipContext> shown = std::exchange(tipContext, nullptr);
  if (shown && shown->completed) shown->completed();
}
