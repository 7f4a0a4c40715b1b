#pragma once
// GuideHand: a pointing finger that shows the player a gesture — a tap at a point, a
// press-drag-release along a path, or a plain move along a path. Each demonstration is one
// tween sequence (kept after it ends, so it can play again) that hides the hand when it is
// done and starts over one second later, until StopGuideAnim.
//
//   hand->StartTapAnim(spot, 0.9f);            // pressed at 0.3 s, released at 0.6 s
//   hand->StartMoveAnimCoroutine(path, 1.5f, 0.5f);
//   hand->StopGuideAnim();                     // hidden, nothing pending
//
// The component sits on a node with an Image; "fingerNormal" and "fingerClick" (template
// sprites) are the finger up and pressed. Positions are world positions. A caller starting
// another demonstration stops the running one first.

#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Math.h"
#include "platform/core/Sequence.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

namespace engine {
class Image;
class TemplateReader;
}  // namespace engine

class GuideHand : public engine::Component {
public:
  static constexpr float kRepeatDelay = 1.0f;  // hidden between two plays
  static constexpr float kMoveGap = 0.5f;      // the pauses around a drag or move

  std::shared_ptr<engine::Sprite> fingerNormal;
  std::shared_ptr<engine::Sprite> fingerClick;
  engine::TweenSequence currentSequence;
  engine::SequenceHandle currentCoroutine;
  std::int32_t loopCount = 99;

  void ShowNormal();
  void ShowClick();
  // White (visible) or fully transparent (hidden); the node stays active.
  void ShowHand();
  void HideHand();
  // A tween that changes nothing: a timed gap in a sequence.
  engine::Tween EmptyTweenAnim(float duration);

  // Shown at `position` with the finger up; pressed after a third of `duration`, up again
  // after two thirds; hidden at the end.
  engine::TweenSequence StartTapAnim(engine::Vector3 position, float duration);
  // Shown at path[0]; pressed after 0.5 s; after another 0.5 s along the path (straight
  // segments, even speed) in moveDuration; up 0.5 s later; hidden 0.5 s after that.
  engine::TweenSequence StartMoveAnim(const std::vector<engine::Vector3>& path, float moveDuration);
  // The same without pressing: 0.5 s, the move, 0.5 s.
  engine::TweenSequence StartOnlyMoveAnim(const std::vector<engine::Vector3>& path, float moveDuration);

  // The same after `delay` seconds (the drag also lowers loopCount by one at once).
  void StartTapAnimCoroutine(engine::Vector3 position, float duration, float delay);
  void StartMoveAnimCoroutine(const std::vector<engine::Vector3>& path, float moveDuration, float delay);
  void StartMoveOnlyAnimCoroutine(const std::vector<engine::Vector3>& path, float moveDuration, float delay);
  // While loopCount > 0: after 1 s, shows the hand and plays currentSequence from its start.
  void StartLoopCoroutine();
  // Ends the demonstration: the sequence killed, the hand hidden, nothing pending.
  void StopGuideAnim();
  // A demonstration is playing (false while hidden between two plays).
  bool IsAnimRunning() const;

  std::string TypeName() const override { return "GuideHand"; }

protected:
  void Awake() override;
  void OnDestroy() override;
  // Puts the hand where a demonstration starts (world position).
  virtual void PlaceAt(engine::Vector3 position);

private:
  engine::Image* image() const;
  void SetPicture(const std::shared_ptr<engine::Sprite>& sprite);
  // Keeps the sequence (auto-kill off) as the current one.
  engine::TweenSequence Keep(engine::TweenSequence sequence);
  engine::TweenSequence MoveAnim(const std::vector<engine::Vector3>& path, float moveDuration, bool press);
  void StartDelayed(float delay, std::function<void()> start);
};

// Registers "GuideHand" for templates ("fingerNormal", "fingerClick": sprites; "loopCount").
void RegisterGuideHand();
// Those settings, for types built on GuideHand.
void ApplyGuideHandSettings(const char* typeName, GuideHand& hand, const nlohmann::json& settings,
                            const engine::TemplateReader& reader);
