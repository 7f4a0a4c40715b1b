#pragma once
// Step sequences: C++20 coroutines the host resumes frame by frame.
//
//   engine::Sequence Blink(Node& n) {
//     co_await engine::WaitSeconds(0.5);
//     n.SetActive(false);
//     co_await engine::NextFrame();
//     co_await Other();                 // runs a nested sequence to its end
//     co_await engine::WaitUntil([&] { return ready; });
//   }
//   engine::Sequences::Start(owner.Handle(), Blink(node));
//
// A started sequence runs at once up to its first wait. Waits for the next frame, seconds
// and predicates are checked in the sequence phase of later frames; end-of-frame waits
// resume in the end-of-frame phase. A sequence whose owner is gone, or that is stopped, is
// destroyed without being resumed. An exception that leaves a nested sequence reaches the
// awaiting one; one that leaves the outermost sequence is logged and ends it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Owner.h"

namespace engine {

struct SequenceRunner;

class Sequence {
public:
  struct promise_type {
    SequenceRunner* runner = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  // Destroys the coroutine frame (and every nested one it holds) without resuming it.
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  // Awaiting a sequence runs it as a nested step.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
  NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

private:
  friend struct SequenceRunner;
  friend class Sequences;
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

// What a suspended sequence waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until };

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Scaled game time; with a time scale of 0 it never ends.
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise checks it once a frame.
// GCC 12 may destroy a temporary of a co_await expression twice, so a lambda written inside
// `co_await WaitUntil(...)` must own nothing (capture by reference, `this` or plain
// values): a predicate that owns something (a shared_ptr, a string) is made into a named
// std::function first and that is awaited.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(const std::function<bool()>& p) : predicate(p) {}
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, std::function<bool()>>)
  explicit WaitUntil(F p) : predicate(std::move(p)) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "a predicate awaited in place must own nothing; name it as a std::function first");
  }
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
  explicit WaitWhile(const std::function<bool()>& p) : WaitUntil(std::function<bool()>([p] { return !p(); })) {}
};

class SequenceHandle {
public:
  SequenceHandle() = default;
  bool IsRunning() const;
  void Stop() const;
  friend bool operator==(const SequenceHandle& a, const SequenceHandle& b) {
    return !a.runner_.owner_before(b.runner_) && !b.runner_.owner_before(a.runner_);
  }

private:
  friend class Sequences;
  explicit SequenceHandle(std::weak_ptr<SequenceRunner> r) : runner_(std::move(r)) {}
  std::weak_ptr<SequenceRunner> runner_;
};

class Sequences {
public:
  static SequenceHandle Start(OwnerHandle owner, Sequence sequence);
  static void Stop(const SequenceHandle& handle) { handle.Stop(); }
  static void StopAll(const OwnerHandle& owner);
  static void StopAllSequences();
  static std::size_t RunningCount();

  // Host side: the sequence phase and the end-of-frame phase of the frame loop.
  static void UpdateAll();
  static void UpdateEndOfFrame();
};

}  // namespace engine
