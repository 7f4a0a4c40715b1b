#pragma once
// Rotate: spins its node about the vertical axis at 100 degrees per second, every frame,
// from the angles it had when it woke (`angle_x`, `angle_y`, `angle_z`). The scene is flat,
// so a turn about the vertical axis shows as its projection: the node's width follows the
// cosine of the angle (a coin seen turning), mirrored while its back faces the viewer; the
// angle in the plane (`angle_z`) stays as it was.
//
// Template settings: none.

#include <string>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

class Rotate : public engine::Component {
public:
  static constexpr float DegreesPerSecond = 100;

  float angle_x = 0;
  float angle_y = 0;
  float angle_z = 0;

  std::string TypeName() const override { return "Rotate"; }

protected:
  void Awake() override;
  void Update() override;

private:
  engine::Vector2 startScale_{1, 1};
};

void RegisterRotate();
