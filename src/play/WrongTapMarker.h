#pragma once
// The marker of a wrong tap: placed where the picture was tapped, it fades in, tilts to +20
// degrees, to -20 and back, fades out and hides itself, 0.2 seconds a step. A new wrong tap
// restarts it from the new position.

#include "platform/core/Math.h"

namespace engine {
class CanvasGroup;
class Node;
}  // namespace engine

namespace Games::Lumora {

// `position` in the world units of the marker's layer; `group` (optional) fades it.
void ShowWrongTapMarker(engine::Node& marker, engine::CanvasGroup* group, engine::Vector2 position);

}  // namespace Games::Lumora
