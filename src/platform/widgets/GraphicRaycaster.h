#pragma once
// GraphicRaycaster: makes the graphics of its canvas (nested canvases included) tappable.
// A canvas without one in it or above it draws but takes no taps. The raycast itself walks
// every canvas in reverse drawing order (CanvasRenderer::Raycast); this component's Raycast
// keeps the results that belong to its own canvas.
//
// Template settings: none.

#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/widgets/input/RaycastResult.h"

namespace engine {

class GraphicRaycaster : public Component {
public:
  GraphicRaycaster();
  ~GraphicRaycaster() override;

  // The targets under the point that belong to this node's canvas, nearest first.
  void Raycast(Vector2 screen, std::vector<RaycastResult>& results) const;

  std::string TypeName() const override { return "GraphicRaycaster"; }

protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
