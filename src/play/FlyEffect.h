#pragma once
// The effect that flies from a found difference to its marker in the row of found-markers:
// an instance of the effect template with its particles looping, moved in a straight line,
// or for the level's last find first round a circle beside its start. It lands once
// (onFinish) and lingers 0.5 seconds before it goes.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {
class Node;
}  // namespace engine

namespace Games::Lumora {

// One unit of the circle, in the effect layer's units (design pixels).
inline constexpr float kFlyCircleUnit = 100;

// The 12 points of the circle of a flight from `start` (layer units, y up), one unit about
// the centre half a unit from `start` towards x = 0: the first on the far side from x = 0,
// then upwards (anticlockwise on the right half of the layer, start.x >= 0; clockwise on the
// left).
std::vector<engine::Vector2> FlyCircle(engine::Vector2 start);

// Flies an instance of `effectTemplate` under `layer` from `from` to `to` (world units of the
// layer) in `moveTime` (twice that with the circle). Without a layer or a template, `onFinish`
// runs at once, so a find still lands. The flight and its linger belong to the instance.
void FlyEffect(engine::Node* layer, const std::string& effectTemplate, float moveTime, engine::Vector3 from,
               engine::Vector3 to, bool hasCircle, std::function<void()> onFinish);

}  // namespace Games::Lumora
