#pragma once
// Inside the tween facility: the state of one tween, shared by its handles, its parent
// sequence and the tween pass. Not for use outside src/platform/tween.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Owner.h"
#include "platform/tween/Tween.h"

namespace engine::tweening {

class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
  enum class Kind { Tweener, Sequence };

  TweenCore(Kind k, OwnerHandle o)
      : kind(k), owner(std::move(o)), ease(k == Kind::Sequence ? Ease::Linear : Ease::OutQuad) {}

  const Kind kind;
  OwnerHandle owner;

  // Settings.
  Ease ease;
  float overshoot = kDefaultEaseOvershoot;
  float period = kDefaultEasePeriod;
  int loops = 1;  // -1: endless
  LoopType loopType = LoopType::Restart;
  double delay = 0;
  double timeScale = 1;
  bool independent = false;
  bool autoKill = true;
  bool relative = false;
  double duration = 0;  // one cycle
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Tweeners: reads the start value; applies the eased fraction.
  std::function<void()> startup;
  std::function<void(float)> apply;

  // Sequences: items by start time (a tween's start includes its delay), ties in the order
  // they were added.
  struct Item {
    double start = 0;
    double length = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double lastTweenInsertTime = 0;

  // Play state. `position` is the time in the current cycle; `fresh` says the cycle's start
  // point has not been passed yet (callbacks at 0 are still due).
  double elapsedDelay = 0;
  bool delayComplete = false;
  int completedLoops = 0;
  double position = 0;
  bool fresh = true;
  bool startupDone = false;
  bool playedOnce = false;
  bool playing = true;
  bool complete = false;
  bool killed = false;
  bool nested = false;
  std::weak_ptr<TweenCore> parent;
  // Changes whenever the tween jumps (restart, rewind, complete, kill), so a pass that a
  // callback cut short can tell.
  std::uint32_t generation = 0;

  int Cycles() const { return loops < 0 ? 1 : (loops < 1 ? 1 : loops); }
  double FullDuration() const { return loops < 0 ? std::numeric_limits<double>::infinity() : duration * Cycles(); }
  // The outermost sequence (or this tween).
  const TweenCore& Root() const;
  bool Active() const;
  // Drops every closure (what they captured goes with them).
  void Release();
};

// A new tweener of `duration` seconds bound to owner, queued for the tween pass.
std::shared_ptr<TweenCore> NewTweener(OwnerHandle owner, double duration);

struct Access {
  static Tween MakeTween(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }
  static TweenSequence MakeSequence(std::shared_ptr<TweenCore> core) { return TweenSequence(std::move(core)); }
  static const std::shared_ptr<TweenCore>& Core(const TweenBase& t) { return t.core_; }
};

// value * (1 - e) + end * e, exact at both ends.
inline float Lerp(float a, float b, float e) { return a * (1 - e) + b * e; }
inline Vector2 Lerp(Vector2 a, Vector2 b, float e) { return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e)}; }

}  // namespace engine::tweening
