#pragma once
// Tweens: values animated over frames, in the manner of DOTween. A tween is a tweener (one
// value from its start to an end value) or a sequence (tweens, intervals and callbacks laid
// on one timeline). Every tween is bound to the owner it animates (a node, a component, or
// AppOwner() for tweens of nothing in particular) and dies with it: once the owner is gone
// the tween is dropped without calling any of its callbacks.
//
//   engine::DOMove(node, {100, 200}, 0.5).SetEase(engine::Ease::OutBack).OnComplete([] { ... });
//   auto s = engine::Tweens::Sequence(node->Handle());
//   s.Append(engine::DOScale(node, 1.2f, 0.1)).AppendCallback([] { ... }).AppendInterval(0.3);
//
// Tweens advance once a frame in the tween phase of the frame loop, by scaled time (or real
// time with SetUpdate(true)); a tween made during the tween pass starts in the next frame.
// Start values are read when a tween starts (after its delay). Steps consume the remaining
// delta of the frame, so zero-length steps (callbacks, instant sets) all run within one
// frame, in order, each once. A callback that kills its own tween stops it at once (no later
// callback of it runs); one that restarts it makes it start over from the next frame. An
// endless tween of zero length runs one cycle a frame.
// Every callback runs guarded: an exception is logged and the tween goes on.
//
// Handles are cheap to copy and safe to keep: an empty handle or one whose tween is gone does
// nothing. The default ease is OutQuad for tweeners and Linear for sequences; tweens kill
// themselves on completion unless SetAutoKill(false), which lets Restart() replay them.
// Tweens placed in a sequence are driven by it: their timing is fixed when they are added and
// they cannot be played, paused or killed on their own.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Owner.h"
#include "platform/tween/Ease.h"

namespace engine {

class Node;

enum class LoopType {
  Restart,  // each cycle runs from the start again
  Yoyo,     // every other cycle runs backwards
};

enum class RotateMode {
  Fast,           // the shortest way to the end angle (at most 180 degrees)
  FastBeyond360,  // exactly from the start angle to the end angle, whole turns included
};

namespace tweening {
class TweenCore;
struct Access;
}  // namespace tweening

class TweenSequence;

// What every tween handle can do: controls and state.
class TweenBase {
public:
  TweenBase() = default;

  // The handle refers to a tween (which may have been killed since).
  explicit operator bool() const { return core_ != nullptr; }

  // Not killed and its owner still alive.
  bool IsActive() const;
  // Active, not paused, not complete.
  bool IsPlaying() const;
  bool IsComplete() const;

  void Play();
  void Pause();
  // Back to the start values and playing again; a finished tween can be restarted only when
  // auto-kill is off. With includeDelay the delay runs again as well.
  void Restart(bool includeDelay = true);
  // Back to the start values, paused.
  void Rewind(bool includeDelay = true);
  // Jumps to the end values and calls OnComplete (and then kills the tween when auto-kill is
  // on); callbacks placed on the timeline in between are not run. An endless tween ends at
  // the end of one forward cycle.
  void Complete();
  // With complete, Complete() runs first. OnKill is called; no callback of the tween runs
  // after this.
  void Kill(bool complete = false);

  // One cycle, or every cycle (an endless tween: -1), without the delay.
  double Duration(bool includeLoops = true) const;
  int CompletedLoops() const;
  double timeScale() const;
  OwnerHandle owner() const;

  friend bool operator==(const TweenBase& a, const TweenBase& b) { return a.core_ == b.core_; }

protected:
  friend class TweenSequence;
  friend struct tweening::Access;
  explicit TweenBase(std::shared_ptr<tweening::TweenCore> core) : core_(std::move(core)) {}
  static const std::shared_ptr<tweening::TweenCore>& CoreOf(const TweenBase& t) { return t.core_; }

  void DoSetEase(Ease ease, float overshootOrAmplitude, float period);
  void DoSetLoops(int loops, LoopType loopType);
  void DoSetDelay(double seconds);
  void DoSetAutoKill(bool autoKill);
  void DoSetUpdate(bool independentUpdate);
  void DoSetRelative(bool relative);
  void DoSetTimeScale(double scale);
  enum class Event { Start, Update, StepComplete, Complete, Kill };
  void DoSetCallback(Event event, std::function<void()> callback);

