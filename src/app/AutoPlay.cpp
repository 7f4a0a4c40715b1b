/*
 * Plays the game by inspecting its state before each frame and injecting pointer events. Tick
 * drives everything: it completes a pending tap, deals with an ad, checks for a stall, and only
 * then acts on the context at the top of the stack. Whether pictures are present is answered
 * through a callback into nextAvailable_; an empty optional there means the answer is still
 * awaited. Waits add up frame_ per call, while only the elapsed time in the report comes from the
 * clock.
 */
#include "app/AutoPlay.h"

#include <fstream>
#include <sstream>

#include "platform/core/Clock.h"

#include "config/ConfigExtend.h"
#include "config/GameConfigLevel.h"
#include "config/PeskelConfig.h"
#include "launch/GameLaunch.h"
#include "launch/scenes/SceneMgr.h"
#include "platform/core/Log.h"
#include "platform/native/NativePlugin.h"
#include "platform/native/SimulatedAdScreen.h"
#include "platform/native/SimulatedPlugin.h"
#include "platform/widgets/input/Input.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "play/LevelCompleteContext.h"
#include "progress/GameData.h"
#include "resources/Res.h"
#include "ui/ContextManager.h"

namespace app {
namespace {

std::shared_ptr<BaseContext> Top() {
  return ContextManager::HasInstance() ? ContextManager::Instance().PeekOrNull() : nullptr;
}

// "VmRSS 81234 kB, VmHWM 90012 kB" from /proc/self/status; empty where there is none.
std::string MemoryFigures() {
  std::ifstream status("/proc/self/status");
  std::string line, figures;
  while (std::getline(status, line)) {
    for (const char* key : {"VmRSS:", "VmHWM:"}) {
      if (line.rfind(key, 0) != 0) continue;
      // For "VmRSS:  81234 kB" the stream skips the blanks and reads 81234; the key is then
      // written without its colon, giving "VmRSS 81234 kB".
      std::istringstream value(line.substr(std::char_traits<char>::length(key)));
      long long kb = 0;
      value >> kb;
      figures += (figures.empty() ? "" : ", ") + std::string(key, std::char_traits<char>::length(key) - 1) + " " +
                 std::to_string(kb) + " kB";
    }
  }
  return figures;
}

}  // namespace

AutoPlay::AutoPlay(int levels, GameState& state, double frameSeconds)
    : levels_(levels), state_(state), frame_(frameSeconds), startedAt_(engine::Clock::MonotonicSeconds()) {}

void AutoPlay::CheckNext() {
  GameMgr& flow = GameMgr::Instance();
  IGameConfig& config = flow.GetGameConfig(flow.gameType);
  std::int32_t world = flow.currentWorldId, index = flow.currentLevelIndex + 1;
  if (flow.IsLastLevelInWorld()) {
    if (flow.IsLastWorld()) {  // "next" goes home, and the bot starts from there
      nextAvailable_ = std::make_shared<std::optional<bool>>(true);
      return;
    }
    world = ConfigExtend::GetNextWorldId(config, world);
    // After the last level of a world, "next" is index 0 of the following world; otherwise it is
    // one index further, such as 3 after 2.
    index = 0;
  }
  AskAvailable(world, index);
}

void AutoPlay::AskAvailable(std::int32_t world, std::int32_t index) {
  // Each question gets a new holder, and the callback keeps the one it was made with. A late
  // answer to an earlier question therefore cannot overwrite the current one.
  nextAvailable_ = std::make_shared<std::optional<bool>>();
  IGameConfig& config = GameMgr::Instance().GetGameConfig(GameType::LUMORA);
  auto* level = ConfigExtend::GetWorld(config, world) && index >= 0 &&
                        index < ConfigExtend::GetWorldLevelCount(config, world)
                    ? ConfigExtend::GetLevel<peskel::GameConfigLevel>(config, world, index)
                    : nullptr;
  // Only the first level of a group is looked up, by its first picture. Other levels, and a level
  // that does not exist, count as available at once.
  if (!level || !PeskelConfig::IsFirstLevelInGroup(*level)) {
    *nextAvailable_ = true;
    return;
  }
  Res::CheckBundleExist(level->Get1ImgPath(), LoadType::PNG,
                        [answer = nextAvailable_](bool exists) { *answer = exists; });
}

void AutoPlay::StartFromHome() {
  GameMgr& flow = GameMgr::Instance();
  // Starting takes at least two calls: the first prepares the flow and asks about the pictures,
  // later ones wait for the answer. homeAsked_ keeps InitGame from running again on each frame of
  // that wait.
  if (!homeAsked_) {
    // What the home screen's start button does: on from the player's last played level.
    flow.gameType = GameType::LUMORA;
    flow.InitGame();
    AskAvailable(flow.currentWorldId, flow.currentLevelIndex);
    homeAsked_ = true;
    return;
  }
  if (!nextAvailable_->has_value()) return;
  homeAsked_ = false;
  sinceAction_ = 0;
  if (**nextAvailable_) {
    flow.PlayGame();
    return;
  }
  // That level's group is not here: the level before it, the last one the player reached.
  IGameConfig& config = flow.GetGameConfig(GameType::LUMORA);
  // Index 4 falls back to 3. From index 0 it goes to the last level of the preceding world in list
  // order, so index 19 if that world has 20 levels.
  std::int32_t world = flow.currentWorldId, index = flow.currentLevelIndex - 1;
  if (index < 0) {
    const auto& worlds = config.Worlds();
    for (std::size_t i = 1; i < worlds.size(); ++i)
      if (worlds[i]->uId() == world) world = worlds[i - 1]->uId();
    index = ConfigExtend::GetWorldLevelCount(config, world) - 1;
  }
  flow.PlayGame(GameType::LUMORA, world, std::max(index, 0));
}

void AutoPlay::Report(const nlohmann::json& dump) {
  const nlohmann::json& player = dump["player"];
  // The counts of all worlds are added up: 10 in one and 3 in another are reported as 13. Without
  // player data the sum stays 0.
  int completed = 0;
  if (player.is_object())
    for (const auto& [world, count] : player["completed"].items()) completed += count.get<int>();
  const nlohmann::json& play = dump["play"];
  std::ostringstream line;
  line << "autoplay: level " << done_ << " of " << levels_ << " won";
  if (play.is_object()) line << " (world " << play["world"] << ", index " << play["levelIndex"] << ")";
  line << "; coins " << (player.is_object() ? player["coins"].get<int>() : 0) << ", completed " << completed << "; "
       << MemoryFigures() << "; " << engine::Clock::MonotonicSeconds() - startedAt_ << " s";
  engine::Log::Info(line.str());
}

// Injects only the press. The next Tick injects the release at the same stored position, so the
// two fall in separate frames.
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

bool AutoPlay::HandleAd() {
  engine::native::SimulatedPlugin* plugin = engine::native::SimulatedPlugin::Active();
  bool fullScreen = false;
  // An entry is taken for a full-screen ad when it has a "closeShown" member, whatever the
  // member's value.
  if (plugin)
    for (const auto& ad : plugin->screen().State())
      if (ad.contains("closeShown")) fullScreen = true;
  if (!fullScreen) {
    adShownFor_ = 0;
    return false;
  }
  // An ad on screen is progress of its own: the flow waits for its close.
  sinceChange_ = 0;
  sinceAction_ = 0;
  adShownFor_ += frame_;
  // With frames of 0.25 s and adWatchSeconds at 1.0, the first three calls only wait and the
  // fourth ends the ad.
  if (adShownFor_ < adWatchSeconds) return true;
  adShownFor_ = 0;
  // The countdown is ended before the close, so that a rewarded video is closed as a finished one.
  // The result only selects the log text.
  const bool finished = plugin->FinishCountdown();
  plugin->CloseFullScreen();
  engine::Log::Info(finished ? "autoplay: watched the rewarded video to its end" : "autoplay: closed the ad");
  return true;
}

bool AutoPlay::Tick() {
  if (finished_) return false;
  // The frame after a tap does nothing but release it; neither timer advances in that frame.
  if (releasePending_) {
    engine::Input::InjectPointer(0, engine::PointerPhase::Up, releaseAt_);
    releasePending_ = false;
    return true;
  }
  sinceAction_ += frame_;
  sinceChange_ += frame_;
  if (HandleAd()) return true;
  const nlohmann::json dump = state_.Dump();
  // Only these three parts count as progress. A change elsewhere in the dump, such as in the
  // player data, does not restart the stall timer.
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
    // This branch runs on each frame the result screen is up, so the flag limits the count and the
    // question about the next level to the first one. A timeout adds no win but still asks.
    if (!onResult_) {
      onResult_ = true;
      reported_ = false;
      sinceAction_ = 0;
      if (!result->isTimeout) ++done_;
      CheckNext();
    }
    if (sinceAction_ < resultPause || !nextAvailable_->has_value()) return true;
    // What the result screen adds (its coins) is in by now.
    if (!result->isTimeout && !reported_) {
      reported_ = true;
      Report(dump);
    }
    // Tested after Report, so the last win is logged before the bot stops.
    if (done_ >= levels_) {
      Stop(0);
      return false;
    }
    // Without the pictures of the next level (a group still to be downloaded), the bot
    // plays this one again.
    if (auto button = state_.NodeCentre(**nextAvailable_ ? "BtnNext" : "BtnReStart")) Tap(*button);
    // Only a tap restarts sinceAction_ here, so a button that was not found is looked for again on
    // the next call.
    return true;
  }
  // Leaving the result screen rearms the branch above for the next result.
  onResult_ = false;
  if (dynamic_cast<GameContext*>(top.get()) && GameMgr::Instance().isGameStart) {
    if (sinceAction_ >= tapInterval)
      if (auto diff = state_.NextOpenDifference()) Tap(*diff);
    return true;
  }
  if (SceneMgr::IsHome() && sinceAction_ >= resultPause && !GameMgr::Instance().isGameStart) {
    // Out of vitality, it waits for the refill, which it checks as the home screen's
    // currency bar would.
    GameData& data = GameData::Instance();
    if (data.Vit() <= 0) {
      data.CheckRecoverVit(true);
      if (data.Vit() <= 0) return true;
    }
    StartFromHome();
  }
  return true;
}

}  // namespace app
