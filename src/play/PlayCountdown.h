#pragma once
// The countdown of a play, apart from any scene: the seconds left, what a wrong tap costs and
// the guard that keeps a tap right after another input from counting as a wrong one. The
// controller applies the changes (its 1-second tick, wrong taps, a continue) and ends the
// play when no time is left.
//
//   PlayCountdown countdown;
//   countdown.Start(level.gameTime(), level.errRmTime());
//   if (countdown.Apply(countdown.WrongTapChange())) { /* timed out */ }

#include <cstdint>

namespace Games::Lumora {

class PlayCountdown {
public:
  // Seconds of real time after the last input during which a tap outside the differences
  // costs nothing.
  static constexpr float kWrongTapGuard = 0.2f;

  // A new play of `seconds` where each wrong tap costs `errRmTime` seconds.
  void Start(std::int32_t seconds, std::int32_t errRmTime);
  // Adds `change` seconds, never going below 0; true when no time is left afterwards.
  bool Apply(std::int32_t change);
  // The change one wrong tap makes.
  std::int32_t WrongTapChange() const { return -errRmTime_; }
  // Whether a wrong tap at `now` is past the guard after the input at `lastInput` (seconds
  // of real time since app start).
  static bool PastInputGuard(float now, float lastInput) { return now - lastInput > kWrongTapGuard; }

  std::int32_t errRmTime() const { return errRmTime_; }
  // The seconds the play started with.
  std::int32_t startSeconds() const { return startSeconds_; }

  // Seconds left. Apply keeps it at 0 or more; a tool that keeps a play going may set it.
  std::int32_t gameTime = 0;

private:
  std::int32_t errRmTime_ = 0;
  std::int32_t startSeconds_ = 0;
};

}  // namespace Games::Lumora
