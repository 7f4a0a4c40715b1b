/*
 * Creates, caches and stacks the view nodes under one canvas root. GetSingleUI is the centre: it
 * reuses the live node of a UIType or instantiates its template, then on request moves it to the
 * front, configures its canvas and announces its cut-out setting. _Assets remembers template paths
 * and _UIDict live nodes, both keyed by the address of the UIType, so callers must pass the same
 * object each time. Draw order follows sibling order in steps of 100 and is recomputed for the
 * whole root whenever a view is brought forward.
 */
#include "ui/UIManager.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/scene/TemplateCache.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/GraphicRaycaster.h"
#include "platform/widgets/Layers.h"
#include "ui/HUIEventManager.h"
#include "util/NodeExtension.h"

namespace {

// A function-local static is built on first use, so the hook can be installed at any point of
// start-up.
UIManager::ButtonAudioInit& ButtonAudio() {
  static UIManager::ButtonAudioInit init;
  return init;
}

UIManager::LayerRefresh& LayerRefresher() {
  static UIManager::LayerRefresh refresh;
  return refresh;
}

engine::Node* FindInScene(const engine::Scene& scene, const std::string& name) {
  for (engine::Node* root : scene.GetRootGameObjects()) {
    if (root->name() == name) return root;
    if (engine::Node* found = NodeExtension::FindChild(root, name)) return found;
  }
  return nullptr;
}

// Searches the loaded scenes in order, then the persistent scene, where the constructor moves a
// canvas root that has no parent.
engine::Node* FindAnywhere(const std::string& name) {
  for (std::size_t i = 0; i < engine::SceneManager::sceneCount(); ++i)
    if (engine::Scene* scene = engine::SceneManager::GetSceneAt(i))
      if (engine::Node* found = FindInScene(*scene, name)) return found;
  return FindInScene(engine::SceneManager::DontDestroyOnLoadScene(), name);
}

void DispatchCutout(const CutoutConfig& config) {
  stUIEventParams par;
  par.cutoutConfig_param1 = config;
  HUIEventManager::Instance().DispatchUIEvent(enUIEventID::UI_UPDATE_CUTOUT, par);
}

}  // namespace

int UIManager::LAYER_FORWARD_UI_INDEX() { return engine::LayerMask::NameToLayer(LAYER_FORWARD_UI); }

void UIManager::SetButtonAudioInit(ButtonAudioInit init) { ButtonAudio() = std::move(init); }

void UIManager::SetLayerRefresh(LayerRefresh refresh) { LayerRefresher() = std::move(refresh); }

UIManager::UIManager() {
  // The layer must exist before any view's canvas is assigned to it by name.
  if (!engine::SortingLayer::Exists(LAYER_FORWARD_UI)) engine::SortingLayer::Add(LAYER_FORWARD_UI);
  _canvas = FindAnywhere(CANVAS_ROOT);
  _uiCamera = engine::Camera::FindWithTag(UI_CAMERA_TAG);
  if (auto* canvas = _canvas.get()) {
    for (std::size_t i = 0; i < canvas->childCount(); ++i) engine::Node::Destroy(canvas->GetChild(i));
    // The views live for the whole app: a view opened while one scene gives way to the next
    // (the play screen under the loading cover) must not go with the old scene.
    if (!canvas->parent()) engine::Node::DontDestroyOnLoad(canvas);
  }
}

engine::Node* UIManager::GetCanvasRoot() const {
  // Looked up again whenever the reference is empty, so a canvas that appears after construction
  // is still found.
  if (!_canvas) _canvas = FindAnywhere(CANVAS_ROOT);
  return _canvas.get();
}

engine::Camera* UIManager::GetUICamera() const {
  if (!_uiCamera) _uiCamera = engine::Camera::FindWithTag(UI_CAMERA_TAG);
  return _uiCamera.get();
}

std::string UIManager::LoadTemplate(const UIType& uiType) {
  auto cached = _Assets.find(&uiType);
  if (cached != _Assets.end()) return cached->second;
  std::string path = uiType.Path + TEMPLATE_SUFFIX;
  try {
    engine::template_cache::Load(path);
  } catch (const std::exception& e) {
    engine::Log::Error("Load ui asset object failure:" + uiType.Path);
    engine::Log::Info(e.what());
    // An empty path signals failure. Nothing is stored in _Assets, so the next request tries to
    // load again.
    return "";
  }
  _Assets[&uiType] = path;
  return path;
}

engine::Node* UIManager::GetSingleUI(const UIType& uiType, bool refreshLayer) {
  auto live = _UIDict.find(&uiType);
  // An entry whose node has been destroyed gives null here and is overwritten below with a new
  // instance.
  engine::Node* obj = live != _UIDict.end() ? live->second.get() : nullptr;
  if (!obj) {
    std::string path = LoadTemplate(uiType);
    if (path.empty()) return nullptr;
    obj = engine::Templates::Instantiate(path);
    if (!obj) {
      engine::Log::Error("Load ui asset object failure:" + uiType.Path);
      return nullptr;
    }
    obj->SetParent(GetCanvasRoot(), false);
    obj->SetName(uiType.Name);
    _UIDict[&uiType] = obj;
  } else {
    InitButtonAudio(obj);
  }
  if (refreshLayer) {
    // Applies to new and reused nodes alike, so reopening a view also brings it back to the front.
    InitLayer(uiType, obj);
    InitCanvas(uiType, obj);
    DispatchCutout(uiType.cutoutConfig);
  }
  return obj;
}

