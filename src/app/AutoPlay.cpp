#include "app/AutoPlay.h"

#include "launch/GameLaunch.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/core/Log.h"
#include "platform/widgets/input/Input.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "play/LevelCompleteContext.h"
#include "ui/ContextManager.h"

namespace app {
namespace {

std::shared_ptr<BaseContext> Top() {
  return ContextManager::HasInstance() ? ContextManager::Instance().PeekOrNull() : nullptr;
}

}  // namespace

AutoPlay::AutoPlay(int levels, GameState& state, double frameSeconds)
    : levels_(levels), state_(state), frame_(frameSeconds) {}

void AutoPlay::Tap(engine::Vector2 design) {
  releaseAt_ = ScriptRunner::ToScreen(design);
  engine::Input::InjectPointer(0, engine::PointerPhase::Down, releaseAt_);
  releasePending_ = true;
  sinceAction_ = 0;
}

void AutoPlay::Stop(int code, const std::string& error) {
  finished_ = true;
  exitCode_ = code;
  error_ = error;
  if (!error.empty()) engine::Log::Error("autoplay: " + error + "; state " + state_.Dump().dump());
}

bool AutoPlay::Tick() {
  if (finished_) return false;
  if (releasePending_) {
    engine::Input::InjectPointer(0, engine::PointerPhase::Up, releaseAt_);
    releasePending_ = false;
    return true;
  }
  sinceAction_ += frame_;
  sinceChange_ += frame_;
  const nlohmann::json dump = state_.Dump();
  const std::string signature = dump["scene"].dump() + dump["contexts"].dump() + dump["play"].dump();
  if (signature != lastSignature_) {
    lastSignature_ = signature;
    sinceChange_ = 0;
  }
  if (sinceChange_ > stallSeconds) {
    Stop(1, "no progress for " + std::to_string(static_cast<int>(stallSeconds)) + " s after " +
                std::to_string(done_) + " of " + std::to_string(levels_) + " levels");
    return false;
  }
  GameLaunch* launch = GameLaunch::Instance();
  if (!launch || !launch->isInit) return true;

  auto top = Top();
  if (auto* result = dynamic_cast<LevelCompleteContext*>(top.get())) {
    if (!onResult_) {
      onResult_ = true;
      sinceAction_ = 0;
      if (!result->isTimeout) ++done_;
    }
    if (done_ >= levels_) {
      Stop(0);
      return false;
    }
    if (sinceAction_ >= resultPause)
      if (auto next = state_.NodeCentre("BtnNext")) Tap(*next);
    return true;
  }
  onResult_ = false;
  if (dynamic_cast<GameContext*>(top.get()) && GameMgr::Instance().isGameStart) {
    if (sinceAction_ >= tapInterval)
      if (auto diff = state_.NextOpenDifference()) Tap(*diff);
    return true;
  }
  if (SceneMgr::IsHome() && sinceAction_ >= resultPause && !GameMgr::Instance().isGameStart) {
    sinceAction_ = 0;
    // What the home screen's start button does: on from the player's last played level.
    GameMgr& flow = GameMgr::Instance();
    flow.gameType = GameType::LUMORA;
    flow.InitGame();
    flow.PlayGame();
  }
  return true;
}

}  // namespace app
