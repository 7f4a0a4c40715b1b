#include "ads/UGUINativeAdRoot.h"

#include "ads/UGUINativeAdUI.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace {

engine::Ref<UGUINativeAdRoot>& RootRef() {
  static engine::Ref<UGUINativeAdRoot> root;
  return root;
}

}  // namespace

UGUINativeAdRoot* UGUINativeAdRoot::inst() { return RootRef().get(); }

UGUINativeAdUI* UGUINativeAdRoot::Create(BaseView&, engine::Node*, NativeAdType nativeAdType) {
  if (nativeAdType == NativeAdType::None) return nullptr;
  UGUINativeAdRoot* root = inst();
  if (!root) {
    engine::Node* node = engine::Templates::Instantiate(ROOT_TEMPLATE);
    if (!node) {
      engine::Log::Error(std::string("UGUINativeAdRoot: no template ") + ROOT_TEMPLATE);
      return nullptr;
    }
    engine::Node::DontDestroyOnLoad(node);
    root = node->GetComponent<UGUINativeAdRoot>();
    if (!root) root = node->AddComponent<UGUINativeAdRoot>();
    RootRef() = engine::Ref<UGUINativeAdRoot>(root);
    root->Init();
  }
  auto it = root->adDic.find(nativeAdType);
  return it == root->adDic.end() ? nullptr : it->second.get();
}

void UGUINativeAdRoot::Init() {
  if (isInit) return;
  isInit = true;
  auto* canvas = node()->GetComponent<engine::Canvas>();
  if (!canvas) canvas = node()->AddComponent<engine::Canvas>();
  canvas->SetSortingLayerName(UIManager::LAYER_FORWARD_UI);
  canvas->SetSortingOrder(SORTING_ORDER);
  canvas->SetOverrideSorting(true);
  UIManager::setTransformLayer(node(), UIManager::LAYER_FORWARD_UI_INDEX());
  canvasScaler = engine::Ref<engine::CanvasScaler>(node()->GetComponent<engine::CanvasScaler>());
  RefreshCamera();
  for (std::size_t i = 0; i < node()->childCount(); ++i) {
    auto* ui = node()->GetChild(i)->GetComponent<UGUINativeAdUI>();
    if (!ui) continue;
    if (ui->nativeAdType == NativeAdType::None)
      engine::Log::Warning(" native ad type failed " + ui->node()->name());
    adDic[ui->nativeAdType] = engine::Ref<UGUINativeAdUI>(ui);
    // Measured now: measuring clears the retry flag, which the first show sets.
    ui->InitAd();
  }
}

void UGUINativeAdRoot::RefreshCamera() {
  auto* canvas = node()->GetComponent<engine::Canvas>();
  if (!canvas) return;
  engine::Camera* camera = engine::Camera::FindWithTag(UIManager::UI_CAMERA_TAG);
  // Without a UI camera the canvas draws over everything by itself.
  canvas->SetRenderMode(camera ? engine::RenderMode::ScreenSpaceCamera : engine::RenderMode::ScreenSpaceOverlay);
  canvas->SetWorldCamera(camera);
}

void UGUINativeAdRoot::InstallViewHook() {
  BaseView::SetNativeAdFinder([](BaseView& view, NativeAdType type) -> engine::Node* {
    engine::Node* parent = view.adParent ? view.adParent.get() : view.node();
    UGUINativeAdUI* placeholder = Create(view, parent, type);
    if (!placeholder) return nullptr;
    // Made inactive, so that it shows nothing until the view enters.
    engine::Node* node = engine::Node::Create("NativeAdSwitch", parent);
    node->SetActive(false);
    auto* adSwitch = node->AddComponent<UGUINativeAdSwitch>();
    adSwitch->view = engine::Ref<BaseView>(&view);
    adSwitch->placeholder = engine::Ref<UGUINativeAdUI>(placeholder);
    return node;
  });
}

void UGUINativeAdSwitch::OnEnable() {
  if (auto* root = UGUINativeAdRoot::inst()) root->RefreshCamera();
  if (auto* ui = placeholder.get()) ui->Show(view.get());
}

void UGUINativeAdSwitch::OnDisable() {
  if (auto* ui = placeholder.get(); ui && ui->active) ui->Hide(view.get(), false);
}

void RegisterUGUINativeAdRoot() {
  engine::ComponentRegistry::Register<UGUINativeAdRoot>("UGUINativeAdRoot");
  engine::ComponentRegistry::Register<UGUINativeAdSwitch>("UGUINativeAdSwitch");
}
