#pragma once
// ContextManager: the stack of view contexts (bottom first, the last is the top). Pushing
// pauses the top's view and enters the new one; popping exits a context's view (the lowest
// entry of that descriptor) and resumes the top. Object layers follow the top's camera type:
// under a Normal view the views beneath leave the UI camera's picture ("OutUI"), under a
// dialog or overlay they stay visible ("ForwardUI"). Each pop updates the cut-out band for
// the uncovered view, after the exit clip's length when it is an AnimateView; a later pop
// cancels a band still waiting, so only the latest uncovered view's band is sent.
//
// A descriptor whose template cannot be loaded is taken off the stack again at once and
// the view below it is resumed, so the stack stays usable.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Timer.h"
#include "ui/BaseContext.h"
#include "ui/BaseView.h"
#include "ui/UIType.h"
#include "util/Singleton.h"

class ContextManager : public Singleton<ContextManager> {
public:
  using ContextPtr = std::shared_ptr<BaseContext>;
  // Shows a tip / a network error tip, and empties the tips' waiting queue (the tips module
  // installs them; until then tips are dropped).
  struct TipHooks {
    std::function<void(const std::string& msg, double duration)> add;
    std::function<void(const std::string& errMsg)> hintNetError;
    std::function<void()> clear;
  };

  ContextManager();

  void Push(ContextPtr nextContext);
  static void PushContext(ContextPtr context, bool isCallPause);
  void Pop(const UIType& uIType, bool needResume);
  void PopAll(const std::vector<const UIType*>& ignores = {});

  ContextPtr PeekOrNull() const;
  // The topmost context that is not a T (used to look through tips).
  template <class T>
  ContextPtr PeekOrNull() const {
    for (auto it = _contextStack.rbegin(); it != _contextStack.rend(); ++it)
      if (!dynamic_cast<const T*>(it->get())) return *it;
    return nullptr;
  }
  ContextPtr GetUIType(const UIType& uIType) const;
  // True when the top's class is the class of `context` or derives from it.
  template <class T>
  bool IsTargetContext() const {
    auto top = PeekOrNull();
    return top && dynamic_cast<const T*>(top.get()) != nullptr;
  }
  // The same test with the class of the given context as it is declared here.
  template <class T>
  bool IsTargetContext(const T&) const {
    return IsTargetContext<T>();
  }

  std::size_t GetCount() const { return _contextStack.size(); }
  ContextPtr GetPopPreContext() const { return popPreContext; }
  const std::vector<ContextPtr>& Contexts() const { return _contextStack; }
  void SetBanner(bool) {}

  static void PushTip(const std::string& msg);
  static void HintNetError(const std::string& errMsg);
  static void SetTipHooks(TipHooks hooks);

  int FORWARD_UI_LAYER;
  int OUTUI;

private:
  BaseView* ViewOf(const BaseContext& context, bool refreshLayer) const;
  void refreshLayer();
  void UpdateCutout(const ContextPtr& last, BaseView* view);

  std::vector<ContextPtr> _contextStack;
  ContextPtr popPreContext;
  engine::Timer::Ptr _timer;
};