void UIManager::InitLayer(const UIType&, engine::Node* go) {
  auto* canvas = go->GetComponent<engine::Canvas>();
  if (!canvas) canvas = go->AddComponent<engine::Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(LAYER_FORWARD_UI);
  if (!go->GetComponent<engine::GraphicRaycaster>()) go->AddComponent<engine::GraphicRaycaster>();
  // Covers the whole subtree, so children added since the last opening get the layer too.
  setTransformLayer(go, LAYER_FORWARD_UI_INDEX());
}

void UIManager::InitCanvas(const UIType& uiType, engine::Node* obj) {
  engine::Node* root = GetCanvasRoot();
  // Must precede the ordering below, which is derived from sibling positions.
  if (root && obj->parent() == root) obj->SetAsLastSibling();
  auto* canvas = obj->GetComponent<engine::Canvas>();
  if (!canvas) canvas = obj->AddComponent<engine::Canvas>();
  const bool overlay = uiType.canvansConfig.cameraType == CameraType::Overlay;
  canvas->SetRenderMode(overlay ? engine::RenderMode::ScreenSpaceOverlay : engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(GetUICamera());
  canvas->SetSortingLayerName(LAYER_FORWARD_UI);
  // As last of three children the view gets 300, the same value RefreshActiveOrdering gives index
  // 2. Without a root it gets 100.
  canvas->SetSortingOrder(100 * static_cast<int>(root ? root->childCount() : 1));
  canvas->SetOverrideSorting(true);
  auto* scaler = obj->GetComponent<engine::CanvasScaler>();
  if (!scaler) scaler = obj->AddComponent<engine::CanvasScaler>();
  scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  scaler->SetScreenMatchMode(uiType.canvansConfig.screenMatchMode);
  scaler->SetMatchWidthOrHeight(uiType.canvansConfig.matchWidthOrHeight);
  if (!obj->GetComponent<engine::GraphicRaycaster>()) obj->AddComponent<engine::GraphicRaycaster>();
  // Moving one view shifts the indices of the others, so all of them are renumbered.
  RefreshActiveOrdering();
}

void UIManager::RefreshActiveOrdering() {
  engine::Node* root = GetCanvasRoot();
  if (!root) return;
  for (std::size_t i = 0; i < root->childCount(); ++i) {
    engine::Node* child = root->GetChild(i);
    // Destroyed nodes can still be listed among the children, so they are passed over.
    if (child->IsDestroyed()) continue;
    if (auto* canvas = child->GetComponent<engine::Canvas>())
      SetCanvasSortingLayer(*canvas, 100 * child->GetSiblingIndex() + 100);
  }
}

void UIManager::SetCanvasSortingLayer(engine::Canvas& canvas, int layerValue) {
  canvas.SetSortingOrder(layerValue);
  // Lets the installed hook follow the new order of this canvas.
  if (LayerRefresher()) LayerRefresher()(canvas, layerValue);
}

void UIManager::DestroySingleUI(const UIType& uiType) {
  auto live = _UIDict.find(&uiType);
  if (live == _UIDict.end()) return;
  // Only the node goes; the path stays in _Assets, so reopening the view goes straight to
  // instantiating.
  if (auto* obj = live->second.get()) engine::Node::Destroy(obj);
  _UIDict.erase(live);
}

void UIManager::InitButtonAudio(engine::Node* rootObj) {
  if (!rootObj || !ButtonAudio()) return;
  // GetSingleUI calls this each time it reuses a node, so the hook must cope with seeing the same
  // button again.
  for (auto* button : rootObj->GetComponentsInChildren<engine::Button>(true)) ButtonAudio()(*button);
}

void UIManager::setTransformLayer(engine::Node* go, int layer) {
  if (!go) return;
  go->SetLayer(layer);
  for (std::size_t i = 0; i < go->childCount(); ++i) setTransformLayer(go->GetChild(i), layer);
}

std::vector<engine::Canvas*> UIManager::GetActiveView() const {
  engine::Node* root = GetCanvasRoot();
  if (!root) return {};
  return root->GetComponentsInChildren<engine::Canvas>(true);
}

// Takes the last enabled canvas in hierarchy order, not the one with the highest sorting order.
// Returns 0 when there is none, and 100 when its order is zero or below.
int UIManager::GetLastLayerIndex() const {
  const engine::Canvas* last = nullptr;
  for (auto* canvas : GetActiveView())
    if (canvas->isActiveAndEnabled()) last = canvas;
  if (!last) return 0;
  return last->sortingOrder() <= 0 ? 100 : last->sortingOrder();
}

void UIManager::SetUICameraClearFlags(engine::CameraClearFlags cameraClearFlags) {
  if (auto* camera = GetUICamera()) camera->SetClearFlags(cameraClearFlags);
}

void UIManager::PreloadObject(const UIType& uiType, const std::function<void()>& complete) {
  bool cached = HasTemplate(uiType);
  // The callback is skipped when the template cannot be loaded, so callers must not rely on it to
  // learn of a failure.
  if (!cached && LoadTemplate(uiType).empty()) return;
  if (complete) complete();
}
