/*
 * Drives views through their enter, pause, resume and exit calls as contexts are pushed and
 * popped. Push and Pop look a view up through ViewOf and hand it its context before each of those
 * calls. Both then end in refreshLayer, which puts the views on the layer the top calls for,
 * unless the stack is empty. Pop also sends the uncovered view's cut-out band as a UI event, at
 * once or through a timer that a later pop replaces.
 */
#include "ui/ContextManager.h"

#include <algorithm>
#include <typeinfo>

#include "platform/widgets/Layers.h"
#include "ui/AnimateView.h"
#include "ui/HUIEventManager.h"
#include "ui/UIManager.h"

namespace {

// A function-local static is built on first use, so hooks can be installed even while other static
// objects are still being constructed.
ContextManager::TipHooks& Tips() {
  static ContextManager::TipHooks hooks;
  return hooks;
}

void DispatchCutout(const CutoutConfig& config) {
  stUIEventParams par;
  par.cutoutConfig_param1 = config;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_UPDATE_CUTOUT, par);
}

}  // namespace

ContextManager::ContextManager()
    : FORWARD_UI_LAYER(engine::LayerMask::NameToLayer("ForwardUI")), OUTUI(engine::LayerMask::NameToLayer("OutUI")) {}

void ContextManager::SetTipHooks(TipHooks hooks) { Tips() = std::move(hooks); }

void ContextManager::PushTip(const std::string& msg) {
  if (Tips().add) Tips().add(msg, 2);
}

void ContextManager::HintNetError(const std::string& errMsg) {
  if (Tips().hintNetError) Tips().hintNetError(errMsg);
}

// Gives null when there is no object or it carries no BaseView. EnsureInit runs here so that
// OnInit precedes every other call the callers make on the view.
BaseView* ContextManager::ViewOf(const BaseContext& context, bool refreshLayer) const {
  engine::Node* obj = UIManager::Instance().GetSingleUI(context.ViewType(), refreshLayer);
  BaseView* view = obj ? obj->GetComponent<BaseView>() : nullptr;
  if (view) view->EnsureInit();
  return view;
}

void ContextManager::PushContext(ContextPtr context, bool) { Instance().Push(std::move(context)); }

void ContextManager::Push(ContextPtr nextContext) {
  if (!nextContext) return;
  ContextPtr top = PeekOrNull();
  // The exact class decides, not the descriptor: two DialogContexts with different descriptors
  // match too. The context already on top is entered again, the new one is dropped and the stack
  // does not grow.
  if (top && typeid(*top) == typeid(*nextContext)) {
    if (BaseView* view = ViewOf(*top, true)) {
      view->SetContext(top);
      view->OnEnter(top);
    }
    refreshLayer();
    return;
  }
  if (top) {
    if (BaseView* view = ViewOf(*top, false)) {
      view->SetContext(top);
      view->OnPause(top);
    }
  }
  _contextStack.push_back(nextContext);
  BaseView* view = ViewOf(*nextContext, true);
  if (!view) {
    // No view can be shown for this context: take it off again and give the screen back to
    // the view below.
    _contextStack.pop_back();
    if (top) {
      if (BaseView* below = ViewOf(*top, false)) {
        below->SetContext(top);
        below->OnResume(top);
      }
    }
    refreshLayer();
    return;
  }
  view->SetContext(nextContext);
  view->OnEnter(nextContext);
  refreshLayer();
}

void ContextManager::Pop(const UIType& uIType, bool needResume) {
  if (_contextStack.empty()) return;
  if (ContextPtr c = GetUIType(uIType)) {
    popPreContext = c;
    // The entry leaves the stack before OnExit, since an exit may run a callback at once
    // (DialogView does) that pushes or pops. The local pointer keeps the context alive meanwhile,
    // and the top is read only afterwards.
    _contextStack.erase(std::find(_contextStack.begin(), _contextStack.end(), c));
    if (BaseView* view = ViewOf(*c, false)) {
      view->SetContext(c);
      view->OnExit(c);
    }
  }
  if (_contextStack.empty()) return;
  ContextPtr last = _contextStack.back();
  BaseView* view = ViewOf(*last, false);
  if (view) {
    view->SetContext(last);
    if (needResume) {
      view->OnResume(last);
      if (last->ViewType().canvansConfig.cameraType == CameraType::Normal)
        UIManager::setTransformLayer(view->node(), FORWARD_UI_LAYER);
    }
  }
  UpdateCutout(last, view);
  refreshLayer();
}

void ContextManager::UpdateCutout(const ContextPtr& last, BaseView* view) {
  const UIType& uiType = last->ViewType();
  // A band still waiting from an earlier pop belongs to a view that is no longer uncovered.
  engine::Timer::Cancel(_timer);
  _timer = nullptr;
  // A null view fails this cast too, so its band is sent at once. The timer's callback refers to
  // the descriptor itself, which must outlive the wait.
  if (auto* animate = dynamic_cast<AnimateView*>(view)) {
    _timer = engine::Timer::Register(animate->GetExitAnimationLength(),
                                     [&uiType] { DispatchCutout(uiType.cutoutConfig); });
  } else {
    DispatchCutout(uiType.cutoutConfig);
  }
}

void ContextManager::PopAll(const std::vector<const UIType*>& ignores) {
  if (Tips().clear) Tips().clear();
  for (std::size_t i = _contextStack.size(); i-- > 0;) {
    // Pop removes the lowest entry of a descriptor and its exit may change the stack, so the index
    // is checked again each round. With A, B, A the rounds leave B, A, then B, then nothing.
    if (i >= _contextStack.size()) continue;
    const UIType& uiType = _contextStack[i]->ViewType();
    if (std::find(ignores.begin(), ignores.end(), &uiType) != ignores.end()) continue;
    Pop(uiType, true);
  }
}

ContextManager::ContextPtr ContextManager::PeekOrNull() const {
  return _contextStack.empty() ? nullptr : _contextStack.back();
}

ContextManager::ContextPtr ContextManager::GetUIType(const UIType& uIType) const {
  // Descriptors are compared by address, so an equal copy does not match. The search runs from the
  // bottom, which makes Pop take the lowest entry.
  for (const auto& c : _contextStack)
    if (&c->ViewType() == &uIType) return c;
  return nullptr;
}

void ContextManager::refreshLayer() {
  if (_contextStack.empty()) return;
  auto& ui = UIManager::Instance();
  const ContextPtr& top = _contextStack.back();
  int below = top->ViewType().canvansConfig.cameraType == CameraType::Normal ? OUTUI : FORWARD_UI_LAYER;
  for (std::size_t i = 0; i + 1 < _contextStack.size(); ++i)
    if (engine::Node* obj = ui.GetSingleUI(_contextStack[i]->ViewType(), false))
      UIManager::setTransformLayer(obj, below);
  // Last, so that a lower entry of the same descriptor does not take the top out of view.
  if (engine::Node* topObj = ui.GetSingleUI(top->ViewType(), false))
    UIManager::setTransformLayer(topObj, FORWARD_UI_LAYER);
}
