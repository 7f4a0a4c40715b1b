#pragma once
// DownloadView: the download dialog. When its entry animation has ended it starts the update
// queued by the last version check (ResMgr::StartUpdateRes) and shows the running file's
// sizes under "正在更新..." with a bar over all files. Success calls onFinish and closes the
// dialog; a failure closes it; the centre button (and the mask) close it at any time.
//
// Every closing makes the centre button non-interactive, plays the exit animation and calls
// onExit once. A download still running when the dialog closes goes on in the background:
// its progress and its answer no longer reach this showing (nor a later one).

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"
#include "ui/AnimateView.h"

class UpdatingInfo;

class DownloadView : public AnimateView {
public:
  static constexpr const char* UPDATING_TEXT = "正在更新...";

  engine::Ref<engine::Button> btnCenter;
  engine::Ref<engine::Button> btnOk;  // optional: closes as the ok choice
  engine::Ref<engine::Text> txtTitle;
  engine::Ref<engine::Text> txtContent;
  engine::Ref<engine::Text> txtCenter;
  engine::Ref<engine::Slider> sliderProgress;  // optional: the share of all files
  std::function<void()> onCenter;  // the context's onExit
  std::function<void()> onFinish;
  bool isOk = false;

  void OnInit() override;
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnEnterAnimateEnd(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;
  void OnExitAnimateEnd(const std::shared_ptr<BaseContext>& context) override;

  // The text under the title for the running file: "正在更新...\n(<done>/<total>)", the
  // heading alone until the file's length is known.
  static std::string ProgressText(const UpdatingInfo& info);
  // The bar: finished files plus the running file's share, over the files to fetch.
  static float ProgressShare(const UpdatingInfo& info);

  static void Register();

  std::string TypeName() const override { return "DownloadView"; }

private:
  void ShowProgress(const UpdatingInfo& info);
  void Close(bool ok);
  void SetInteractable(bool interactable);

  // The showing the update's callbacks belong to; a new showing or a closing ends it.
  std::shared_ptr<bool> showing_;
  int loggedCount_ = -1;
};
