/*
 * Registers enabled canvases in one shared list and fits each root canvas to the screen by
 * overriding its RectTransform. UpdateScreenMapping does the fitting; it runs when a canvas is
 * enabled, when its scale is set, and from UpdateRootCanvases, which is how screen size changes
 * are picked up. Setters that affect sorting invalidate the draw order instead of sorting anything
 * themselves.
 */
#include "platform/widgets/Canvas.h"

#include <algorithm>

#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/ComponentCast.h"
#include "platform/widgets/WidgetRuntime.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

namespace engine {
namespace {

// Never destroyed: canvases of scenes that outlive static destruction still unregister.
std::vector<Canvas*>& canvases() {
  static auto* list = new std::vector<Canvas*>();
  return *list;
}

// Exact float comparison is enough here: the same screen, scale and pivot compute to the same
// matrix.
bool sameMatrix(const Affine2D& x, const Affine2D& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

}  // namespace

Canvas::Canvas() { WidgetRuntime::EnsureHooked(); }

Canvas::~Canvas() {
  std::erase(canvases(), this);
  WidgetRuntime::InvalidateDrawOrder();
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  WidgetRuntime::InvalidateDrawOrder();
}

void Canvas::SetWorldCamera(Camera* camera) {
  worldCamera_ = camera;
  WidgetRuntime::InvalidateDrawOrder();
}

void Canvas::SetSortingLayerName(std::string name) {
  sortingLayerName_ = std::move(name);
  WidgetRuntime::InvalidateDrawOrder();
}

int Canvas::sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName_); }

void Canvas::SetSortingOrder(int order) {
  sortingOrder_ = order;
  WidgetRuntime::InvalidateDrawOrder();
}

void Canvas::SetOverrideSorting(bool value) {
  overrideSorting_ = value;
  WidgetRuntime::InvalidateDrawOrder();
}

// A nested canvas asks its root, and the recursion ends there because a root is its own
// rootCanvas. On the root, an enabled scaler wins over the stored factor.
float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root && root != this) return root->scaleFactor();
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
    return scaler->ComputeScaleFactor({static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())});
  return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  // Zero or negative factors are dropped and the old one stays, as the mapping divides by the
  // scale.
  if (factor > 0) scaleFactor_ = factor;
  if (isActiveAndEnabled()) UpdateScreenMapping();
}

bool Canvas::isRootCanvas() const {
  if (!node()) return false;
  for (const Node* n = node()->parent(); n; n = n->parent())
    if (LiveComponent<Canvas>(n)) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* top = this;
  if (!node()) return const_cast<Canvas*>(top);
  // Climbs to the top without stopping at the first match, so the outermost live canvas wins.
  for (const Node* n = node()->parent(); n; n = n->parent())
    if (auto* c = LiveComponent<Canvas>(n)) top = c;
  return const_cast<Canvas*>(top);
}

Vector2 Canvas::size() const { return node() ? node()->rect().size() : Vector2{}; }

void Canvas::UpdateScreenMapping() {
  if (!node()) return;
  RectTransform& rt = node()->rect();
  if (!isRootCanvas()) {
    // Only a canvas that was mapped as a root has an override to give up, so this runs once per
    // change to nested.
    if (mapped_) {
      mapped_ = false;
      rt.SetRootOverride(false);
    }
    return;
  }
  Vector2 screen{static_cast<float>(Device::ScreenWidth()), static_cast<float>(Device::ScreenHeight())};
  float scale = scaleFactor();
  // A scaler may compute a factor that is not positive; 1 avoids dividing the screen by zero.
  if (scale <= 0) scale = 1;
  Vector2 size = screen / scale;
  Vector2 pivot = rt.pivot();
  // Scales first, then moves the pivot into place. With a 1920x1080 screen, scale 2 and pivot
  // (0.5, 0.5), the size is 960x540 and the translation (960, 540), so the local corner (-480,
  // -270) lands on (0, 0).
  Affine2D matrix = Affine2D::Translation({pivot.x * screen.x, pivot.y * screen.y}) * Affine2D::Scale({scale, scale});
  // Nothing changed since the last mapping, so the transform is left alone.
  if (mapped_ && mappedSize_ == size && sameMatrix(mappedMatrix_, matrix)) return;
  mapped_ = true;
  mappedSize_ = size;
  mappedMatrix_ = matrix;
  rt.SetRootOverride(true, size, matrix);
}

void Canvas::UpdateRootCanvases() {
  auto list = canvases();  // mapping does not change the list, but stay safe against callbacks
  for (Canvas* c : list)
    if (std::find(canvases().begin(), canvases().end(), c) != canvases().end()) c->UpdateScreenMapping();
}

void Canvas::ForceUpdateCanvases() {
  UpdateRootCanvases();
  LayoutRebuilder::RunLayoutPass();
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return canvases(); }

void Canvas::OnEnable() {
  auto& list = canvases();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  UpdateScreenMapping();
  // A canvas that appears above others makes them nested.
  for (Canvas* c : std::vector<Canvas*>(list))
    if (c != this && c->node() && c->node()->IsChildOf(node())) c->UpdateScreenMapping();
  WidgetRuntime::InvalidateDrawOrder();
}

void Canvas::OnDisable() {
  std::erase(canvases(), this);
  WidgetRuntime::InvalidateDrawOrder();
}

}  // namespace engine
