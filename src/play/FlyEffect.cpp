/*
 * Places a template instance at the start point, restarts its particles and queues its movement as
 * one tween sequence: the optional circle, the straight move, then the landing callback. World
 * points are first turned into the layer's local units, since both the circle and the moves work
 * there. Landing reports to the caller before a timer on the instance removes it.
 */
#include "play/FlyEffect.h"

#include <cmath>

#include "platform/core/Timer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/WidgetTweens.h"

namespace Games::Lumora {

namespace {

constexpr double kLinger = 0.5;
constexpr int kCirclePoints = 12;

engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
  const float r = degrees * 3.14159265358979323846f / 180.0f;
  const float cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

}  // namespace

std::vector<engine::Vector2> FlyCircle(engine::Vector2 start) {
  engine::Vector2 centre = start;
  if (start.x > 0) centre.x -= 0.5f * kFlyCircleUnit;
  if (start.x < 0) centre.x += 0.5f * kFlyCircleUnit;
  std::vector<engine::Vector2> points;
  for (int i = 0; i < kCirclePoints; ++i) {
    // With start.x at 200 the centre is at 150; i = 0 gives -90 degrees, which turns (0, 100) into
    // (100, 0), so the first point is at x = 250, and i = 3 gives the top. The twelfth point stops
    // 30 degrees short of the first.
    const float degrees = start.x >= 0 ? 30.0f * i - 90 : 90 - 30.0f * i;
    points.push_back(centre + Rotate({0, kFlyCircleUnit}, degrees));
  }
  return points;
}

void FlyEffect(engine::Node* layer, const std::string& effectTemplate, float moveTime, engine::Vector3 from,
               engine::Vector3 to, bool hasCircle, std::function<void()> onFinish) {
  engine::Node* effect =
      layer && !effectTemplate.empty() ? engine::Templates::Instantiate(effectTemplate, layer) : nullptr;
  if (!effect) {
    if (onFinish) onFinish();
    return;
  }
  const engine::Vector2 start = layer->rect().InverseTransformPoint(from.xy());
  const engine::Vector2 end = layer->rect().InverseTransformPoint(to.xy());
  effect->rect().SetLocalPosition(start);
  for (engine::ParticleEmitter* particles : effect->GetComponentsInChildren<engine::ParticleEmitter>(true)) {
    particles->looping = true;
    particles->Stop(true);
    particles->Play();
  }

  engine::Ref<engine::Node> flying(effect);
  auto arrive = [flying, onFinish = std::move(onFinish)] {
    if (onFinish) onFinish();
    // The instance is looked up again after onFinish and after the wait, because it may have been
    // destroyed in between.
    if (engine::Node* n = flying.get()) engine::TimerExtensions::AttachTimer(*n, kLinger, [flying] {
      if (engine::Node* gone = flying.get()) engine::Node::Destroy(gone);
    });
  };
  auto sequence = engine::Tweens::Sequence(effect->Handle());
  if (hasCircle) sequence.Append(engine::DOLocalPath(effect, FlyCircle(start), moveTime).SetEase(engine::Ease::Linear));
  sequence.Append(engine::DOLocalMove(effect, end, moveTime).SetEase(engine::Ease::Linear));
  sequence.AppendCallback(std::move(arrive));
}

}  // namespace Games::Lumora
