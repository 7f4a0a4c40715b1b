#pragma once
// The pause dialog over the play: while it is open the play is paused (GAME_PAUSE on open,
// GAME_RESUME on close). The centre button (bound to the back key in the template) resumes;
// the ok button asks the play screen's leave-level confirmation and leaves for home when it
// is confirmed; a home button, where the layout has one, clears every view and loads home
// with the loading screen. While the confirmation covers it, its buttons are off.

#include "platform/core/Timer.h"
#include "platform/widgets/Button.h"
#include "ui/AnimateView.h"

class PauseView : public AnimateView {
public:
  // The wait before the home scene loads after the home button.
  static constexpr float kHomeDelay = 0.5f;

  engine::Ref<engine::Button> btnCenter;
  engine::Ref<engine::Button> btnOk;
  engine::Ref<engine::Button> btnHome;  // optional

  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;
  void OnPause(const std::shared_ptr<BaseContext>& context) override;
  void OnResume(const std::shared_ptr<BaseContext>& context) override;

  void OnCenterClick();
  void OnOkClick();
  void OnHomeClick();

  std::string TypeName() const override { return "PauseView"; }

private:
  void BindButtons(bool bind);
  void SetButtonsInteractable(bool on);

  engine::Timer::Ptr resumeTimer;
};
