/*
 * Turns an angle advanced each frame into a horizontal scale, relative to the scale and in-plane
 * rotation captured on waking.
 */
#include "ui/Rotate.h"

#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

void Rotate::Awake() {
  angle_x = 0;
  angle_y = 0;
  angle_z = node()->rect().localRotation();
  startScale_ = node()->rect().localScale();
}

void Rotate::Update() {
  // Wrapping keeps float steps precise however long it runs: 359 plus 2 becomes 1.
  angle_y = std::fmod(angle_y + DegreesPerSecond * static_cast<float>(engine::Time::deltaTime()), 360.0f);
  // 60 degrees gives half width, 180 gives -1.
  const float turn = std::cos(angle_y * std::numbers::pi_v<float> / 180.0f);
  node()->rect().SetLocalScale({startScale_.x * turn, startScale_.y});
  node()->rect().SetLocalRotation(angle_z);
}

void RegisterRotate() { engine::ComponentRegistry::Register<Rotate>("Rotate"); }
