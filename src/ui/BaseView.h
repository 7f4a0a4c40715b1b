#pragma once
// BaseView: the behaviour on a view template that the context stack drives. A view goes
// through OnInit once (when it first wakes), then any sequence of OnEnter / OnPause /
// OnResume / OnExit. The mask and close buttons, when bound, close the view.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "ui/BaseContext.h"

enum class NativeAdType { None = 0, Banner, LevelComplete };

class BaseView : public engine::Component {
public:
  // Finds the native ad widget of a slot for a view; none until the ad views are installed.
  using NativeAdFinder = std::function<engine::Node*(BaseView& view, NativeAdType type)>;

  NativeAdType nativeAdType = NativeAdType::None;
  engine::Ref<engine::Node> nativeAdUI;
  engine::Ref<engine::Node> adParent;
  std::vector<engine::Ref<engine::Node>> mCaches;
  std::shared_ptr<BaseContext> mContext;
  engine::Ref<engine::Button> mMaskBtn;
  engine::Ref<engine::Button> mCloseBtn;
  std::string source;

  virtual void OnInit();
  virtual void OnEnter(const std::shared_ptr<BaseContext>& context);
  virtual void OnExit(const std::shared_ptr<BaseContext>& context);
  virtual void OnPause(const std::shared_ptr<BaseContext>& context);
  virtual void OnResume(const std::shared_ptr<BaseContext>& context);
  // Hides the view, then pops that descriptor with resume.
  virtual void UIPopSelf(const UIType& uIType);
  // Pops the descriptor of the current context.
  virtual void UIPopSelf(bool needResume);
  virtual void UIPopSelf();

  virtual void InitPlayerInfoUI() {}

  // Runs OnInit unless it already ran; the stack calls it before driving a view whose object
  // has not woken yet (a template whose root starts hidden).
  void EnsureInit();

  void SetContext(std::shared_ptr<BaseContext> context) { mContext = std::move(context); }
  // Changes the object's active state only when it differs.
  void SetActive(bool active);

  // A copy of the template at `templatePath` under `parent`, recorded for ClearCaches.
  engine::Node* Instantiate(const std::string& templatePath, engine::Node* parent = nullptr);
  void ClearCaches();
  void DestroySelf();

  static void SetNativeAdFinder(NativeAdFinder finder);

  std::string TypeName() const override { return "BaseView"; }

protected:
  void Awake() override { EnsureInit(); }

private:
  bool inited_ = false;
};