  std::shared_ptr<tweening::TweenCore> core_;
};

// The chainable settings, returning the handle's own type.
template <class Self>
class TweenChain : public TweenBase {
public:
  Self& SetEase(Ease ease) {
    DoSetEase(ease, kDefaultEaseOvershoot, kDefaultEasePeriod);
    return self();
  }
  // Back eases: the overshoot; Flash eases: the number of flashes.
  Self& SetEase(Ease ease, float overshootOrAmplitude) {
    DoSetEase(ease, overshootOrAmplitude, kDefaultEasePeriod);
    return self();
  }
  Self& SetEase(Ease ease, float overshootOrAmplitude, float period) {
    DoSetEase(ease, overshootOrAmplitude, period);
    return self();
  }
  // loops: cycles to play, -1 for endless. A yoyo of 2 ends where it began, one of 3 at its end.
  Self& SetLoops(int loops, LoopType loopType = LoopType::Restart) {
    DoSetLoops(loops, loopType);
    return self();
  }
  // Seconds before the first cycle starts (once, not before every loop).
  Self& SetDelay(double seconds) {
    DoSetDelay(seconds);
    return self();
  }
  Self& SetAutoKill(bool autoKillOnCompletion = true) {
    DoSetAutoKill(autoKillOnCompletion);
    return self();
  }
  // true: real time, independent of Time::timeScale.
  Self& SetUpdate(bool isIndependentUpdate) {
    DoSetUpdate(isIndependentUpdate);
    return self();
  }
  // The end value is taken as an offset from the start value.
  Self& SetRelative(bool isRelative = true) {
    DoSetRelative(isRelative);
    return self();
  }
  // The tween's own speed factor (1 = normal).
  Self& SetTimeScale(double scale) {
    DoSetTimeScale(scale);
    return self();
  }

  // Once, when the tween first starts playing (after its delay).
  Self& OnStart(std::function<void()> callback) {
    DoSetCallback(Event::Start, std::move(callback));
    return self();
  }
  // Every frame the tween advances.
  Self& OnUpdate(std::function<void()> callback) {
    DoSetCallback(Event::Update, std::move(callback));
    return self();
  }
  // At the end of each cycle.
  Self& OnStepComplete(std::function<void()> callback) {
    DoSetCallback(Event::StepComplete, std::move(callback));
    return self();
  }
  Self& OnComplete(std::function<void()> callback) {
    DoSetCallback(Event::Complete, std::move(callback));
    return self();
  }
  // When the tween is killed (by Kill, or by auto-kill after completion); not when it is
  // dropped because its owner is gone.
  Self& OnKill(std::function<void()> callback) {
    DoSetCallback(Event::Kill, std::move(callback));
    return self();
  }

protected:
  TweenChain() = default;
  using TweenBase::TweenBase;

private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A tweener, or any tween held without its kind (a sequence converts to it).
class Tween final : public TweenChain<Tween> {
public:
  Tween() = default;
  Tween(const TweenBase& other) : TweenChain(CoreOf(other)) {}

private:
  friend struct tweening::Access;
  explicit Tween(std::shared_ptr<tweening::TweenCore> core) : TweenChain(std::move(core)) {}
};

using Tweener = Tween;

// Tweens, intervals and callbacks on one timeline. Items may be added only before the
// sequence starts; a tween can be in one sequence only and must not have started.
class TweenSequence final : public TweenChain<TweenSequence> {
public:
  TweenSequence() = default;

