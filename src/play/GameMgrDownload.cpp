/*
 * Decides what happens when a level's picture group may be missing or outdated. Offer runs as a
 * chain of callbacks: dialog, version check behind the loading tip, ShowDownload, then either the
 * caller's start or home. Prefetch takes the same check and download without any screen and only
 * logs and records the outcome. StartUpdateRes is given no group, so in both paths it has to come
 * after the CheckVersion that queued the files. The installed download screen is the one piece of
 * state kept here.
 */
#include "play/GameMgrDownload.h"

#include <memory>
#include <vector>

#include "analytics/AnalyticsTool.h"
#include "platform/core/Host.h"
#include "resources/Res.h"
#include "resources/ResMgr.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/LoadingTipContext.h"
#include "util/GameUtil.h"

namespace {

constexpr const char* kCheckUpdate = "CHECK_UPDATE";
constexpr const char* kFailedTip = "更新失败";
constexpr const char* kCancelledTip = "更新取消";

// Holds the installed screen in a function-local static. The flag registers the reset hook just
// once, on first use; after a host reset the holder is empty again and ShowDownload falls back to
// fetching without a screen.
GameMgrDownload::DownloadScreen& Screen() {
  static GameMgrDownload::DownloadScreen screen;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    engine::OnHostReset([] { screen = {}; });
  }
  return screen;
}

// A null msg leaves the "msg" key out of the record altogether instead of sending it empty.
void CheckUpdateEvent(const std::string& source, const std::string& state, const std::string& group,
                      const std::string* msg = nullptr) {
  AnalyticsTool::Dictionary params{{"source", source}, {"state", state}, {"group", group}};
  if (msg) params["msg"] = *msg;
  AnalyticsTool::Instance().EventBuild(kCheckUpdate, &params);
}

}  // namespace

void GameMgrDownload::SetDownloadScreen(DownloadScreen screen) { Screen() = std::move(screen); }

void GameMgrDownload::ShowDownload(std::function<void()> onFinish, std::function<void()> onExit) {
  if (Screen()) {
    Screen()(std::move(onFinish), std::move(onExit));
    return;
  }
  // Keeps the contract of a real screen: onFinish before onExit on success, onExit alone on
  // failure. The order matters because Offer's onFinish sets the flag that its onExit reads;
  // swapped, a good download would be reported as failed.
  Res::Mgr().StartUpdateRes(
      [onFinish, onExit] {
        GameUtil::Log("Res.Mgr.StartUpdateRes Success");
        onFinish();
        onExit();
      },
      [onExit](const std::string& error) {
        GameUtil::LogError("Res.Mgr.StartUpdateRes Err:" + error);
        onExit();
      });
}

void GameMgrDownload::Offer(const std::string& group, std::function<void()> start, std::function<void()> home) {
  AnalyticsTool::Dictionary shown{{"source", "PlayGame"}, {"Page", "DownloadHint"}, {"group", group}};
  AnalyticsTool::Instance().EventBuild("Page_Show", &shown);

  // Shared ending of a failed version check and a failed download.
  auto failed = [home] {
    home();
    ContextManager::PushTip(kFailedTip);
  };
  auto confirm = [group, start, failed] {
    const std::string source = "DownloadHintConfirm";
    CheckUpdateEvent(source, "checkVersionStart", group);
    // Both callbacks of the check pop this tip first, so every way out of the check has to keep
    // its Pop.
    LoadingTipContext::PushTip();
    Res::Mgr().CheckVersion(
        group, false,
        [group, start, failed, source](const VersionInfo& info) {
          LoadingTipContext::Pop();
          // Nothing to fetch means the pictures are already present, so the level starts without a
          // download.
          if (!info.IsUpdate()) {
            start();
            return;
          }
          CheckUpdateEvent(source, "startDownload", group);
          // The two callbacks below are separate closures, so a plain bool captured by value would
          // give each its own copy. The shared pointer lets onExit see what onFinish wrote.
          auto succeeded = std::make_shared<bool>(false);
          ShowDownload(
              [group, source, succeeded] {
                *succeeded = true;
                CheckUpdateEvent(source, "SuccessDownload", group);
              },
              [group, source, succeeded, start, failed] {
                // The level starts from onExit, not onFinish, so that the download screen is gone
                // before play begins.
                if (*succeeded) {
                  start();
                  return;
                }
                CheckUpdateEvent(source, "FailedDownload", group);
                failed();
              });
        },
        [failed](const std::string&) {
          LoadingTipContext::Pop();
          failed();
        });
  };
  auto cancel = [home] {
    home();
    ContextManager::PushTip(kCancelledTip);
  };
  DialogContext::PushDialog("提示", "需要更新资源才可以继续游戏，确定更新么?", confirm, cancel);
}

void GameMgrDownload::Prefetch(const std::string& group) {
  const std::string source = "LoadNextWorldRes";
  CheckUpdateEvent(source, "checkVersionStart", group);
  Res::Mgr().CheckVersion(
      group, false,
      [group, source](const VersionInfo& info) {
        // An up-to-date group ends here quietly, with "checkVersionStart" as its last record.
        if (!info.IsUpdate()) return;
        CheckUpdateEvent(source, "startDownload", group);
        Res::Mgr().StartUpdateRes(
            [group, source] {
              CheckUpdateEvent(source, "SuccessDownload", group);
              GameUtil::Log("Res.Mgr.StartUpdateRes Success");
            },
            [group, source](const std::string& error) {
              CheckUpdateEvent(source, "FailedDownload", group, &error);
              GameUtil::LogError("Res.Mgr.StartUpdateRes Err:" + error);
            });
      },
      [group, source](const std::string& error) { CheckUpdateEvent(source, "checkVersionFaild", group, &error); });
}
