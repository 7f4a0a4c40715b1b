/*
 * Plays a finger demonstration as a tween sequence whose last step hides the hand and schedules
 * the replay. Two members carry the state: currentSequence is the kept sequence that a replay
 * restarts, and currentCoroutine is the pending wait, be it a delayed start or the gap before a
 * replay. Starting something new assigns over them, which is why a running demonstration is ended
 * with StopGuideAnim first.
 */
#include "menus/widgets/GuideHand.h"

#include <functional>
#include <utility>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/WidgetSettings.h"

namespace {

// The callback is taken by value so that it lives in the coroutine across the wait; a reference
// could dangle by the time it runs.
engine::Sequence Delayed(double seconds, std::function<void()> then) {
  co_await engine::WaitSeconds(seconds);
  then();
}

}  // namespace

void GuideHand::Awake() {
  // A sprite from the template wins; otherwise the picture the Image starts with is remembered,
  // before ShowClick can replace it.
  if (!fingerNormal)
    if (engine::Image* picture = image()) fingerNormal = picture->sprite();
}

void GuideHand::OnDestroy() {
  // The steps of the sequence and the pending wait capture a bare `this`, so both must end with
  // the component.
  currentSequence.Kill();
  currentCoroutine.Stop();
}

engine::Image* GuideHand::image() const { return GetComponent<engine::Image>(); }

void GuideHand::SetPicture(const std::shared_ptr<engine::Sprite>& sprite) {
  if (engine::Image* picture = image()) picture->SetSprite(sprite);
}

void GuideHand::ShowNormal() { SetPicture(fingerNormal); }
// Without a pressed picture the finger stays as it is drawn up.
void GuideHand::ShowClick() { SetPicture(fingerClick ? fingerClick : fingerNormal); }

void GuideHand::ShowHand() {
  if (engine::Image* picture = image()) picture->SetColor(engine::Color::White());
}

void GuideHand::HideHand() {
  if (engine::Image* picture = image()) picture->SetColor({1, 1, 1, 0});
}

void GuideHand::PlaceAt(engine::Vector3 position) { node()->rect().SetPosition(position.xy()); }

engine::Tween GuideHand::EmptyTweenAnim(float duration) {
  return engine::DOVirtual::Float(Handle(), 0, 1, duration, [](float) {});
}

engine::TweenSequence GuideHand::Keep(engine::TweenSequence sequence) {
  // A sequence that killed itself on completion would leave StartLoopCoroutine nothing to restart.
  sequence.SetAutoKill(false);
  currentSequence = sequence;
  return sequence;
}

engine::TweenSequence GuideHand::StartTapAnim(engine::Vector3 position, float duration) {
  auto s = engine::Tweens::Sequence(Handle());
  const float third = duration / 3;
  // Placing and showing the hand are steps of the sequence, not done up front, so each replay also
  // begins at `position` with the finger up.
  s.AppendCallback([this, position] {
     PlaceAt(position);
     ShowNormal();
     ShowHand();
   })
      .Append(EmptyTweenAnim(third))
      .AppendCallback([this] { ShowClick(); })
      .Append(EmptyTweenAnim(third))
      .AppendCallback([this] { ShowNormal(); })
      .Append(EmptyTweenAnim(third))
      .AppendCallback([this] {
        HideHand();
        StartLoopCoroutine();
      });
  return Keep(s);
}

