#pragma once
// DownloadContext: one showing of the download dialog (DownloadView) for the files a version
// check has queued. onFinish runs when the download succeeded while the dialog showed;
// onExit runs once when the dialog goes, whatever closed it (success, failure, the centre
// button); the caller decides there what comes next from what onFinish recorded.

#include <functional>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class DownloadContext : public BaseContext {
public:
  std::function<void()> onFinish;
  std::function<void()> onExit;

  explicit DownloadContext(const UIType& viewType = UIType::DownloadView) : BaseContext(viewType) {}

  // Pushes the dialog.
  static void Push(std::function<void()> onFinish, std::function<void()> onExit);
  // Registers the dialog's component and makes it the game flow's download screen.
  static void Install();
};
