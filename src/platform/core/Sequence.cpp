/*
 * Drives each started coroutine through a SequenceRunner kept in a shared list. A wait records in
 * the runner which frame of the chain is suspended, on what and since when; UpdateAll or
 * UpdateEndOfFrame later resumes that leaf. Nested sequences share their parent's runner and pass
 * control down and back directly, without waiting for the frame loop. Stopping a runner in the
 * middle of a step only flags it, and its frames are destroyed once the step has returned. Nothing
 * here locks, so the calls belong on one thread.
 */
#include "platform/core/Sequence.h"

#include <vector>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

struct SequenceRunner {
  OwnerHandle owner;
  Sequence root;
  std::coroutine_handle<> leaf;  // the innermost suspended sequence
  WaitKind wait = WaitKind::None;
  std::int64_t waitFrame = 0;   // frame in which the wait began (or, for end of frame, the frame to resume in)
  double until = 0;             // for seconds waits
  std::function<bool()> predicate;
  bool running = false;
  bool stopped = false;
  bool finished = false;

  bool Live() const { return !stopped && !finished && owner.IsAlive(); }

  // Returns when the chain suspends again or ends. `running` tells Stop and cleanup to keep their
  // hands off meanwhile, because destroying a coroutine that is not suspended is undefined.
  void Resume() {
    wait = WaitKind::None;
    running = true;
    leaf.resume();
    running = false;
    // The root can be done even if the leaf was nested: a finished child continues its parent
    // within the same resume call.
    if (root.handle_.done()) {
      finished = true;
      if (auto error = root.handle_.promise().error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          Log::Exception(e, "sequence step");
        } catch (...) {
          Log::Write(LogLevel::Exception, "sequence step: unknown exception");
        }
      }
    }
    // Covers a Stop made during the step. The predicate goes before the frames because it may
    // refer to their locals.
    if (stopped || finished) {
      predicate = nullptr;
      root.Reset();
    }
  }
};

namespace {

bool gInEndOfFrame = false;

struct SequenceState {
  std::vector<std::shared_ptr<SequenceRunner>> runners;
};

SequenceState& state() {
  static SequenceState s;
  return s;
}

SequenceRunner& runnerOf(Sequence::Handle h) { return *h.promise().runner; }

// Shared start of every wait. The recorded frame keeps UpdateAll from ending a wait in the frame
// that began it.
void suspendOn(Sequence::Handle h, WaitKind kind) {
  SequenceRunner& r = runnerOf(h);
  r.leaf = h;
  r.wait = kind;
  r.waitFrame = Time::frameCount();
}

void cleanup() {
  std::erase_if(state().runners, [](const std::shared_ptr<SequenceRunner>& r) {
    if (r->running) return false;
    if (!r->Live()) {
      r->predicate = nullptr;
      r->root.Reset();  // destroys every frame of the sequence, never resuming it
      return true;
    }
    return false;
  });
}

}  // namespace

// Returning the parent's handle resumes it without deepening the stack; the no-op handle returns
// control to Resume. The finished frame stays suspended here, so its `error` can still be read.
std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    p.runner->leaf = p.continuation;
    return p.continuation;
  }
  return std::noop_coroutine();
}

// The child inherits the runner before it starts, since its own waits reach the runner through its
// promise. Returning its handle starts it at once.
std::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle parent) noexcept {
  child.promise().runner = parent.promise().runner;
  child.promise().continuation = parent;
  parent.promise().runner->leaf = child;
  return child;
}

void NextFrame::await_suspend(Sequence::Handle h) const { suspendOn(h, WaitKind::NextFrame); }

void EndOfFrame::await_suspend(Sequence::Handle h) const {
  suspendOn(h, WaitKind::EndOfFrame);
  // Awaited during the end-of-frame pass itself: wait for the next frame's.
  runnerOf(h).waitFrame = Time::frameCount() + (gInEndOfFrame ? 1 : 0);
}

