#pragma once
// The bot of `lumora --autoplay N`: plays N levels through the normal flow. On the play
// screen it taps the next open difference every `tapInterval` seconds; on the result screen
// it waits a moment and taps "next" ("restart" when the next level's picture group is not
// on this machine: the bot never downloads); when no level is running (the home screen) it
// starts the player's current level as the start button does (the level before it when its
// group is not here), so it plays on from an existing save.
// A full-screen ad of the simulated plugin is ended after `adWatchSeconds`: a rewarded video
// is watched to its end and closed, an interstitial closed.
// A won level counts once its result screen is up. Done after N wins, once the last result
// screen has stood for `resultPause`; it gives up when nothing has changed for `stallSeconds`.
//
// Each won level is logged as the bot leaves its result screen, with what soak runs
// measure:
//   [I] autoplay: level 3 of 200 won (world 1, index 2); coins 65, completed 3;
//       VmRSS 81234 kB, VmHWM 90012 kB; 4.2 s         (one line; the time is real time)

#include <cstdint>
#include <memory>
#include <optional>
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
  // Seconds a full-screen ad of the simulated plugin stays up before the bot ends it (a
  // rewarded video watched to its end, then closed; an interstitial closed).
  double adWatchSeconds = 1.0;

private:
  // Ends the simulated plugin's full-screen ad once it has been up adWatchSeconds; true
  // while one is up.
  bool HandleAd();
  void Tap(engine::Vector2 design);
  void Report(const nlohmann::json& dump);
  // Asks whether the level "next" leads to has its pictures here (nextAvailable_).
  void CheckNext();
  // Asks whether a level's picture group is on this machine; the answer lands in
  // nextAvailable_.
  void AskAvailable(std::int32_t world, std::int32_t index);
  // On the home screen: the player's current level, or the one before it when the current
  // one's group is not here.
  void StartFromHome();
  void Stop(int code, const std::string& error = "");

  int levels_;
  GameState& state_;
  double frame_;
  int done_ = 0;
  bool onResult_ = false;
  bool reported_ = false;
  bool homeAsked_ = false;
  std::shared_ptr<std::optional<bool>> nextAvailable_;
  double startedAt_ = 0;
  double sinceAction_ = 0;
  double sinceChange_ = 0;
  double adShownFor_ = 0;
  std::string lastSignature_;
  bool releasePending_ = false;
  engine::Vector2 releaseAt_{};
  bool finished_ = false;
  int exitCode_ = 0;
  std::string error_;
};

}  // namespace app
