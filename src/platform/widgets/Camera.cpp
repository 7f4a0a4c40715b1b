/*
 * Keeps one shared list of enabled cameras, which OnEnable fills and both OnDisable and the
 * destructor clear, and answers lookups by tag or depth from it. Changes of mask, depth or
 * membership invalidate the draw order, because the renderer stores the culling result and the
 * camera sorting in it.
 */
#include "platform/widgets/Camera.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/widgets/WidgetRuntime.h"

namespace engine {
namespace {

// Never destroyed: cameras in scenes that outlive static destruction still unregister.
std::vector<Camera*>& enabledCameras() {
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}

}  // namespace

Camera::Camera() { WidgetRuntime::EnsureHooked(); }

Camera::~Camera() {
  std::erase(enabledCameras(), this);
  WidgetRuntime::InvalidateDrawOrder();
}

void Camera::SetCullingMask(int mask) {
  cullingMask_ = mask;
  WidgetRuntime::InvalidateDrawOrder();
}

void Camera::SetDepth(float depth) {
  depth_ = depth;
  WidgetRuntime::InvalidateDrawOrder();
}

Camera* Camera::FindWithTag(std::string_view tag) {
  for (Camera* c : enabledCameras())
    if (c->isActiveAndEnabled() && c->node()->CompareTag(tag)) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : enabledCameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Stable, so cameras of equal depth keep the order they were enabled in: A, B, C with depths 1,
  // 0, 1 come out as B, A, C.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

void Camera::OnEnable() {
  auto& list = enabledCameras();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  WidgetRuntime::InvalidateDrawOrder();
}

void Camera::OnDisable() {
  std::erase(enabledCameras(), this);
  WidgetRuntime::InvalidateDrawOrder();
}

}  // namespace engine
