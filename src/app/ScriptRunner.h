#pragma once
// Runs an automation script against the live game, one frame at a time: Tick() is called
// once before every frame and injects what the current step needs (touches, keys, clock
// changes), or acts at once (screenshots, dumps). What only the game knows — where the open
// differences are, the state as JSON, the picture on screen — comes through GameProbe.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Script.h"
#include "platform/core/Math.h"

namespace app {

class GameProbe {
public:
  virtual ~GameProbe() = default;
  // Design-space centre of the next difference not yet found, on the first picture.
  virtual std::optional<engine::Vector2> NextOpenDifference() = 0;
  // A design-space point on the first picture outside every difference.
  virtual std::optional<engine::Vector2> MissPoint() = 0;
  // Design-space centre of the first active node with this name.
  virtual std::optional<engine::Vector2> NodeCentre(const std::string& name) = 0;
  virtual nlohmann::json Dump() = 0;
  // Writes a PNG of the current frame; false with a reason when it cannot.
  virtual bool Screenshot(const std::filesystem::path& file, std::string& error) = 0;
};

class ScriptRunner {
public:
  // `frameSeconds` is the fixed frame time (wait counts frames of it).
  ScriptRunner(std::vector<ScriptStep> steps, GameProbe& probe, double frameSeconds,
               std::filesystem::path baseDir = {});

  // Before each frame. False once the script has ended (after its last step or "quit").
  bool Tick();
  bool Finished() const { return finished_; }
  // The first step that could not be done ("line N: ..."); empty when all went well. Each
  // one is logged with its own line.
  const std::string& error() const { return error_; }

  // Design space (1080 x 1920, origin bottom-left) to screen pixels.
  static engine::Vector2 ToScreen(engine::Vector2 design);

private:
  bool Start(const ScriptStep& step);  // false: the step is done at once
  bool Continue();                     // false: the running step is done
  void Fail(const ScriptStep& step, const std::string& what);
  std::filesystem::path Resolve(const std::string& file) const;
  void Press(engine::Vector2 design);

  std::vector<ScriptStep> steps_;
  GameProbe& probe_;
  double frameSeconds_;
  std::filesystem::path baseDir_;
  std::size_t next_ = 0;
  bool finished_ = false;
  std::string error_;

  // The running step, as frames of pointer work still to do.
  std::vector<std::function<void()>> pending_;
  std::size_t pendingAt_ = 0;
  // Frames of a "frames" or "wait" step still to step, with nothing to inject.
  std::int64_t idleFrames_ = 0;
};

}  // namespace app
