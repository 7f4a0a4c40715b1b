/*
 * Plays tweens frame by frame: Tweens::Update hands the live top-level tweens to Advance, which
 * uses up the delay and then plays cycle after cycle until the frame's time is spent. A cycle sets
 * an eased value or, in a sequence, moves the children through MoveTimeline, which can recurse.
 * Jumps such as rewind share this evaluation with the callbacks inside it switched off. A user
 * callback may change the very tween being played, so a pass remembers the root's generation, and
 * false travels up the calls once it no longer matches.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/FrameLoop.h"
#include "platform/core/Guard.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenCore.h"

namespace engine {

using tweening::TweenCore;
using Kind = TweenCore::Kind;

namespace {

// Sums of frame deltas (1/60 sixty times) land a hair short of a whole second; a cycle or a
// delay that is this close to its end is taken as ended.
constexpr double kTimeEpsilon = 1e-9;

enum class Mode {
  Update,  // playing: callbacks run
  Goto,    // a jump (restart, rewind, complete): values only
};

// The top-level tween of a pass and its generation when the pass began. A callback that
// kills, restarts, rewinds or completes it, or that ends its owner, cuts the pass short.
struct Pass {
  TweenCore* root;
  // CompleteCore, RewindCore and KillCore raise the root's number; a mismatch tells the loops
  // further up that the positions they hold are stale.
  std::uint32_t generation;
  bool Cut() const { return root->killed || root->generation != generation || !root->owner.IsAlive(); }
};

// Runs a callback of `owner` guarded; false when the pass must stop.
bool Fire(const std::function<void()>& callback, const OwnerHandle& owner, const Pass& pass, const char* what) {
  // An empty callback or a dead owner runs nothing, yet the pass is still checked. The end of a
  // child's owner does not cut the pass, as Cut looks at the root's owner.
  if (callback && owner.IsAlive()) {
    auto call = callback;  // the callback may replace itself
    Guarded(what, call);
  }
  return !pass.Cut();
}

// The flag is set before the getter runs, so re-entry can't read the value twice. Rewinding does
// not clear it, so later runs reuse the start value first read.
void Startup(TweenCore& t) {
  if (t.startupDone) return;
  t.startupDone = true;
  if (t.startup) Guarded("tween start value", t.startup);
}

void Apply(TweenCore& t, float eased) {
  if (t.apply) Guarded("tween value", [&] { t.apply(eased); });
}

// Cycles count from 0, so a yoyo plays cycles 1, 3 and 5 backwards.
bool Mirrored(const TweenCore& t, int cycle) { return t.loopType == LoopType::Yoyo && cycle % 2 == 1; }

// Such a sequence has to jump its children back between cycles. A yoyo runs back over them, and a
// tweener computes its value from the time alone.
bool RestartSequence(const TweenCore& t) { return t.kind == Kind::Sequence && t.loopType == LoopType::Restart; }

bool MoveTimeline(TweenCore& t, double from, double to, bool include, bool forward, Mode mode, const Pass& pass);

// One cycle of t from `from` to `to` (cycle-local seconds, either way). `include` says the
// point `from` itself has not been passed yet.
bool EvaluateCycle(TweenCore& t, double from, double to, bool include, bool forward, Mode mode, const Pass& pass) {
  const double d = t.duration;
  // A tweener's value depends on `to` and not on the way there. With no duration the direction
  // decides: forward gives the end value, backward the start value.
  if (t.kind == Kind::Tweener) {
    float eased = d > 0 ? EvaluateEase(t.ease, static_cast<float>(to), static_cast<float>(d), t.overshoot, t.period)
                        : (forward ? 1.0f : 0.0f);
    Apply(t, eased);
    return !pass.Cut();
  }
  double a = from, b = to;
  // A sequence's own ease bends the time its children see: with duration 2 and InQuad, time 1
  // becomes 0.25 * 2 = 0.5. The clamp is needed because a Back ease leaves the range of the cycle.
  if (t.ease != Ease::Linear && d > 0) {
    auto map = [&](double x) {
      double e = EvaluateEase(t.ease, static_cast<float>(x), static_cast<float>(d), t.overshoot, t.period);
      return std::clamp(e * d, 0.0, d);
    };
    a = map(a);
    b = map(b);
  }
  // Eased time can run against the clock, as where a Back ease dips, so the mapped points set the
  // direction. Equal points keep the caller's.
  if (a != b) forward = a < b;
  const bool callbacks = mode == Mode::Update;
  if (forward) {
    for (auto& item : t.items) {
      // Items are sorted by start, so nothing further on has been reached either.
      if (item.start > b) break;
      if (!item.tween) {
        double c = item.start;
        // Fires for points after a, up to and including b: a callback at 1.0 runs in the move from
        // 0.9 to 1.0 and not again from 1.0 to 1.1. `include` adds a itself, so that one at 0 is
        // not lost.
        if (callbacks && (c > a || (include && c == a)) && !Fire(item.callback, t.owner, pass, "tween callback"))
          return false;
        continue;
      }
      TweenCore& child = *item.tween;
      double s = item.start, e = item.start + item.length;
      // Skips children that ended at or before a. The case a == e lets a child of zero length run
      // when its only point is still to be passed.
      if (!(a < e || (include && a == e)) || !child.owner.IsAlive()) continue;
      bool childInclude = a < s || (include && a == s);
      // Clamping turns sequence time into child time: for a child at 1 with length 2, a move from
      // 0.5 to 1.5 becomes 0 to 0.5.
      if (!MoveTimeline(child, std::clamp(a - s, 0.0, item.length), std::clamp(b - s, 0.0, item.length), childInclude,
                        true, mode, pass))
        return false;
    }
  } else {
    // Children are undone in reverse order, so where two of them drive the same value, the earlier
    // one sets it last.
    for (auto it = t.items.rbegin(); it != t.items.rend(); ++it) {
      auto& item = *it;
      // Not a break as in the forward loop: starts fall from here on, so the items that follow may
      // lie within reach.
      if (item.start > a) continue;
      if (!item.tween) {
        double c = item.start;
        if (callbacks && (c < a || (include && c == a)) && c >= b &&
            !Fire(item.callback, t.owner, pass, "tween callback"))
          return false;
        continue;
      }
      TweenCore& child = *item.tween;
      double s = item.start, e = item.start + item.length;
      // Passes over a child already back at its start, and one whose end lies below b and so has
      // not been reached yet.
      if (!(a > s || (include && a == s)) || b > e) continue;
      // A child that never started has never touched its target: nothing to undo.
      if (!child.startupDone || !child.owner.IsAlive()) continue;
      bool childInclude = a > e || (include && a == e);
      if (!MoveTimeline(child, std::clamp(a - s, 0.0, item.length), std::clamp(b - s, 0.0, item.length), childInclude,
                        false, mode, pass))
        return false;
    }
  }
  return true;
}

// Brings a restart-looped sequence to the start (or the end) of a cycle it is entering.
bool PrepareCycle(TweenCore& t, bool atStart, const Pass& pass) {
  // Plays one whole cycle in Goto mode, backwards to undo the children or forwards to place them
  // at their ends, before the real cycle is played over it.
  return atStart ? EvaluateCycle(t, t.duration, 0, true, false, Mode::Goto, pass)
                 : EvaluateCycle(t, 0, t.duration, true, true, Mode::Goto, pass);
}

// A tween inside a sequence: from `from` to `to` on its whole timeline (every cycle).
bool MoveTimeline(TweenCore& t, double from, double to, bool include, bool forward, Mode mode, const Pass& pass) {
  // Happens when the parent first reaches this tween, so the start value includes what earlier
  // tweens of the sequence have done to the target.
  Startup(t);
  const bool update = mode == Mode::Update;
  // A jump neither fires onStart nor sets the flag, so the event can still come when the tween is
  // really played.
  if (update && !t.playedOnce) {
    t.playedOnce = true;
    if (!Fire(t.onStart, t.owner, pass, "tween start")) return false;
  }
  const double d = t.duration;
  const int cycles = t.Cycles();
  const double full = d * cycles;
  if (from != to) forward = from < to;

  if (d <= 0) {
    // Without length there is a single point: all cycles run when it is passed, and none
    // otherwise.
    if (!include) return true;
    for (int i = 0; i < cycles; ++i) {
      int k = forward ? i : cycles - 1 - i;
      // A forward move through a yoyo's odd cycle plays it backwards, and a backward move plays it
      // forwards.
      bool way = forward != Mirrored(t, k);
      if (!EvaluateCycle(t, 0, 0, true, way, mode, pass)) return false;
    }
  } else if (forward) {
    int first;
    double firstFrom;
    bool firstInclude;
    if (from <= 0) {
      first = 0, firstFrom = 0, firstInclude = include;
    } else {
      // With d = 1, a move from 2.5 begins in cycle 2 at 0.5.
      first = static_cast<int>(std::floor(from / d));
      firstFrom = from - first * d;
      firstInclude = firstFrom == 0;  // at a cycle boundary: the next cycle has not begun
    }
    // An end on a boundary belongs to the cycle it closes: with d = 1, to = 2 gives cycle 1,
    // played in full, and cycle 2 is not begun.
    int last = to <= 0 ? 0 : static_cast<int>(std::ceil(to / d)) - 1;
    last = std::clamp(last, 0, cycles - 1);
    for (int k = first; k <= last; ++k) {
      double lf = k == first ? firstFrom : 0;
      bool inc = k == first ? firstInclude : true;
      double lt = k == last ? std::clamp(to - k * d, lf, d) : d;
      // The first cycle needs no reset; before a later one the children still stand at the end of
      // the previous cycle.
      if (inc && lf == 0 && k > 0 && RestartSequence(t) && !PrepareCycle(t, true, pass)) return false;
      // A mirrored cycle measures from its far end: with d = 1, the stretch from 0.2 to 0.5 is
      // played as 0.8 down to 0.5.
      bool ok = Mirrored(t, k) ? EvaluateCycle(t, d - lf, d - lt, inc, false, mode, pass)
                               : EvaluateCycle(t, lf, lt, inc, true, mode, pass);
      if (!ok) return false;
    }
  } else {
    int high;
    double highFrom;
    bool highInclude;
    if (from >= full) {
      high = cycles - 1, highFrom = d, highInclude = include;
    } else {
      high = static_cast<int>(std::floor(from / d));
      highFrom = from - high * d;
      highInclude = false;
      // On a boundary the cycle above is already undone, so the one below is entered from its end.
      // At 0 nothing is left to go back over, and onUpdate is not raised.
      if (highFrom == 0) {
        if (high == 0) return true;
        --high, highFrom = d, highInclude = true;
      }
    }
    int low = to <= 0 ? 0 : static_cast<int>(std::floor(to / d));
    low = std::clamp(low, 0, cycles - 1);
    for (int k = high; k >= low; --k) {
      double lf = k == high ? highFrom : d;
      bool inc = k == high ? highInclude : true;
      double lt = k == low ? std::clamp(to - k * d, 0.0, lf) : 0;
      // Children stand at their starts once the cycle above is undone, so they are placed at their
      // ends before this one runs back.
      if (inc && lf == d && k < cycles - 1 && RestartSequence(t) && !PrepareCycle(t, false, pass)) return false;
      bool ok = Mirrored(t, k) ? EvaluateCycle(t, d - lf, d - lt, inc, true, mode, pass)
                               : EvaluateCycle(t, lf, lt, inc, false, mode, pass);
      if (!ok) return false;
    }
  }
  if (!update) return true;
  // Raised once per move, however many cycles it covered. A nested tween gets no onStepComplete
  // from here.
  if (!Fire(t.onUpdate, t.owner, pass, "tween update")) return false;
  // Belongs to the move that arrives at the end, not to one that begins there. `include` covers a
  // tween of zero length, where from < full can't hold.
  if (forward && to >= full && (from < full || include)) return Fire(t.onComplete, t.owner, pass, "tween complete");
  return true;
}

// The values at the end of the last cycle, without callbacks.
void GotoEnd(TweenCore& t, const Pass& pass) {
  const double d = t.duration;
  // A yoyo with an even number of cycles ends where it began: of 2 cycles the last is cycle 1,
  // which is mirrored.
  bool mirrored = Mirrored(t, t.Cycles() - 1);
  if (t.kind == Kind::Tweener) {
    Apply(t, d > 0 ? EvaluateEase(t.ease, mirrored ? 0.0f : static_cast<float>(d), static_cast<float>(d), t.overshoot,
                                  t.period)
                   : (mirrored ? 0.0f : 1.0f));
    return;
  }
  // The forward run has to come first even for a mirrored end: it starts the children, and the
  // backward run skips those that never started.
  if (!EvaluateCycle(t, 0, d, true, true, Mode::Goto, pass)) return;
  if (mirrored) EvaluateCycle(t, d, 0, true, false, Mode::Goto, pass);
}

// The start values, without callbacks.
void GotoStart(TweenCore& t, const Pass& pass) {
  // Before startup no start value has been read, so there is none to put back.
  if (!t.startupDone) return;
  if (t.kind == Kind::Tweener) {
    Apply(t, 0.0f);
    return;
  }
  EvaluateCycle(t, t.duration, 0, true, false, Mode::Goto, pass);
}

// CompleteCore and KillCore call each other; both pass false, which keeps the calls from going
// round in circles.
void KillCore(TweenCore& t, bool complete);

void CompleteCore(TweenCore& t, bool allowAutoKill) {
  if (t.killed || t.complete || t.nested || !t.owner.IsAlive()) return;
  // Raising the number stops a pass already under way on this tween, as when one of its own
  // callbacks completes it. The new pass carries the raised number.
  Pass pass{&t, ++t.generation};
  t.delayComplete = true;
  t.elapsedDelay = t.delay;
  Startup(t);
  GotoEnd(t, pass);
  if (pass.Cut()) return;
  t.completedLoops = t.Cycles();
  t.position = t.duration;
  t.fresh = false;
  // State is settled before the callbacks run, so one of them may restart the tween. Fire then
  // returns false and the auto-kill below is skipped.
  t.complete = true;
  t.playing = false;
  // Unlike Finish, this path does not raise onStepComplete.
  if (!Fire(t.onUpdate, t.owner, pass, "tween update")) return;
  if (!Fire(t.onComplete, t.owner, pass, "tween complete")) return;
  if (allowAutoKill && t.autoKill) KillCore(t, false);
}

void KillCore(TweenCore& t, bool complete) {
  if (t.killed || t.nested) return;
  if (!t.owner.IsAlive()) {
    t.killed = true;  // dropped silently
    return;
  }
  if (complete) CompleteCore(t, false);
  // The callbacks of the completion may have killed the tween already; without this check onKill
  // would run twice.
  if (t.killed) return;
  // Set before onKill runs, so a kill from inside that callback returns at once. The tween leaves
  // the manager's list later, in Update.
  t.killed = true;
  t.playing = false;
  ++t.generation;
  if (t.onKill && t.owner.IsAlive()) {
    auto call = t.onKill;
    Guarded("tween kill", call);
  }
}

void RewindCore(TweenCore& t, bool includeDelay, bool play) {
  if (t.killed || t.nested || !t.owner.IsAlive()) return;
  Pass pass{&t, ++t.generation};
  GotoStart(t, pass);
  if (pass.Cut()) return;
  t.completedLoops = 0;
  t.position = 0;
  // Marks the start point as not yet passed, so item callbacks at 0 fire again. playedOnce stays
  // set, so onStart does not.
  t.fresh = true;
  t.complete = false;
  t.playing = play;
  if (includeDelay) {
    t.elapsedDelay = 0;
    t.delayComplete = false;
  } else {
    t.elapsedDelay = t.delay;
    t.delayComplete = true;
  }
}

void Finish(TweenCore& t, const Pass& pass) {
  // Set before the callbacks, so that a restart from onComplete holds: it clears these flags and
  // raises the generation, and the tween is not auto-killed after it.
  t.complete = true;
  t.playing = false;
  if (!Fire(t.onUpdate, t.owner, pass, "tween update")) return;
  if (!Fire(t.onStepComplete, t.owner, pass, "tween step complete")) return;
  if (!Fire(t.onComplete, t.owner, pass, "tween complete")) return;
  if (t.autoKill) KillCore(t, false);
}

// One frame of a top-level tween: `delta` seconds of its clock.
void Advance(TweenCore& t, double delta) {
  if (t.killed || !t.playing || t.complete) return;
  // A frame step takes the current number without raising it, as it replaces no other pass.
  Pass pass{&t, t.generation};
  if (pass.Cut()) return;  // the owner is gone: not even the start value is read
  double remaining = delta * t.timeScale;
  if (!t.delayComplete) {
    t.elapsedDelay += remaining;
    if (t.elapsedDelay < t.delay - kTimeEpsilon) return;
    // What exceeds the delay goes into the first cycle: with a delay of 1, 0.98 elapsed and 0.05
    // more leave 0.03. The time scale is already applied, so it stretches the delay as well.
    remaining = std::max(0.0, t.elapsedDelay - t.delay);
    t.elapsedDelay = t.delay;
    t.delayComplete = true;
  }
  Startup(t);
  // The getter is user code and may have killed the tween.
  if (pass.Cut()) return;
  if (!t.playedOnce) {
    t.playedOnce = true;
    if (!Fire(t.onStart, t.owner, pass, "tween start")) return;
  }
  // A fresh tween goes on even with no time to spend, so that its start point is passed and its
  // start value set.
  if (remaining <= 0 && !t.fresh) return;  // nothing moves this frame
  const double d = t.duration;
  // Each turn plays at most one cycle: with d = 1, position 0.9 and 0.3 left, it reaches 1.0 and
  // carries 0.2 over into the next.
  while (true) {
    double from = t.position;
    double to = from + remaining >= d - kTimeEpsilon ? d : from + remaining;
    remaining -= to - from;
    if (remaining < kTimeEpsilon) remaining = 0;  // what rounding left over
    bool entering = t.fresh;
    if (entering && t.completedLoops > 0 && d > 0 && RestartSequence(t) && !PrepareCycle(t, true, pass)) return;
    bool ok = Mirrored(t, t.completedLoops) ? EvaluateCycle(t, d - from, d - to, entering, false, Mode::Update, pass)
                                            : EvaluateCycle(t, from, to, entering, true, Mode::Update, pass);
    // Leaves before the position is stored, as a callback that restarted the tween has already set
    // a new one.
    if (!ok) return;
    t.position = to;
    t.fresh = false;
    if (to < d) break;
    ++t.completedLoops;
    // A count of 0 ends after one cycle, just as 1 does; a negative count never gets here.
    if (t.loops >= 0 && t.completedLoops >= t.loops) {
      Finish(t, pass);
      return;
    }
    if (!Fire(t.onStepComplete, t.owner, pass, "tween step complete")) return;
    t.position = 0;
    t.fresh = true;
    // An endless tween of zero length runs one cycle a frame; others go on while time is left.
    if (d <= kTimeEpsilon ? t.loops < 0 : remaining <= 0) break;
  }
  // Raised once a frame, after the last cycle step. The finishing frame raises it in Finish
  // instead.
  Fire(t.onUpdate, t.owner, pass, "tween update");
}

struct Manager {
  std::vector<std::shared_ptr<TweenCore>> active;
  std::vector<std::shared_ptr<TweenCore>> added;  // made since the last pass began
  bool hooked = false;
};

Manager& manager() {
  static Manager m;
  return m;
}

void EnsureHooked() {
  // Kept apart from `hooked`: the reset hook is registered once, while Tweens::Reset clears
  // `hooked`, so that the next tween adds the frame handler again.
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    OnHostReset([] { Tweens::Reset(); });
  }
  Manager& m = manager();
  if (!m.hooked) {
    m.hooked = true;
    FrameLoop::AddHandler(FramePhase::Tweens, "tweens", [] { Tweens::Update(); });
  }
}

// The manager shares ownership, so a tween keeps running when its creator drops the handle.
std::shared_ptr<TweenCore> Register(std::shared_ptr<TweenCore> core) {
  EnsureHooked();
  manager().added.push_back(core);
  return core;
}

// Top-level tweens that are not killed, in the order they were made.
template <class F>
void ForEachTopLevel(F&& f) {
  Manager& m = manager();
  // Works on a copy because f may run callbacks that make tweens, and growing the live lists would
  // invalidate the iteration.
  std::vector<std::shared_ptr<TweenCore>> all = m.active;
  all.insert(all.end(), m.added.begin(), m.added.end());
  // Tested at each turn, not while copying, as an earlier callback may have killed or nested this
  // tween.
  for (auto& t : all)
    if (!t->nested && !t->killed) f(*t);
}

void WarnNested(const char* what) {
  Log::Warning(std::string("tween: ") + what + " has no effect on a tween inside a sequence");
}

}  // namespace

namespace tweening {

// Climbs to the outermost sequence. Parents are held weakly, so the climb ends at the last one
// that still exists, which may be this tween itself.
const TweenCore& TweenCore::Root() const {
  const TweenCore* t = this;
  while (t->nested) {
    auto p = t->parent.lock();
    if (!p) break;
    t = p.get();
  }
  return *t;
}

bool TweenCore::Active() const {
  const TweenCore& r = Root();
  if (nested && &r == this) return false;  // its sequence is gone
  // A child needs two living owners: its own and that of the root which drives it.
  return !r.killed && r.owner.IsAlive() && owner.IsAlive();
}

// Handles can outlive a kill, so callbacks are dropped here to free what they captured. This also
// breaks the ring formed when a callback holds a handle to its own tween.
void TweenCore::Release() {
  onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
  startup = nullptr;
  apply = nullptr;
  for (auto& item : items)
    if (item.tween) item.tween->Release();
  items.clear();
}

std::shared_ptr<TweenCore> NewTweener(OwnerHandle owner, double duration) {
  auto core = std::make_shared<TweenCore>(Kind::Tweener, std::move(owner));
  core->duration = std::max(0.0, duration);
  return Register(std::move(core));
}

namespace {

template <class T>
T Mix(T a, T b, float e) {
  if constexpr (std::is_same_v<T, float>) {
    return Lerp(a, b, e);
  } else if constexpr (std::is_same_v<T, int>) {
    double v = static_cast<double>(a) * (1.0 - e) + static_cast<double>(b) * e;
    // nearbyint rounds halves to the even neighbour in the default mode: halfway from 0 to 5 is
    // 2.5 and gives 2.
    return static_cast<int>(std::nearbyint(v));
  } else if constexpr (std::is_same_v<T, Vector2>) {
    return Lerp(a, b, e);
  } else if constexpr (std::is_same_v<T, Vector3>) {
    return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)};
  } else {
    return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
  }
}

template <class T>
T Add(T a, T b) {
  if constexpr (std::is_same_v<T, Color>) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  } else {
    return a + b;
  }
}

}  // namespace

// Wires a getter and a setter into a tweener. The getter does not run here but at startup, after
// the delay, so the tween begins from the value the target has then.
template <class T>
Tween MakeValueTween(OwnerHandle owner, std::function<T()> getter, std::function<void(T)> setter, T endValue,
                     double duration) {
  struct State {
    std::function<T()> get;
    std::function<void(T)> set;
    T endValue;
    T start{};
    T end{};
  };
  auto state = std::make_shared<State>(State{std::move(getter), std::move(setter), endValue});
  auto core = NewTweener(std::move(owner), duration);
  // The closure is stored in the core it refers to, so a shared pointer here would make the core
  // keep itself alive.
  TweenCore* raw = core.get();
  core->startup = [state, raw] {
    state->start = state->get();
    // `relative` is read at startup, so it may be set after creation. A start of 3 with an end
    // value of 2 then runs to 5.
    state->end = raw->relative ? Add(state->start, state->endValue) : state->endValue;
  };
  core->apply = [state](float e) { state->set(Mix(state->start, state->end, e)); };
  return Access::MakeTween(std::move(core));
}

// The template's body is in this unit, so the types used elsewhere have to be instantiated here.
template Tween MakeValueTween<float>(OwnerHandle, std::function<float()>, std::function<void(float)>, float, double);
template Tween MakeValueTween<int>(OwnerHandle, std::function<int()>, std::function<void(int)>, int, double);
template Tween MakeValueTween<Vector2>(OwnerHandle, std::function<Vector2()>, std::function<void(Vector2)>, Vector2,
                                       double);
template Tween MakeValueTween<Vector3>(OwnerHandle, std::function<Vector3()>, std::function<void(Vector3)>, Vector3,
                                       double);
template Tween MakeValueTween<Color>(OwnerHandle, std::function<Color()>, std::function<void(Color)>, Color, double);

}  // namespace tweening

// ---- handles ----

bool TweenBase::IsActive() const { return core_ && core_->Active(); }

bool TweenBase::IsPlaying() const {
  if (!IsActive()) return false;
  const TweenCore& r = core_->Root();
  // A nested tween goes by its root's state, and counts as playing once the sequence has reached
  // it. It goes on counting after its own part ends, until the root stops.
  return r.playing && !r.complete && (!core_->nested || core_->playedOnce);
}

// Set on top-level tweens alone, so a nested one reads false even when its part has been played.
bool TweenBase::IsComplete() const { return core_ && core_->complete; }

void TweenBase::Play() {
  if (!core_) return;
  if (core_->nested) return WarnNested("Play");
  // A completed tween stays as it is; it takes a Restart to run again.
  if (!core_->killed && !core_->complete) core_->playing = true;
}

void TweenBase::Pause() {
  if (!core_) return;
  if (core_->nested) return WarnNested("Pause");
  if (!core_->killed) core_->playing = false;
}

void TweenBase::Restart(bool includeDelay) {
  if (!core_) return;
  if (core_->nested) return WarnNested("Restart");
  RewindCore(*core_, includeDelay, true);
}

void TweenBase::Rewind(bool includeDelay) {
  if (!core_) return;
  if (core_->nested) return WarnNested("Rewind");
  RewindCore(*core_, includeDelay, false);
}

void TweenBase::Complete() {
  if (!core_) return;
  if (core_->nested) return WarnNested("Complete");
  CompleteCore(*core_, true);
}

void TweenBase::Kill(bool complete) {
  if (!core_) return;
  if (core_->nested) return WarnNested("Kill");
  KillCore(*core_, complete);
}

double TweenBase::Duration(bool includeLoops) const {
  if (!core_) return 0;
  if (!includeLoops) return core_->duration;
  // -1 stands for an endless tween, as no finite length fits.
  return core_->loops < 0 ? -1 : core_->duration * core_->Cycles();
}

int TweenBase::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
double TweenBase::timeScale() const { return core_ ? core_->timeScale : 1; }
OwnerHandle TweenBase::owner() const { return core_ ? core_->owner : OwnerHandle(); }

void TweenBase::DoSetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (!core_) return;
  core_->ease = ease;
  core_->overshoot = overshootOrAmplitude;
  core_->period = period;
}

void TweenBase::DoSetLoops(int loops, LoopType loopType) {
  if (!core_) return;
  if (core_->nested) return WarnNested("SetLoops");
  core_->loops = loops < 0 ? -1 : loops;
  core_->loopType = loopType;
}

void TweenBase::DoSetDelay(double seconds) {
  if (!core_) return;
  // InsertTween has already worked the delay into the item's start, so a later change would not
  // move it.
  if (core_->nested) return WarnNested("SetDelay");
  core_->delay = std::max(0.0, seconds);
}

void TweenBase::DoSetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
}

void TweenBase::DoSetUpdate(bool independentUpdate) {
  if (core_) core_->independent = independentUpdate;
}

void TweenBase::DoSetRelative(bool relative) {
  if (core_) core_->relative = relative;
}

void TweenBase::DoSetTimeScale(double scale) {
  // 0 holds the tween in place; a negative scale is raised to 0, so time can't run backwards here.
  if (core_) core_->timeScale = std::max(0.0, scale);
}

void TweenBase::DoSetCallback(Event event, std::function<void()> callback) {
  if (!core_) return;
  switch (event) {
    case Event::Start:
      core_->onStart = std::move(callback);
      break;
    case Event::Update:
      core_->onUpdate = std::move(callback);
      break;
    case Event::StepComplete:
      core_->onStepComplete = std::move(callback);
      break;
    case Event::Complete:
      core_->onComplete = std::move(callback);
      break;
    case Event::Kill:
      core_->onKill = std::move(callback);
      break;
  }
}

// ---- sequences ----

namespace {

// Once nested, the parent has stored this sequence's length; once started, EvaluateCycle may be
// walking the items. Adding more would upset either.
bool Editable(TweenCore* s) {
  if (!s) return false;
  if (s->killed || s->nested || s->startupDone || s->playedOnce) {
    Log::Warning("tween sequence: items can be added only before the sequence starts");
    return false;
  }
  return true;
}

// A started tween is refused because it has read its start value and has progress of its own. A
// null child is passed over without a warning.
bool Nestable(TweenCore& s, const std::shared_ptr<TweenCore>& child) {
  if (!child) return false;
  if (child.get() == &s || child->nested || child->killed || child->startupDone || child->playedOnce) {
    Log::Warning("tween sequence: a tween can join one sequence only, before it starts");
    return false;
  }
  return true;
}

void AddItem(TweenCore& s, TweenCore::Item item) {
  // upper_bound places the item behind those with the same start, so items at equal times run in
  // the order they were added.
  auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                             [](double start, const TweenCore::Item& i) { return start < i.start; });
  // Has to precede the move below. The length can only grow: an item of length 2 at 1 turns a
  // length of 2 into 3.
  s.duration = std::max(s.duration, item.start + item.length);
  s.items.insert(at, std::move(item));
}

// Moves all starts by the same amount, which keeps them sorted, and the insert time with them, so
// a later Join still lines up.
void Shift(TweenCore& s, double by) {
  for (auto& item : s.items) item.start += by;
  s.duration += by;
  s.lastTweenInsertTime += by;
}

// An endless tween inside a sequence plays one cycle.
void LimitLoops(TweenCore& child) {
  if (child.loops >= 0) return;
  Log::Warning("tween sequence: an endless tween inside a sequence plays one cycle");
  child.loops = 1;
}

void InsertTween(TweenCore& s, double at, const std::shared_ptr<TweenCore>& child) {
  LimitLoops(*child);
  // From here on the manager skips this tween and drops it from its list at an update; the
  // sequence's item keeps it alive.
  child->nested = true;
  child->parent = s.weak_from_this();
  // Stored without the delay. A tween inserted at 2 with a delay of 0.5 starts at 2.5, but one
  // joined to it counts its own delay from 2.
  s.lastTweenInsertTime = at;
  AddItem(s, {at + child->delay, child->FullDuration(), child, {}});
}

}  // namespace

TweenSequence& TweenSequence::Append(const TweenBase& tween) {
  auto& child = CoreOf(tween);
  if (Editable(core_.get()) && Nestable(*core_, child)) InsertTween(*core_, core_->duration, child);
  return *this;
}

TweenSequence& TweenSequence::Join(const TweenBase& tween) {
  auto& child = CoreOf(tween);
  if (Editable(core_.get()) && Nestable(*core_, child)) InsertTween(*core_, core_->lastTweenInsertTime, child);
  return *this;
}

TweenSequence& TweenSequence::Insert(double atPosition, const TweenBase& tween) {
  auto& child = CoreOf(tween);
  if (Editable(core_.get()) && Nestable(*core_, child)) InsertTween(*core_, std::max(0.0, atPosition), child);
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(double seconds) {
  // The gap is no item, just extra length, which the next Append starts behind.
  if (Editable(core_.get())) core_->duration += std::max(0.0, seconds);
  return *this;
}

TweenSequence& TweenSequence::PrependInterval(double seconds) {
  if (Editable(core_.get())) Shift(*core_, std::max(0.0, seconds));
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  // An item without a tween is taken as a callback by EvaluateCycle.
  if (Editable(core_.get())) AddItem(*core_, {core_->duration, 0, nullptr, std::move(callback)});
  return *this;
}

TweenSequence& TweenSequence::PrependCallback(std::function<void()> callback) {
  // Shifts nothing, and runs after callbacks that were already placed at 0.
  return InsertCallback(0, std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(double atPosition, std::function<void()> callback) {
  if (Editable(core_.get())) AddItem(*core_, {std::max(0.0, atPosition), 0, nullptr, std::move(callback)});
  return *this;
}

// ---- the facility ----

TweenSequence Tweens::Sequence(OwnerHandle owner) {
  auto core = Register(std::make_shared<TweenCore>(Kind::Sequence, std::move(owner)));
  return tweening::Access::MakeSequence(std::move(core));
}

// Like the functions by owner below, this matches top-level tweens: a child is reached through its
// sequence, whose owner decides, not its own.
int Tweens::Kill(const OwnerHandle& owner, bool complete) {
  int n = 0;
  ForEachTopLevel([&](TweenCore& t) {
    if (t.owner == owner) KillCore(t, complete), ++n;
  });
  return n;
}

int Tweens::Complete(const OwnerHandle& owner) {
  int n = 0;
  ForEachTopLevel([&](TweenCore& t) {
    if (t.owner == owner && !t.complete) CompleteCore(t, true), ++n;
  });
  return n;
}

int Tweens::Pause(const OwnerHandle& owner) {
  int n = 0;
  ForEachTopLevel([&](TweenCore& t) {
    if (t.owner == owner && t.playing) t.playing = false, ++n;
  });
  return n;
}

int Tweens::Play(const OwnerHandle& owner) {
  int n = 0;
  ForEachTopLevel([&](TweenCore& t) {
    if (t.owner == owner && !t.playing && !t.complete) t.playing = true, ++n;
  });
  return n;
}

bool Tweens::IsTweening(const OwnerHandle& owner) {
  bool found = false;
  // Paused tweens and those still in their delay count as well.
  ForEachTopLevel([&](TweenCore& t) { found = found || (t.owner == owner && t.owner.IsAlive() && !t.complete); });
  return found;
}

int Tweens::TotalActiveTweens() {
  int n = 0;
  // A tween whose owner has died stays listed until an update removes it, so it is filtered out
  // here.
  ForEachTopLevel([&](TweenCore& t) { n += t.owner.IsAlive(); });
  return n;
}

int Tweens::TotalPlayingTweens() {
  int n = 0;
  ForEachTopLevel([&](TweenCore& t) { n += t.owner.IsAlive() && t.playing && !t.complete; });
  return n;
}

void Tweens::Update() {
  Manager& m = manager();
  for (auto& t : m.added) m.active.push_back(std::move(t));
  m.added.clear();
  // Tweens made from here on wait in `added` for the next frame.
  std::size_t count = m.active.size();
  for (std::size_t i = 0; i < count; ++i) {
    // The local pointer keeps the tween alive while its callbacks run.
    std::shared_ptr<TweenCore> t = m.active[i];
    // A callback of an earlier tween in this same loop may have killed or nested this one.
    if (t->nested || t->killed) continue;
    if (!t->owner.IsAlive()) {
      t->killed = true;  // dropped without a callback
      continue;
    }
    // Independent tweens take the unscaled delta, so they keep their pace when game time is
    // slowed.
    double delta = t->independent ? Time::unscaledDeltaTime() : Time::deltaTime();
    Guarded("tween", [&] { Advance(*t, delta); });
  }
  // Removal waits until the loop is done, so its indices hold. Nested tweens leave without
  // Release, as their sequence still has to play them.
  std::erase_if(m.active, [](const std::shared_ptr<TweenCore>& t) {
    if (t->nested) return true;
    if (!t->killed && t->owner.IsAlive()) return false;
    t->killed = true;
    t->Release();
    return true;
  });
}

void Tweens::Reset() {
  Manager& m = manager();
  // The lists are moved out before anything is released: destroying captured objects can run code
  // that makes tweens, and those then land in the new manager. onKill is not called.
  auto active = std::move(m.active);
  auto added = std::move(m.added);
  m = Manager{};
  for (auto& t : active) t->killed = true, t->Release();
  for (auto& t : added) t->killed = true, t->Release();
}

// ---- value tweens ----

Tween DOVirtual::Float(OwnerHandle owner, float from, float to, double duration,
                       std::function<void(float)> onVirtualUpdate) {
  // The getter returns the fixed `from`, so no target is read; the callback takes the setter's
  // place and receives the values.
  return Tweens::To(
      std::move(owner), [from] { return from; }, std::move(onVirtualUpdate), to, duration);
}

Tween DOVirtual::Int(OwnerHandle owner, int from, int to, double duration, std::function<void(int)> onVirtualUpdate) {
  return Tweens::To(
      std::move(owner), [from] { return from; }, std::move(onVirtualUpdate), to, duration);
}

TweenSequence DOVirtual::DelayedCall(OwnerHandle owner, double delay, std::function<void()> callback,
                                     bool ignoreTimeScale) {
  auto s = Tweens::Sequence(std::move(owner));
  // The sequence is a bare interval, and Finish raises onStepComplete when it is over.
  // CompleteCore does not, so completing it early ends it without running the callback.
  s.AppendInterval(delay).OnStepComplete(std::move(callback)).SetUpdate(ignoreTimeScale);
  return s;
}

}  // namespace engine
