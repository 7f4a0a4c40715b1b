#pragma once
// The bot of `lumora --autoplay N`: plays N levels through the normal flow. On the play
// screen it taps the next open difference every `tapInterval` seconds; on the result screen
// it waits a moment and taps "next"; when no level is running (the home screen) it starts
// the player's current level as the start button does, so it plays on from an existing save.
// A won level counts once its result screen is up. Done after N wins; it gives up when
// nothing has changed for `stallSeconds`.

#include <string>

#include "app/GameState.h"

namespace app {

class AutoPlay {
public:
  AutoPlay(int levels, GameState& state, double frameSeconds);

  // Before each frame; false once the bot has finished (status in exitCode()).
  bool Tick();
  int exitCode() const { return exitCode_; }
  int levelsDone() const { return done_; }
  const std::string& error() const { return error_; }

  double tapInterval = 0.6;
  double resultPause = 1.0;
  double stallSeconds = 120;

private:
  void Tap(engine::Vector2 design);
  void Stop(int code, const std::string& error = "");

  int levels_;
  GameState& state_;
  double frame_;
  int done_ = 0;
  bool onResult_ = false;
  double sinceAction_ = 0;
  double sinceChange_ = 0;
  std::string lastSignature_;
  bool releasePending_ = false;
  engine::Vector2 releaseAt_{};
  bool finished_ = false;
  int exitCode_ = 0;
  std::string error_;
};

}  // namespace app