  // At the end of the timeline.
  TweenSequence& Append(const TweenBase& tween);
  // At the same time as the last tween appended, inserted or joined.
  TweenSequence& Join(const TweenBase& tween);
  // At `atPosition` seconds; the timeline grows to hold it.
  TweenSequence& Insert(double atPosition, const TweenBase& tween);
  TweenSequence& AppendInterval(double seconds);
  TweenSequence& PrependInterval(double seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& PrependCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(double atPosition, std::function<void()> callback);

private:
  friend struct tweening::Access;
  explicit TweenSequence(std::shared_ptr<tweening::TweenCore> core) : TweenChain(std::move(core)) {}
};

namespace tweening {
// The typed tweener behind Tweens::To; defined for float, int, Vector2, Vector3 and Color.
template <class T>
Tween MakeValueTween(OwnerHandle owner, std::function<T()> getter, std::function<void(T)> setter, T endValue,
                     double duration);
}  // namespace tweening

class Tweens {
public:
  // A tweener from getter() (read when it starts) to endValue. T is what the getter returns:
  // float, int (rounded to the nearest), Vector2, Vector3 or Color.
  template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
  static Tween To(OwnerHandle owner, Getter getter, Setter setter, std::type_identity_t<T> endValue, double duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                      std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                  "Tweens::To animates float, int, Vector2, Vector3 or Color");
    return tweening::MakeValueTween<T>(std::move(owner), std::function<T()>(std::move(getter)),
                                       std::function<void(T)>(std::move(setter)), endValue, duration);
  }

  // An empty sequence bound to owner.
  static TweenSequence Sequence(OwnerHandle owner);

  // Kills every tween bound to owner (not those inside sequences); returns how many.
  static int Kill(const OwnerHandle& owner, bool complete = false);
  static int Complete(const OwnerHandle& owner);
  static int Pause(const OwnerHandle& owner);
  static int Play(const OwnerHandle& owner);
  // Some tween bound to owner is active (playing or paused).
  static bool IsTweening(const OwnerHandle& owner);
  // Active tweens (outside sequences), and those of them that are playing.
  static int TotalActiveTweens();
  static int TotalPlayingTweens();

  // Host side: the tween pass of the frame loop (hooked in when the first tween is made) and
  // the reset with the host.
  static void Update();
  static void Reset();
};

struct DOVirtual {
  // A value from `from` to `to`, passed to onVirtualUpdate every frame the tween advances.
  static Tween Float(OwnerHandle owner, float from, float to, double duration,
                     std::function<void(float)> onVirtualUpdate);
  static Tween Int(OwnerHandle owner, int from, int to, double duration, std::function<void(int)> onVirtualUpdate);
  // Calls callback after delay seconds (real time unless ignoreTimeScale is false).
  static TweenSequence DelayedCall(OwnerHandle owner, double delay, std::function<void()> callback,
                                   bool ignoreTimeScale = true);
};

// Shortcuts on a node's rect transform, bound to the node. A null node gives an empty handle.
Tween DOMove(Node* node, Vector2 endValue, double duration);  // world position of the pivot
Tween DOMoveX(Node* node, float endValue, double duration);
Tween DOMoveY(Node* node, float endValue, double duration);
Tween DOLocalMove(Node* node, Vector2 endValue, double duration);  // position in the parent
Tween DOAnchorPos(Node* node, Vector2 endValue, double duration);
Tween DOAnchorPosX(Node* node, float endValue, double duration);
Tween DOAnchorPosY(Node* node, float endValue, double duration);
Tween DOScale(Node* node, float endValue, double duration);  // local scale, both axes
Tween DOScale(Node* node, Vector2 endValue, double duration);
Tween DOScaleX(Node* node, float endValue, double duration);
Tween DOScaleY(Node* node, float endValue, double duration);
// Rotation in degrees about the screen normal: world, and in the parent.
Tween DORotate(Node* node, float endDegrees, double duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Node* node, float endDegrees, double duration, RotateMode mode = RotateMode::Fast);
Tween DOSizeDelta(Node* node, Vector2 endValue, double duration);
// From the current position through each point in turn along straight lines, at an even
// speed over the whole path; world and parent-local positions.
Tween DOPath(Node* node, std::vector<Vector2> path, double duration);
Tween DOLocalPath(Node* node, std::vector<Vector2> path, double duration);
// World position to endValue in numJumps hops of jumpPower height (OutQuad over the whole).
TweenSequence DOJump(Node* node, Vector2 endValue, float jumpPower, int numJumps, double duration);

}  // namespace engine
