/*
 * Drives the visuals and the click of one tappable difference. Init binds it, a click is handed to
 * the play controller, and the show, stop and dispose methods move the rings, hand and animation
 * between states. The guide and click rings are animated by tweens, so a method that changes one
 * first kills its running tween, which would otherwise work against the new state. Update counts
 * down a guide's time and asks the controller to close it.
 */
#include "play/BtnItme.h"

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/ParticleEmitter.h"
#include "platform/widgets/WidgetTweens.h"
#include "play/GameItem.h"
#include "play/LumoraGameController.h"

namespace Games::Lumora {

namespace {

constexpr double kRingFillTime = 0.5;
constexpr const char* kMissedRingTemplate = "Play/MissedRing.prefab";
constexpr const char* kMissedRingName = "Missed";
constexpr double kMissedPulseTime = 0.3;

void ShowNode(engine::Node* node, bool value) {
  if (node) node->SetActive(value);
}

void KillTweens(const engine::Component* component) {
  if (component) engine::Tweens::Kill(component->Handle());
}

}  // namespace

void BtnItme::Awake() {
  if (!btn) btn = GetComponent<engine::Button>();
}

// Resets at once, without the emptying animation of StopGuide. The tweens go first, as a running
// fill would overwrite the zero amount.
void BtnItme::HideVisuals() {
  KillTweens(guide.get());
  KillTweens(click.get());
  if (engine::Image* ring = guide.get()) {
    ring->SetFillAmount(0);
    ShowNode(ring->node(), false);
  }
  if (engine::Image* ring = click.get()) {
    ring->SetFillAmount(0);
    ring->node()->rect().SetLocalScale({1, 1});
    ShowNode(ring->node(), false);
  }
  ShowNode(hand.get(), false);
  if (engine::Animator* a = anim.get()) a->SetEnabled(false);
  isCheckCloseGuide = false;
  guideDuration = 0;
  HideMissed();
}

void BtnItme::ShowMissed() {
  engine::Node* ring = node()->Find(kMissedRingName);
  // The ring is created under the name Find looks for, so later calls reuse it.
  if (!ring) ring = engine::Templates::Instantiate(kMissedRingTemplate, node(), kMissedRingName);
  if (!ring) return;
  ring->SetActive(true);
  engine::Tweens::Kill(ring->Handle());
  ring->rect().SetLocalScale({0.7f, 0.7f});
  auto pulse = engine::Tweens::Sequence(ring->Handle());
  // Scale goes from 0.7 to 1.2 to 1.0 at 0.3 s a step, 0.6 s in all.
  pulse.Append(engine::DOScale(ring, 1.2f, kMissedPulseTime)).Append(engine::DOScale(ring, 1.0f, kMissedPulseTime));
}

void BtnItme::HideMissed() {
  if (engine::Node* ring = node()->Find(kMissedRingName)) {
    engine::Tweens::Kill(ring->Handle());
    ring->SetActive(false);
  }
}

void BtnItme::Init(std::int32_t index_, GameItem* item_) {
  index = index_;
  item = engine::Ref<GameItem>(item_);
  HideVisuals();
  if (!btn) btn = GetComponent<engine::Button>();
  if (engine::Button* b = btn.get()) {
    const engine::Delegate<void()> onClick(this, &BtnItme::OnBtnClick);
    // Removing first keeps a single listener when Init runs again, so one tap gives one OnClick.
    b->onClick.Remove(onClick);
    b->onClick.Add(onClick);
    b->SetInteractable(true);
  }
  node()->SetActive(true);
}

void BtnItme::OnBtnClick() {
  isCheckCloseGuide = false;
  if (LumoraGameController::HasInstance()) LumoraGameController::Instance().OnClick(index, this);
}

void BtnItme::ShowClickEffect(bool isFlyEff, engine::Vector2 pos) {
  // A guide fill left running would end in afterFill, which shows the hand and restarts the
  // animation.
  KillTweens(guide.get());
  if (engine::Image* ring = guide.get()) ShowNode(ring->node(), false);
  ShowNode(hand.get(), false);
  isCheckCloseGuide = false;
  if (engine::Image* ring = click.get()) {
    KillTweens(ring);
    ShowNode(ring->node(), true);
    ring->SetFillAmount(0);
    engine::DOFillAmount(ring, 1, kRingFillTime).SetEase(engine::Ease::Linear);
  }
  if (engine::Button* b = btn.get()) b->SetInteractable(false);
  if (engine::Animator* a = anim.get()) a->SetEnabled(false);
  if (isFlyEff) {
    if (engine::ParticleEmitter* burst = particle.get()) {
      burst->node()->rect().SetPosition(pos);
      burst->Stop(true);
      burst->Play();
    }
  }
}

void BtnItme::ShowGuide(bool isHand, float duration) {
  engine::Image* ring = guide.get();
  isCheckCloseGuide = false;
  // Runs when the ring is full, so the countdown excludes the fill: with duration 3 the time is up
  // about 3.5 s after the call, or after 3 s when there is no ring.
  auto afterFill = [this, isHand, duration] {
    ShowNode(hand.get(), isHand);
    if (engine::Animator* a = anim.get()) {
      a->SetEnabled(true);
      a->Play("guide");
    }
    if (duration > 0) {
      guideDuration = duration;
      isCheckCloseGuide = true;
    }
  };
  if (!ring) {
    afterFill();
    return;
  }
  KillTweens(ring);
  ShowNode(ring->node(), true);
  ring->SetFillAmount(0);
  engine::DOFillAmount(ring, 1, kRingFillTime).SetEase(engine::Ease::Linear).OnComplete(afterFill);
}

void BtnItme::StopGuide() {
  isCheckCloseGuide = false;
  auto hide = [this] {
    if (engine::Image* ring = guide.get()) ShowNode(ring->node(), false);
    ShowNode(hand.get(), false);
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
  };
  engine::Image* ring = guide.get();
  if (!ring) {
    hide();
    return;
  }
  // Stops an unfinished fill, whose afterFill would bring the hand back. The ring then empties
  // from its current amount, still over 0.5 s.
  KillTweens(ring);
  engine::DOFillAmount(ring, 0, kRingFillTime).SetEase(engine::Ease::Linear).OnComplete(hide);
}

// Init must run again before reuse: it restores the index, the listener and the active node.
void BtnItme::Dispose() {
  index = -1;
  HideVisuals();
  if (engine::Button* b = btn.get()) b->onClick.Clear();
  node()->SetActive(false);
}

void BtnItme::Update() {
  if (!isCheckCloseGuide) return;
  guideDuration -= static_cast<float>(engine::Time::deltaTime());
  if (guideDuration > 0) return;
  // Cleared before the controller is called, so a time-out fires once. With 1.0 s left and frames
  // of 0.4 s the rest goes 0.6, 0.2, -0.2, and the third frame gets here.
  isCheckCloseGuide = false;
  if (!LumoraGameController::HasInstance()) return;
  LumoraGameController& controller = LumoraGameController::Instance();
  controller.StopGuide(index);
  controller.SetHint(true);
}

}  // namespace Games::Lumora
