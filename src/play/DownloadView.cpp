/*
 * Runs an update behind a progress dialog and reports its end to the context that opened it.
 * OnEnter takes over the context's callbacks and creates a fresh showing_ flag, the end of the
 * entry animation starts the update, and Close pops the view, which leads to OnExit. The update's
 * callbacks hold their own copy of the flag; OnExit sets it to false, so a later success or
 * failure is logged but leaves the view alone.
 */
#include "play/DownloadView.h"

#include <algorithm>

#include "analytics/AnalyticsTool.h"
#include "locale/LangProxy.h"
#include "platform/core/Log.h"
#include "play/DownloadContext.h"
#include "resources/FileUtils.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "resources/UpdatingInfo.h"
#include "ui/UIComponents.h"
#include "util/GameUtil.h"

std::string DownloadView::ProgressText(const UpdatingInfo& info) {
  // Until the running file's length has come there are no sizes to show.
  if (info.CurrentTotalLength() <= 0) return LangProxy::Instance()->getText(UPDATING_TEXT);
  return GameUtil::Format("{0}\n({1}/{2})", LangProxy::Instance()->getText(UPDATING_TEXT),
                          FileUtils::GetFileSize(info.CurrentSuccessLength()),
                          FileUtils::GetFileSize(info.CurrentTotalLength()));
}

// Counts files, not bytes: 2 of 4 files done and the running one at half give 2.5 / 4 = 0.625.
// Once all files are done the running share is left out, so the last file is not counted twice.
float DownloadView::ProgressShare(const UpdatingInfo& info) {
  if (info.TotalUpdateCount() <= 0) return 0;
  const float running = std::clamp(info.CurrentProgress(), 0.0f, 1.0f);
  const float files = static_cast<float>(info.TotalUpdateSuccessCount()) +
                      (info.TotalUpdateSuccessCount() < info.TotalUpdateCount() ? running : 0.0f);
  return std::clamp(files / static_cast<float>(info.TotalUpdateCount()), 0.0f, 1.0f);
}

void DownloadView::OnInit() {
  AnimateView::OnInit();
  if (auto* center = btnCenter.get()) center->onClick.Add([this] { Close(false); });
  if (auto* ok = btnOk.get()) ok->onClick.Add([this] { Close(true); });
}

void DownloadView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  // Ends an earlier showing whose callbacks may still be due; they keep the old flag, so the new
  // one does not revive them.
  if (showing_) *showing_ = false;
  showing_ = std::make_shared<bool>(true);
  // -1 matches no count, so the first progress report is logged even at 0 finished files.
  loggedCount_ = -1;
  if (auto* download = dynamic_cast<DownloadContext*>(context.get())) {
    onFinish = download->onFinish;
    onCenter = download->onExit;
  } else {
    engine::Log::Error("DownloadView entered without a DownloadContext");
    onFinish = nullptr;
    onCenter = nullptr;
  }
  isOk = false;
  if (auto* content = txtContent.get()) content->SetText(LangProxy::Instance()->getText(UPDATING_TEXT));
  if (auto* slider = sliderProgress.get()) slider->SetValueWithoutNotify(0);
  SetInteractable(true);
  SetActive(true);
  AnimateView::OnEnter(context);
}

void DownloadView::OnEnterAnimateEnd(const std::shared_ptr<BaseContext>&) {
  std::shared_ptr<bool> showing = showing_;
  // When the dialog was closed during its entry animation, the update is not started.
  if (!showing || !*showing) return;
  AnalyticsTool::Dictionary params{{"source", "DownloadView"}, {"state", "start"}};
  AnalyticsTool::Instance().EventBuild("CHECK_UPDATE", &params);
  engine::Ref<DownloadView> self(this);
  Res::Mgr().StartUpdateRes(
      [self, showing] {
        engine::Log::Info("Res.Mgr.StartUpdateRes Success");
        DownloadView* view = self.get();
        if (!view || !*showing) return;
        // onFinish comes before Close because OnExit clears it and runs onExit, which relies on
        // what onFinish recorded.
        if (view->onFinish) view->onFinish();
        view->Close(true);
      },
      [self, showing](const std::string& error) {
        engine::Log::Warning("Res.Mgr.StartUpdateRes Err:" + error);
        DownloadView* view = self.get();
        if (!view || !*showing) return;
        view->Close(false);
      },
      [self, showing](const UpdatingInfo& info) {
        DownloadView* view = self.get();
        if (view && *showing) view->ShowProgress(info);
      });
}

void DownloadView::ShowProgress(const UpdatingInfo& info) {
  if (auto* content = txtContent.get()) content->SetText(ProgressText(info));
  if (auto* slider = sliderProgress.get()) slider->SetValueWithoutNotify(ProgressShare(info));
  // The log gets a line when the number of finished files changes, not on each progress report.
  if (loggedCount_ == info.TotalUpdateSuccessCount()) return;
  loggedCount_ = info.TotalUpdateSuccessCount();
  engine::Log::Info(GameUtil::Format("Res.Mgr. UpdateRes process:{0}/{1}", info.TotalUpdateSuccessLength(),
                                     info.TotalUpdateLength()));
}

void DownloadView::Close(bool ok) {
  // A showing that has already ended ignores further closes, such as a late tap during the exit
  // animation.
  if (!showing_ || !*showing_) return;
  isOk = ok;
  UIPopSelf();
}

void DownloadView::OnExit(const std::shared_ptr<BaseContext>& context) {
  // This showing ends here: a download still running keeps going without the dialog.
  const bool wasShowing = showing_ && *showing_;
  if (showing_) *showing_ = false;
  SetInteractable(false);
  AnimateView::OnExit(context);
  if (!wasShowing) return;
  // Moved out and cleared before the call, which comes last: exit may open the dialog again and so
  // set onCenter and onFinish anew.
  auto exit = std::move(onCenter);
  onCenter = nullptr;
  onFinish = nullptr;
  if (exit) exit();
}

void DownloadView::OnExitAnimateEnd(const std::shared_ptr<BaseContext>&) {
  // A new showing may have begun during the exit animation; then the view stays active.
  if (!showing_ || !*showing_) SetActive(false);
}

void DownloadView::SetInteractable(bool interactable) {
  if (auto* center = btnCenter.get()) center->SetInteractable(interactable);
  if (auto* ok = btnOk.get()) ok->SetInteractable(interactable);
}

void DownloadView::Register() {
  RegisterViewComponent<DownloadView>("DownloadView", [](DownloadView& view, engine::SettingsReader& read) {
    BindField(read, "btnCenter", "Button", view.btnCenter);
    BindField(read, "btnOk", "Button", view.btnOk);  // optional
    BindField(read, "txtTitle", "Text", view.txtTitle);
    BindField(read, "txtContent", "Text", view.txtContent);
    BindField(read, "txtCenter", "Text", view.txtCenter);
    BindField(read, "sliderProgress", "Slider", view.sliderProgress);  // optional
  });
}
