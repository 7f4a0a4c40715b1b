#pragma once
// One difference on one picture: a hidden button over the difference's rectangle, with its
// guide ring, pointing hand, found ring, guide animation and the burst shown when it is found.
// The button's click goes to the play controller.

#include <cstdint>
#include <string>

#include "platform/core/Math.h"

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Animator;
class Button;
class Image;
class Node;
class ParticleEmitter;
}  // namespace engine

namespace Games::Lumora {

class GameItem;

class BtnItme : public engine::Component {
public:
  std::string TypeName() const override { return "BtnItme"; }

  // Binds to a difference index and a picture, resets the visuals and makes it interactive.
  void Init(std::int32_t index, GameItem* item);
  // The found visuals: guide ring and hand hidden, found ring filled in 0.5 s, no longer
  // interactive, animation stopped; the burst plays when this is the tapped side.
  void ShowClickEffect(bool isFlyEff, engine::Vector2 pos);
  // Fills the guide ring in 0.5 s, then shows the hand (isHand), plays "guide" and, with a
  // duration above 0, starts the auto-close countdown.
  void ShowGuide(bool isHand, float duration);
  // Empties the guide ring in 0.5 s, then hides ring and hand and stops the animation.
  void StopGuide();
  // The answer after a time-out: a ring of its own colour over the difference, pulsing once.
  void ShowMissed();
  void HideMissed();
  // Released: index -1, hidden, animation stopped, click listeners removed.
  void Dispose();

  std::int32_t index = -1;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> guide;
  engine::Ref<engine::Node> hand;
  engine::Ref<engine::Image> click;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::ParticleEmitter> particle;
  bool isCheckCloseGuide = false;
  float guideDuration = 0;
  engine::Ref<GameItem> item;

protected:
  void Awake() override;
  void Update() override;

private:
  void HideVisuals();
  void OnBtnClick();
};

}  // namespace Games::Lumora
