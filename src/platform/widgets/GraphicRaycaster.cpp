/*
 * Narrows a raycast over all canvases down to the hits under this node, and invalidates the draw
 * order whenever a raycaster comes, goes or is toggled.
 */
#include "platform/widgets/GraphicRaycaster.h"

#include "platform/scene/Node.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/WidgetRuntime.h"

namespace engine {

GraphicRaycaster::GraphicRaycaster() { WidgetRuntime::EnsureHooked(); }
GraphicRaycaster::~GraphicRaycaster() { WidgetRuntime::InvalidateDrawOrder(); }

void GraphicRaycaster::Raycast(Vector2 screen, std::vector<RaycastResult>& results) const {
  CanvasRenderer::RaycastAll(screen, results);
  // Results without a node are dropped before IsChildOf is called; the rest keep their order.
  std::erase_if(results, [&](const RaycastResult& r) { return !r.node || !r.node->IsChildOf(node()); });
}

void GraphicRaycaster::OnEnable() { WidgetRuntime::InvalidateDrawOrder(); }
void GraphicRaycaster::OnDisable() { WidgetRuntime::InvalidateDrawOrder(); }

}  // namespace engine
