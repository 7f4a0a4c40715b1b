#pragma once
// NetworkErrorView: the no-connection dialog. Entering plays the unlock sound; the play
// button closes it as a confirmation, the close button and the mask as a refusal. When the
// exit animation has ended it hides and calls onConfirm or onClose, once.

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "ui/AnimateView.h"
#include "ui/NetworkErrorContext.h"

class NetworkErrorView : public AnimateView {
public:
  // Plays the sound shown with the dialog ("unlock"); the audio module installs it.
  using SoundHook = std::function<void()>;

  engine::Ref<engine::Button> btnPlay;
  std::function<void()> onConfirm;
  std::function<void()> onClose;
  bool isConfirm = false;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  static void SetUnlockSound(SoundHook hook);

  std::string TypeName() const override { return "NetworkErrorView"; }

private:
  void CallBack();

  bool callbackPending_ = false;
};
