/*
 * Turns a message into a TipContext and enters the shared TipView with it directly. The view stack
 * and network errors reach the same Add through the installed hooks and HintNetError.
 */
#include "ui/TipsManager.h"

#include "platform/core/Log.h"
#include "ui/ContextManager.h"
#include "ui/TipView.h"
#include "ui/UIManager.h"

namespace {

TipsManager::TextLookup& Lookup() {
  static TipsManager::TextLookup lookup;
  return lookup;
}

}  // namespace

void TipsManager::Add(const std::string& content, float duration) {
  engine::Log::Info("Tip:" + content);
  auto tip = std::make_shared<TipContext>(sequeId++, content, duration);
  tip->completed = [] {
    // The callback can run after the manager is gone, so it checks for an instance instead of
    // capturing one.
    if (HasInstance()) GetSingleton().OnComplete();
  };
  // Passing true brings the view to the front again for each tip, even when its node already
  // exists.
  engine::Node* node = UIManager::Instance().GetSingleUI(UIType::TipView, true);
  auto* view = node ? node->GetComponent<TipView>() : nullptr;
  if (!view) {
    if (node) engine::Log::Error("TipsManager: no TipView on " + node->name());
    return;
  }
  // Set only once a view is found, so a failed Add leaves the previous tip current.
  curTip = tip;
  view->EnsureInit();
  view->OnEnter(tip);
}

void TipsManager::Clear() { waitQueue = {}; }

void TipsManager::OnComplete() { curTip = nullptr; }

void TipsManager::HintNetError(const std::string& msg) {
  std::string text = Lookup() ? Lookup()(NET_ERROR_KEY) : std::string(NET_ERROR_KEY);
  if (!msg.empty()) text += ":" + msg;
  GetSingleton().Add(text, 2);
}

void TipsManager::InstallHooks() {
  ContextManager::SetTipHooks({
      [](const std::string& msg, double duration) { GetSingleton().Add(msg, static_cast<float>(duration)); },
      [](const std::string& errMsg) { HintNetError(errMsg); },
      [] {
        if (HasInstance()) GetSingleton().Clear();
      },
  });
}

void TipsManager::SetTextLookup(TextLookup lookup) { Lookup() = std::move(lookup); }
