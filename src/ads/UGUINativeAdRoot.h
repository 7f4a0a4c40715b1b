#pragma once
// UGUINativeAdRoot: the kept overlay canvas above every screen (sorting layer "ForwardUI",
// order SORTING_ORDER) that holds one ad placeholder
// (UGUINativeAdUI) per NativeAdType, made from the built-in template ROOT_TEMPLATE on first
// use. A screen that declares a NativeAdType gets, through the view base's ad finder
// (InstallViewHook), a small switch node under its ad parent: while the switch and the
// screen are active the placeholder shows the ad for that screen; when either goes
// inactive (the screen leaves, pauses its ad or is destroyed) the ad is hidden.

#include <map>

#include "ads/NativeAdType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class CanvasScaler;
class Node;
}  // namespace engine

class BaseView;
class UGUINativeAdUI;

class UGUINativeAdRoot : public engine::Component {
public:
  static constexpr const char* ROOT_TEMPLATE = "View/NativeAd/UGUINativeAdRoot.prefab";
  static constexpr int SORTING_ORDER = 30000;

  // The live root, or nullptr.
  static UGUINativeAdRoot* inst();
  // The placeholder of the type (making the root on first use); nullptr for None, or when
  // the root or its placeholder is missing.
  static UGUINativeAdUI* Create(BaseView& baseView, engine::Node* parent, NativeAdType nativeAdType);
  // Installs the view base's ad finder: each view that declares a type gets its switch.
  static void InstallViewHook();

  // Once: the canvas over every screen, and each child placeholder under its type.
  void Init();

  std::map<NativeAdType, engine::Ref<UGUINativeAdUI>> adDic;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  bool isInit = false;

  std::string TypeName() const override { return "UGUINativeAdRoot"; }
};

// The switch a view gets: shows the placeholder for its view while active.
class UGUINativeAdSwitch : public engine::Component {
public:
  engine::Ref<BaseView> view;
  engine::Ref<UGUINativeAdUI> placeholder;

  std::string TypeName() const override { return "UGUINativeAdSwitch"; }

protected:
  void OnEnable() override;
  void OnDisable() override;
};

void RegisterUGUINativeAdRoot();
