/*
 * Runs the marker as one tween sequence, after stopping what an earlier call left running and
 * resetting position, rotation and alpha.
 */
#include "play/WrongTapMarker.h"

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/WidgetTweens.h"

namespace Games::Lumora {

namespace {

constexpr double kStep = 0.2;
constexpr float kTilt = 20;

}  // namespace

void ShowWrongTapMarker(engine::Node& marker, engine::CanvasGroup* group, engine::Vector2 position) {
  engine::Tweens::Kill(marker.Handle());
  marker.rect().SetPosition(position);
  marker.rect().SetLocalRotation(0);
  marker.SetActive(true);
  if (group) {
    engine::Tweens::Kill(group->Handle());
    group->SetAlpha(0);
  }
  // The callback keeps a Ref instead of a raw pointer, so the hide is skipped when the node is
  // gone.
  engine::Ref<engine::Node> shown(&marker);
  auto sequence = engine::Tweens::Sequence(marker.Handle());
  // With a group the five steps last 1.0 second; without one the three tilts last 0.6.
  if (group) sequence.Append(engine::DOFade(group, 1, kStep));
  sequence.Append(engine::DOLocalRotate(&marker, kTilt, kStep));
  sequence.Append(engine::DOLocalRotate(&marker, -kTilt, kStep));
  sequence.Append(engine::DOLocalRotate(&marker, 0, kStep));
  if (group) sequence.Append(engine::DOFade(group, 0, kStep));
  sequence.AppendCallback([shown] {
    if (engine::Node* n = shown.get()) n->SetActive(false);
  });
}

}  // namespace Games::Lumora
