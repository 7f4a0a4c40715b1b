/*
 * Builds the shared ad canvas on first demand and links views to its placeholders. A view that
 * declares an ad type reaches Create through the installed finder and gets back an inactive switch
 * node of its own. Activating that node shows the placeholder for the view, and deactivating it
 * hides the placeholder again. Views of one type share a single placeholder, so the switches hold
 * references to it and never own it.
 */
#include "ads/UGUINativeAdRoot.h"

#include "ads/AdTool.h"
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
  // Also true after an earlier root has been destroyed, so the next view that asks builds a fresh
  // root and measures its placeholders again.
  if (!root) {
    engine::Node* node = engine::Templates::Instantiate(ROOT_TEMPLATE);
    if (!node) {
      engine::Log::Error(std::string("UGUINativeAdRoot: no template ") + ROOT_TEMPLATE);
      return nullptr;
    }
    engine::Node::DontDestroyOnLoad(node);
    root = node->GetComponent<UGUINativeAdRoot>();
    // A template without the component still yields a usable root, since one is added here.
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
  // An overlay: screens may draw overlay canvases of their own (the home screen does), and
  // an overlay draws above every camera's canvases.
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  canvasScaler = engine::Ref<engine::CanvasScaler>(node()->GetComponent<engine::CanvasScaler>());
  for (std::size_t i = 0; i < node()->childCount(); ++i) {
    auto* ui = node()->GetChild(i)->GetComponent<UGUINativeAdUI>();
    if (!ui) continue;
    if (ui->nativeAdType == NativeAdType::None)
      engine::Log::Warning(" native ad type failed " + ui->node()->name());
    // Keyed by type, so if two children declare the same type the later one replaces the earlier.
    // An entry under None is never handed out, because Create returns before the lookup for that
    // type.
    adDic[ui->nativeAdType] = engine::Ref<UGUINativeAdUI>(ui);
    // Measured now: measuring clears the retry flag, which the first show sets.
    ui->InitAd();
  }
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
    // Both references are filled while the node is still inactive, so they are in place when
    // OnEnable first runs.
    adSwitch->view = engine::Ref<BaseView>(&view);
    adSwitch->placeholder = engine::Ref<UGUINativeAdUI>(placeholder);
    return node;
  });
}

void UGUINativeAdSwitch::OnEnable() {
  if (auto* ui = placeholder.get()) ui->Show(view.get());
}

void UGUINativeAdSwitch::OnDisable() {
  // A host reset may have ended AdTool before the scene tree.
  if (!AdTool::HasInstance()) return;
  // The active test skips a placeholder that has already been hidden. Passing false leaves the
  // filler hidden too, so nothing of the area stays on screen.
  if (auto* ui = placeholder.get(); ui && ui->active) ui->Hide(view.get(), false);
}

void RegisterUGUINativeAdRoot() {
  engine::ComponentRegistry::Register<UGUINativeAdRoot>("UGUINativeAdRoot");
  engine::ComponentRegistry::Register<UGUINativeAdSwitch>("UGUINativeAdSwitch");
}
