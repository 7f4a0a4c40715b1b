#pragma once
// TipsManager: shows tips. There is one tip view (fetched through UIManager, so it is drawn
// in front of every view); a new tip replaces the text on screen and restarts its timer. Tips
// never touch the context stack, so the back key and the views beneath are unaffected.
//
//   TipsManager::GetSingleton().Add("金币不足", 2);
//   TipsManager::HintNetError(error);   // "网络异常:<error>"

#include <functional>
#include <memory>
#include <queue>
#include <string>

#include "ui/TipContext.h"
#include "util/MonoSingleton.h"

class TipsManager : public MonoSingleton<TipsManager> {
public:
  // The text of a key in the current language; the key itself until one is installed.
  using TextLookup = std::function<std::string(const std::string& key)>;

  static constexpr int MAX_UI_NUM = 2;
  static constexpr const char* NET_ERROR_KEY = "网络异常";

  std::queue<std::shared_ptr<TipContext>> waitQueue;
  int sequeId = 0;
  std::shared_ptr<TipContext> curTip;

  // Shows `content` for `duration` seconds after the tip's enter animation.
  void Add(const std::string& content, float duration);
  // Empties waitQueue.
  void Clear();
  // curTip = none.
  void OnComplete();

  // A 2 s tip: the localised "网络异常", followed by ":" and msg when msg is not empty.
  static void HintNetError(const std::string& msg);
  // Routes the view stack's tip calls (PushTip, HintNetError, PopAll's clearing) here.
  static void InstallHooks();
  static void SetTextLookup(TextLookup lookup);

  std::string TypeName() const override { return "TipsManager"; }
};
