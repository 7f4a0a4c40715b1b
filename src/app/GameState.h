#pragma once
// The game as automation sees it: the state dump (docs/automation.md), where the open
// differences are, nodes by name, and screenshots of an offscreen frame.

#include <memory>

#include "app/ScriptRunner.h"

namespace engine {
class OffscreenFrame;
}

namespace app {

class GameState : public GameProbe {
public:
  GameState();
  ~GameState() override;

  std::optional<engine::Vector2> NextOpenDifference() override;
  std::optional<engine::Vector2> MissPoint() override;
  std::optional<engine::Vector2> NodeCentre(const std::string& name) override;
  nlohmann::json Dump() override;
  bool Screenshot(const std::filesystem::path& file, std::string& error) override;

  // The screen position of the first picture's centre while a level is on screen.
  static std::optional<engine::Vector2> PictureCentre();
  // Screen pixels to the design space scripts use.
  static engine::Vector2 ToDesign(engine::Vector2 screen);

private:
  std::unique_ptr<engine::OffscreenFrame> frame_;
};

}  // namespace app
