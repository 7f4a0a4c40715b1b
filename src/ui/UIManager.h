#pragma once
// UIManager: loads, caches, parents, layers and sorts the view objects. Each descriptor has
// at most one live view object under the scene object "CanvasRoot"; templates come from the
// built-in resources at the descriptor's path (+ ".prefab") and stay cached once loaded.
// Views are drawn by the camera tagged "uiCamera".

#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Canvas.h"
#include "ui/UIType.h"
#include "util/Singleton.h"

class UIManager : public Singleton<UIManager> {
public:
  // Gives a button its click sound (the audio module installs it).
  using ButtonAudioInit = std::function<void(engine::Button& button)>;
  // Tells the sub-canvases and particle layers below a view's canvas its new sorting order.
  using LayerRefresh = std::function<void(engine::Canvas& canvas, int order)>;

  static constexpr const char* LAYER_FORWARD_UI = "ForwardUI";
  static constexpr const char* CANVAS_ROOT = "CanvasRoot";
  static constexpr const char* UI_CAMERA_TAG = "uiCamera";
  static constexpr const char* TEMPLATE_SUFFIX = ".prefab";
  static int LAYER_FORWARD_UI_INDEX();

  // Finds the canvas root and the UI camera and clears whatever is under the canvas root.
  UIManager();

  // The live view object of a descriptor, made on first use; nullptr when its template cannot
  // be loaded.
  engine::Node* GetSingleUI(const UIType& uiType, bool refreshLayer);
  void InitLayer(const UIType& uIType, engine::Node* go);
  void InitCanvas(const UIType& uiType, engine::Node* obj);
  void RefreshActiveOrdering();
  void SetCanvasSortingLayer(engine::Canvas& canvas, int layerValue);
  void DestroySingleUI(const UIType& uiType);
  void InitButtonAudio(engine::Node* rootObj);
  static void setTransformLayer(engine::Node* go, int layer);
  static void InitTransformLayer(engine::Node* go, int layer) { setTransformLayer(go, layer); }
  std::vector<engine::Canvas*> GetActiveView() const;
  int GetLastLayerIndex() const;
  void SetUICameraClearFlags(engine::CameraClearFlags cameraClearFlags);
  // The canvas root and the UI camera. A canvas root at the top of its scene is kept across
  // scene loads with the views under it; the camera (and a canvas root inside another
  // object) goes with its scene, and then the one of the scene loaded now is looked up.
  engine::Camera* GetUICamera() const;
  engine::Node* GetCanvasRoot() const;
  // Loads the template into the cache now unless it is there; then calls complete if given.
  void PreloadObject(const UIType& uiType, const std::function<void()>& complete = {});
  // A sequence that loads the template into the cache on the next frame unless it is there
  // (T: the kind of object the template makes). It ends without loading when the manager is
  // gone by then; a template that cannot be loaded is logged and not cached.
  template <class T = engine::Node>
  static engine::Sequence PreLoadObject(const UIType& uiType);
  bool HasTemplate(const UIType& uiType) const { return _Assets.count(&uiType) != 0; }

  static void SetButtonAudioInit(ButtonAudioInit init);
  static void SetLayerRefresh(LayerRefresh refresh);

private:
  // The template path of a descriptor once it is known to load, or "" (logged) when not.
  std::string LoadTemplate(const UIType& uiType);

  std::map<const UIType*, std::string> _Assets;
  std::map<const UIType*, engine::Ref<engine::Node>> _UIDict;
  mutable engine::Ref<engine::Node> _canvas;
  mutable engine::Ref<engine::Camera> _uiCamera;
};

template <class T>
engine::Sequence UIManager::PreLoadObject(const UIType& uiType) {
  static_assert(std::is_base_of_v<engine::Node, T>, "a view template makes a node");
  if (HasInstance() && Instance().HasTemplate(uiType)) co_return;
  co_await engine::NextFrame();
  if (HasInstance()) Instance().LoadTemplate(uiType);
}
