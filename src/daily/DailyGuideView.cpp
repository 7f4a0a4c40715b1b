/*
 * Switches between guide pages by index: Set shows one entry of `gos` and updates the indicators,
 * the first button calls Set(1) and the second pops the view. The order of the template's lists
 * therefore decides which button does what.
 */
#include "daily/DailyGuideView.h"

#include "daily/DailyFieldLists.h"
#include "play/GameScreensBinding.h"
#include "ui/UIComponents.h"

void DailyGuideView::OnInit() {
  AnimateView::OnInit();
  if (!btns.empty()) BindClick(btns[0], engine::Delegate<void()>(this, &DailyGuideView::OnClickOne), true);
  if (btns.size() > 1) BindClick(btns[1], engine::Delegate<void()>(this, &DailyGuideView::OnClickTwo), true);
}

void DailyGuideView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  SetActive(true);
  // The view may have been left on page 1, so each showing starts again at page 0.
  Set(0);
  AnimateView::OnEnter(context);
}

void DailyGuideView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) { SetActive(false); }

void DailyGuideView::Set(std::int32_t index) {
  for (std::size_t i = 0; i < gos.size(); ++i) ShowNode(gos[i].get(), static_cast<std::int32_t>(i) == index);
  // Set without notification, so that moving an indicator does not run its change handlers.
  for (std::size_t i = 0; i < toggles.size(); ++i)
    if (engine::Toggle* toggle = toggles[i].get()) toggle->SetIsOnWithoutNotify(static_cast<std::int32_t>(i) != index);
}

void DailyGuideView::OnClickOne() { Set(1); }

void DailyGuideView::OnClickTwo() { UIPopSelf(); }

void RegisterDailyGuideView() {
  RegisterViewComponent<DailyGuideView>("DailyGuideView", [](DailyGuideView& view, engine::SettingsReader& read) {
    BindFieldList(read, "toggles", "Toggle", view.toggles);
    BindFieldList(read, "gos", view.gos);
    BindFieldList(read, "btns", "Button", view.btns);
  });
}
