// One frame of the play screen: the whole game booted headless on the generated content
// (1080 x 1920, a manual clock), through the launch into a normal level whose record is
// given 10 differences (its own rectangles and more laid over the first picture), three of
// them found so that found rings and lit markers are drawn, with the play screen's bar on
// top. BM_PlayFrameRender draws that frame with the software renderer (OffscreenFrame);
// BM_PlayFrameLogic steps one engine frame without drawing (as the headless program steps
// it: worker threads' work is finished first; the level has none pending by then).
//
//   build/release/bench/lumora_bench_play_frame --benchmark_repetitions=10
//   LUMORA_BENCH_SHOT=frame.png ... also writes the measured frame as PNG

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "app/GameState.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "config/GameConfigLevel.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/device/Device.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/sdl/TtfTextMeasurer.h"
#include "play/GameItem.h"
#include "play/GameMgr.h"
#include "play/LumoraGameController.h"
#include "platform/widgets/Image.h"

namespace {

using Controller = Games::Lumora::LumoraGameController;

constexpr double kFrame = 1.0 / 30;
constexpr int kDifferences = 10;
constexpr int kFound = 3;

// The level in play is ready to be looked at: pictures loaded, the loading cover gone.
bool PlayReady(app::GameState& state) {
  if (!Controller::HasInstance()) return false;
  Controller& play = Controller::Instance();
  for (auto* item : {play.item1.get(), play.item2.get()})
    if (!item || !item->image || !item->image->sprite()) return false;
  const nlohmann::json s = state.Dump();
  if (s["scene"] != "GameLUMORA" || !s["play"].is_object() || s["play"]["isOver"].get<bool>()) return false;
  for (const auto& c : s["contexts"])
    if (c == "LoadingGameContext") return false;
  return true;
}

bool StepUntilReady(app::GameState& state, double maxSeconds) {
  for (double t = 0; t < maxSeconds; t += kFrame) {
    if (PlayReady(state)) return true;
    app::StepHeadlessFrame(kFrame);
  }
  return PlayReady(state);
}

void RunScript(app::GameState& state, const std::string& text) {
  app::ScriptRunner runner(app::ParseScript(text), state, kFrame);
  while (runner.Tick()) app::StepHeadlessFrame(kFrame);
}

// The game, once per process.
struct PlayScreen {
  std::filesystem::path dataDir;
  std::unique_ptr<app::GameState> state;
  std::unique_ptr<engine::OffscreenFrame> frame;
  std::string error;

  PlayScreen() {
    char folder[] = "/tmp/lumora-bench-XXXXXX";
    if (!mkdtemp(folder)) {
      error = "no temp folder";
      return;
    }
    dataDir = folder;
    engine::ResetHost();
    engine::Device::SetScreenSize(1080, 1920);
    app::BootConfig config;
    config.dataDir = dataDir;
    config.clockMs = 1772366400000;  // 2026-03-01 12:00 UTC
    app::ConfigureGame(config);
    engine::TtfTextMeasurer::Install();
    app::RegisterGame();
    state = std::make_unique<app::GameState>();
    app::StartGame();
    // The launch leads into the tutorial level; the frame measured is of a normal level.
    if (!StepUntilReady(*state, 120)) {
      error = "the launch never reached the tutorial level: " + state->Dump().dump();
      return;
    }
    GameMgr::Instance().PlayGame(GameType::LUMORA, GameMgr::Instance().currentWorldId, 1);
    for (int i = 0; i < 10; ++i) app::StepHeadlessFrame(kFrame);
    if (!StepUntilReady(*state, 60)) {
      error = "the second level never came";
      return;
    }
    auto* level = GameMgr::Instance().GetCurLevelTo<peskel::GameConfigLevel>();
    std::vector<peskel::ConfigRect> rects = level->GetRects();
    const auto& size = Controller::Instance().item1->size;
    // More differences where the level has none: free places of a grid over the picture.
    auto overlaps = [&rects](const peskel::ConfigRect& r) {
      for (const auto& o : rects)
        if (std::abs(o.x - r.x) * 2 < (o.w + r.w) * 1.2 + 40 && std::abs(o.y - r.y) * 2 < (o.h + r.h) * 1.2 + 40) return true;
      return false;
    };
    for (int gy = 0; gy < 6 && static_cast<int>(rects.size()) < kDifferences; ++gy) {
      for (int gx = 0; gx < 6 && static_cast<int>(rects.size()) < kDifferences; ++gx) {
        const peskel::ConfigRect r{static_cast<std::int32_t>(size.x * (gx + 0.5f) / 6),
                                   static_cast<std::int32_t>(size.y * (gy + 0.5f) / 6), 80, 60, 0};
        if (!overlaps(r)) rects.push_back(r);
      }
    }
    level->SetRects(rects);
    level->SetSuccessCnt(kDifferences);
    Controller::Instance().ResetGame();
    for (int i = 0; i < 10; ++i) app::StepHeadlessFrame(kFrame);
    if (!StepUntilReady(*state, 60) || Controller::Instance().itemCount() != kDifferences) {
      error = "the level did not restart with " + std::to_string(kDifferences) + " differences";
      return;
    }
    std::string finds;
    for (int i = 0; i < kFound; ++i) finds += "finddiff\nwait 1\n";
    RunScript(*state, finds + "wait 1\n");
    Controller& play = Controller::Instance();
    if (play.clickIndex != kFound) {
      error = "the finds did not all count: " + state->Dump().dump();
      return;
    }
    // Time enough for any number of measured frames.
    play.gameTime = 1000000;
    frame = std::make_unique<engine::OffscreenFrame>();
    if (!frame->ok()) {
      error = "no offscreen frame";
      return;
    }
    // LUMORA_BENCH_SHOT=FILE.png writes the measured frame, to see what is drawn.
    if (const char* shot = std::getenv("LUMORA_BENCH_SHOT")) {
      frame->Render();
      frame->Screenshot(shot);
    }
  }
  ~PlayScreen() {
    frame.reset();
    state.reset();
    engine::ResetHost();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }
};

PlayScreen& Screen() {
  static PlayScreen screen;
  return screen;
}

void BM_PlayFrameRender(benchmark::State& s) {
  PlayScreen& screen = Screen();
  if (!screen.error.empty()) {
    s.SkipWithError(screen.error.c_str());
    return;
  }
  for (auto _ : s) {
    screen.frame->Render();
    benchmark::DoNotOptimize(screen.frame->pixels());
  }
  s.counters["differences"] = Controller::Instance().itemCount();
}
BENCHMARK(BM_PlayFrameRender)->Unit(benchmark::kMillisecond);

void BM_PlayFrameLogic(benchmark::State& s) {
  PlayScreen& screen = Screen();
  if (!screen.error.empty()) {
    s.SkipWithError(screen.error.c_str());
    return;
  }
  Controller& play = Controller::Instance();
  const int timeBefore = play.gameTime;
  for (auto _ : s) app::StepHeadlessFrame(kFrame);
  s.counters["differences"] = play.itemCount();
  // The countdown went on: these were frames of the play.
  s.counters["countdown_s"] = timeBefore - play.gameTime;
}
BENCHMARK(BM_PlayFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
