/*
 * Passes a view's sorting order down to the helpers nested in it. Once InstallAutoLayerRefresh has
 * handed RefreshAutoLayers to UIManager, a refresh of a view's canvas reaches each helper below
 * it, which works out its own order from OrderFor.
 */
#include "ui/AutoLayers.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "ui/UIManager.h"

// Order 200 and sibling index 3 give 204. The result stays below a next view at 300 while the
// index is under 99. Helpers under different parents can get the same order.
int BaseAutoLayer::OrderFor(int targetLayer) const { return targetLayer + node()->GetSiblingIndex() + 1; }

void CanvasLayer::RefreshLayer(int targetLayer) {
  if (!selfCanvas) selfCanvas = GetComponent<engine::Canvas>();
  engine::Canvas* canvas = selfCanvas.get();
  if (!canvas) return;
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(UIManager::LAYER_FORWARD_UI);
  canvas->SetSortingOrder(OrderFor(targetLayer));
}

void ParticleLayer::RefreshLayer(int targetLayer) {
  // Collected anew each time, so the list matches the emitters present at this refresh.
  particleSystems = node()->GetComponentsInChildren<engine::ParticleEmitter>(true);
  sortingLayerName = UIManager::LAYER_FORWARD_UI;
  sortingOrder = OrderFor(targetLayer);
}

void RefreshAutoLayers(engine::Canvas& canvas, int order) {
  for (BaseAutoLayer* layer : canvas.node()->GetComponentsInChildren<BaseAutoLayer>(true)) {
    layer->RefreshLayer(order);
  }
}

void InstallAutoLayerRefresh() { UIManager::SetLayerRefresh(&RefreshAutoLayers); }

void RegisterAutoLayers() {
  engine::ComponentRegistry::Register<CanvasLayer>("CanvasLayer");
  engine::ComponentRegistry::Register<ParticleLayer>("ParticleLayer");
}