void WaitSeconds::await_suspend(Sequence::Handle h) const {
  suspendOn(h, WaitKind::ScaledSeconds);
  // The deadline is fixed now. Even a wait of 0 seconds lasts until a later frame, because
  // UpdateAll also compares frame numbers.
  runnerOf(h).until = Time::time() + seconds;
}

void WaitRealSeconds::await_suspend(Sequence::Handle h) const {
  suspendOn(h, WaitKind::RealSeconds);
  runnerOf(h).until = Time::realtimeSinceStartup() + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) const {
  suspendOn(h, WaitKind::Until);
  runnerOf(h).predicate = predicate;
}

bool SequenceHandle::IsRunning() const {
  auto r = runner_.lock();
  return r && r->Live();
}

void SequenceHandle::Stop() const {
  auto r = runner_.lock();
  if (!r) return;
  r->stopped = true;
  if (!r->running) {
    r->predicate = nullptr;
    r->root.Reset();
  }
}

SequenceHandle Sequences::Start(OwnerHandle owner, Sequence sequence) {
  if (!sequence.Valid()) return {};
  auto runner = std::make_shared<SequenceRunner>();
  runner->owner = std::move(owner);
  runner->root = std::move(sequence);
  // Must be set before the first Resume: a wait finds its runner through the promise.
  runner->root.handle_.promise().runner = runner.get();
  runner->leaf = runner->root.handle_;
  SequenceHandle handle(runner);
  // With a dead owner no step runs; the local runner is the last reference, so the sequence is
  // destroyed on return and the handle reports not running.
  if (!runner->owner.IsAlive()) return handle;
  // Listed before its first step, so a StopAll made from that step finds it.
  state().runners.push_back(runner);
  runner->Resume();
  return handle;
}

void Sequences::StopAll(const OwnerHandle& owner) {
  // Works on a copy, because destroying frames runs destructors that may start or stop sequences
  // and so change the list.
  for (auto& r : std::vector(state().runners)) {
    if (r->owner == owner) SequenceHandle(r).Stop();
  }
}

void Sequences::StopAllSequences() {
  auto runners = std::move(state().runners);
  state().runners.clear();
  for (auto& r : runners) SequenceHandle(r).Stop();
}

std::size_t Sequences::RunningCount() {
  std::size_t n = 0;
  for (auto& r : state().runners) n += r->Live();
  return n;
}

void Sequences::UpdateAll() {
  // The copy keeps runners alive and the loop valid while steps start or stop others; sequences
  // started during the pass are not visited in it.
  auto snapshot = state().runners;
  std::int64_t frame = Time::frameCount();
  for (auto& r : snapshot) {
    if (!r->Live() || r->running) continue;
    bool ready = false;
    switch (r->wait) {
      case WaitKind::NextFrame: ready = frame > r->waitFrame; break;
      // The tolerance absorbs rounding: 0.2 s awaited at 0.1 gives a deadline of
      // 0.30000000000000004, which a clock reading 0.3 would otherwise miss by a frame.
      case WaitKind::ScaledSeconds: ready = frame > r->waitFrame && Time::time() >= r->until - 1e-9; break;
      case WaitKind::RealSeconds: ready = frame > r->waitFrame && Time::realtimeSinceStartup() >= r->until - 1e-9; break;
      case WaitKind::Until:
        if (frame > r->waitFrame) {
          bool threw = !Guarded("sequence predicate", [&] { ready = r->predicate(); });
          if (threw) {
            r->stopped = true;
            ready = false;
          }
        }
        break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    if (ready) r->Resume();
  }
  cleanup();
}

void Sequences::UpdateEndOfFrame() {
  auto snapshot = state().runners;
  std::int64_t frame = Time::frameCount();
  gInEndOfFrame = true;
  for (auto& r : snapshot) {
    if (r->Live() && !r->running && r->wait == WaitKind::EndOfFrame && frame >= r->waitFrame) r->Resume();
  }
  gInEndOfFrame = false;
  cleanup();
}

}  // namespace engine
