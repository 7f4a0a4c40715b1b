#pragma once
// The flow manager's side of picture groups: the offer to download a group whose pictures
// are missing before its first level starts (dialog, version check behind the loading tip,
// the download screen, the tips "更新取消" / "更新失败"), and the quiet background fetch of
// the next group while a level is played. Each step sends its "CHECK_UPDATE" record.

#include <functional>
#include <string>

class GameMgrDownload {
public:
  // Shows the download of the files a version check has queued. onFinish runs when the
  // download succeeded; onExit runs once when the screen goes (after success or failure).
  using DownloadScreen = std::function<void(std::function<void()> onFinish, std::function<void()> onExit)>;

  // The download screen installs itself here. Until one is installed the queued files are
  // fetched without a screen, with the same two calls.
  static void SetDownloadScreen(DownloadScreen screen);

  // Asks whether to download `group`: `start` plays the level once its files are present,
  // `home` leaves for home (the tip is shown here).
  static void Offer(const std::string& group, std::function<void()> start, std::function<void()> home);
  // Checks `group` and downloads what it needs in the background, logging the result.
  static void Prefetch(const std::string& group);

private:
  static void ShowDownload(std::function<void()> onFinish, std::function<void()> onExit);
};