engine::TweenSequence GuideHand::MoveAnim(const std::vector<engine::Vector3>& path, float moveDuration, bool press) {
  auto s = engine::Tweens::Sequence(Handle());
  // An empty path yields a sequence without steps: the hand is not shown and no replay is
  // scheduled.
  if (path.empty()) return Keep(s);
  const engine::Vector3 first = path.front();
  // The hand stands on the first point when the move starts; it goes on through the others.
  std::vector<engine::Vector2> rest;
  // The first point is left out because the hand is placed there by the opening step; three points
  // give a path of two.
  for (std::size_t i = 1; i < path.size(); ++i) rest.push_back(path[i].xy());
  s.AppendCallback([this, first] {
     PlaceAt(first);
     ShowNormal();
     ShowHand();
   })
      .Append(EmptyTweenAnim(kMoveGap))
      .AppendCallback([this, press] {
        if (press) ShowClick();
        else ShowNormal();
      });
  // With a moveDuration of 1.5 s, a drag presses at 0.5 s, moves from 1.0 to 2.5, lifts at 3.0 and
  // hides at 3.5. A plain move skips both extra gaps: it moves from 0.5 to 2.0 and hides at 2.5.
  if (press) s.Append(EmptyTweenAnim(kMoveGap));
  // A path of one point has nowhere to go, so an empty gap of the same length keeps the timing.
  if (!rest.empty()) s.Append(engine::DOPath(node(), rest, moveDuration).SetEase(engine::Ease::Linear));
  else s.Append(EmptyTweenAnim(moveDuration));
  s.Append(EmptyTweenAnim(kMoveGap)).AppendCallback([this] { ShowNormal(); });
  if (press) s.Append(EmptyTweenAnim(kMoveGap));
  s.AppendCallback([this] {
    HideHand();
    StartLoopCoroutine();
  });
  return Keep(s);
}

engine::TweenSequence GuideHand::StartMoveAnim(const std::vector<engine::Vector3>& path, float moveDuration) {
  return MoveAnim(path, moveDuration, true);
}

engine::TweenSequence GuideHand::StartOnlyMoveAnim(const std::vector<engine::Vector3>& path, float moveDuration) {
  return MoveAnim(path, moveDuration, false);
}

void GuideHand::StartDelayed(float delay, std::function<void()> start) {
  currentCoroutine = engine::Sequences::Start(Handle(), Delayed(delay, std::move(start)));
}

void GuideHand::StartTapAnimCoroutine(engine::Vector3 position, float duration, float delay) {
  StartDelayed(delay, [this, position, duration] { StartTapAnim(position, duration); });
}

void GuideHand::StartMoveAnimCoroutine(const std::vector<engine::Vector3>& path, float moveDuration, float delay) {
  // Lowered at the call, not when the drag starts. From 1 it drops to 0, so the drag plays once
  // and StartLoopCoroutine schedules no replay.
  --loopCount;
  // The path is copied into the callback, since the caller's vector may be gone when the delay
  // ends.
  StartDelayed(delay, [this, path, moveDuration] { StartMoveAnim(path, moveDuration); });
}

void GuideHand::StartMoveOnlyAnimCoroutine(const std::vector<engine::Vector3>& path, float moveDuration,
                                           float delay) {
  StartDelayed(delay, [this, path, moveDuration] { StartOnlyMoveAnim(path, moveDuration); });
}

void GuideHand::StartLoopCoroutine() {
  // At zero or below the hand simply stays hidden after the play, with nothing pending.
  if (loopCount <= 0) return;
  // This wait is stored in currentCoroutine as well, so StopGuideAnim also cancels a replay during
  // the hidden second.
  StartDelayed(kRepeatDelay, [this] {
    ShowHand();
    currentSequence.Restart();
  });
}

void GuideHand::StopGuideAnim() {
  // Both have to go: a sequence left alive would schedule another replay at its end, and a wait
  // left alive would start or restart a play.
  currentSequence.Kill();
  HideHand();
  currentCoroutine.Stop();
  currentCoroutine = {};
}

bool GuideHand::IsAnimRunning() const { return currentSequence && currentSequence.IsPlaying(); }

void ApplyGuideHandSettings(const char* typeName, GuideHand& hand, const nlohmann::json& settings,
                            const engine::TemplateReader& reader) {
  engine::SettingsReader read(typeName, settings, reader);
  // An absent key leaves its member untouched, so loopCount stays at 99 unless the template sets
  // it.
  if (read.Has("fingerNormal")) hand.fingerNormal = read.SpriteValue("fingerNormal");
  if (read.Has("fingerClick")) hand.fingerClick = read.SpriteValue("fingerClick");
  if (auto loops = read.Int("loopCount")) hand.loopCount = *loops;
  read.Finish();
}

void RegisterGuideHand() {
  engine::ComponentRegistry::Register<GuideHand>(
      "GuideHand", [](GuideHand& hand, const nlohmann::json& settings, const engine::TemplateReader& reader) {
        ApplyGuideHandSettings("GuideHand", hand, settings, reader);
      });
}
