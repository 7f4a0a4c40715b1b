// The world map with 100 worlds, on its real templates and art (the generated content
// package), with a player who has finished the first 30 worlds, plays the 31st and has the
// rest locked.
//
// BM_MapOpen: pushing the map's context and the first frame (the cards of the screen made,
// filled and placed, the first coming in), without drawing; BM_MapOpenAndDraw draws that
// frame too (software renderer). BM_MapEntryFrames: the frames after it until every card is
// made and in, per frame (the cards below the screen are made a few a frame).
// BM_MapCardsAnimatingFrame: one frame of the open map while every card plays its entry
// animation. Each open is followed, untimed, by closing the map again.
//
//   build/release/bench/lumora_bench_menus_map --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "config/GameConfigTable.h"
#include "config/PeskelConfig.h"
#include "launch/scenes/GameUIHooks.h"
#include "locale/LocalizedText.h"
#include "menus/MenusRegistration.h"
#include "menus/WorldSelectContext.h"
#include "menus/WorldSelectView.h"
#include "platform/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/Host.h"
#include "platform/device/Device.h"
#include "platform/headless/OffscreenFrame.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/sdl/TtfTextMeasurer.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"
#include "play/GameMgr.h"
#include "play/GameScreens.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "ui/ContextManager.h"
#include "ui/DialogViews.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"
#include "ui/UIManager.h"

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr int kWorlds = 100;
constexpr int kLevels = 20;
constexpr int kFinished = 30;

struct Map {
  std::filesystem::path dataDir;
  std::unique_ptr<engine::OffscreenFrame> frame;
  std::string error;

  Map() {
    char folder[] = "/tmp/lumora-bench-XXXXXX";
    if (!mkdtemp(folder)) {
      error = "no temp folder";
      return;
    }
    dataDir = folder;
    engine::ResetHost();
    engine::Clock::SetUtcMilliseconds(1772366400000);
    engine::Device::SetScreenSize(1080, 1920);
    engine::Paths::SetPersistentDataPath(dataDir);
    engine::Paths::SetPackagePath(app::DefaultPackagePath());
    engine::TtfTextMeasurer::Install();
    engine::RegisterBuiltInComponents();
    RegisterUIComponents();
    RegisterDialogViews();
    RegisterGameScreens();
    RegisterLocaleComponents();
    RegisterMenus();
    if (!engine::SpriteCatalogFile::Install("ui")) {
      error = "no UI art in " + app::DefaultPackagePath().string();
      return;
    }
    engine::Node* ui = engine::Node::Create("UI");
    engine::Node::Create("CanvasRoot", ui);
    engine::Node* camera = engine::Node::Create("UICamera", ui);
    camera->SetTag("uiCamera");
    camera->AddComponent<engine::Camera>();
    TipsManager::InstallHooks();
    GameUIHooks::InstallProgressReports();

    peskel::GameConfigAll all;
    std::int32_t uid = 1;
    for (int w = 1; w <= kWorlds; ++w) {
      auto& world = all.worlds().emplace_back();
      world.SetUId(w);
      world.SetNeedUnlock(true);
      world.SetUnlockStar(w <= kFinished + 1 ? 0 : 20 * w);
      world.SetWorldName("world " + std::to_string(w));
      for (int i = 0; i < kLevels; ++i, ++uid) {
        auto& level = all.levels().emplace_back();
        level.SetUId(uid);
        level.SetWorldId(w);
        level.SetSuccessCnt(3);
        level.SetGameTime(90);
      }
    }
    const auto bytes = peskel::WriteGameConfigTable(all);
    PeskelConfig::GetSingleton().LoadData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    GameMgr::Instance().gameType = GameType::LUMORA;
    PrefsManager::inst().Initialize(false, std::nullopt);
    GameData& data = GameData::Instance();
    data.Init();
    for (int w = 1; w <= kFinished; ++w)
      for (int i = 0; i < kLevels; ++i) data.SetLevelCompleted(GameType::LUMORA, w, i);
    data.GetGameInfo(GameType::LUMORA)->GetWorld(kFinished + 1)->IsUnlock = true;
    frame = std::make_unique<engine::OffscreenFrame>();
    // Once before measuring: the templates and pictures are loaded and cached.
    if (!Open()) error = "the map did not open with every card";
    Close();
  }
  ~Map() {
    frame.reset();
    engine::ResetHost();
    std::error_code ec;
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
  }

  static WorldSelectView* View() {
    engine::Node* root = UIManager::Instance().GetCanvasRoot();
    engine::Node* n = root ? root->Find(UIType::WorldSelectView.Name) : nullptr;
    return n ? n->GetComponent<WorldSelectView>() : nullptr;
  }
  bool Open() {
    ContextManager::Instance().Push(std::make_shared<WorldSelectContext>());
    app::StepHeadlessFrame(kFrame);
    WorldSelectView* view = View();
    return view && view->caches.size() == static_cast<std::size_t>(kWorlds);
  }
  void Close() {
    ContextManager::Instance().Pop(UIType::WorldSelectView, false);
    for (int i = 0; i < 20; ++i) app::StepHeadlessFrame(kFrame);
  }
};

Map& TheMap() {
  static Map map;
  return map;
}

void BM_MapOpen(benchmark::State& s) {
  Map& map = TheMap();
  if (!map.error.empty()) {
    s.SkipWithError(map.error.c_str());
    return;
  }
  for (auto _ : s) {
    if (!map.Open()) s.SkipWithError("the map did not open with every card");
    s.PauseTiming();
    map.Close();
    s.ResumeTiming();
  }
  s.counters["worlds"] = kWorlds;
}
BENCHMARK(BM_MapOpen)->Unit(benchmark::kMillisecond);

void BM_MapOpenAndDraw(benchmark::State& s) {
  Map& map = TheMap();
  if (!map.error.empty() || !map.frame->ok()) {
    s.SkipWithError(map.error.empty() ? "no offscreen frame" : map.error.c_str());
    return;
  }
  for (auto _ : s) {
    map.Open();
    map.frame->Render();
    benchmark::DoNotOptimize(map.frame->pixels());
    s.PauseTiming();
    map.Close();
    s.ResumeTiming();
  }
  if (const char* shot = std::getenv("LUMORA_BENCH_SHOT")) {
    map.Open();
    map.frame->Render();
    map.frame->Screenshot(shot);
    map.Close();
  }
}
BENCHMARK(BM_MapOpenAndDraw)->Unit(benchmark::kMillisecond);

void BM_MapEntryFrames(benchmark::State& s) {
  Map& map = TheMap();
  if (!map.error.empty()) {
    s.SkipWithError(map.error.c_str());
    return;
  }
  int frames = 0;
  double worst = 0;
  for (auto _ : s) {
    s.PauseTiming();
    map.Open();
    s.ResumeTiming();
    // Until every card is made and shown (at most 5 s).
    WorldSelectView* view = Map::View();
    auto allIn = [view] {
      for (const auto& card : view->caches)
        if (!card || !card->activeSelf()) return false;
      return true;
    };
    for (int i = 0; i < 150 && !allIn(); ++i, ++frames) {
      const auto start = std::chrono::steady_clock::now();
      app::StepHeadlessFrame(kFrame);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      worst = std::max(worst, took.count());
    }
    s.PauseTiming();
    map.Close();
    s.ResumeTiming();
  }
  s.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  s.counters["per_frame_ms"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  s.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_MapEntryFrames)->Unit(benchmark::kMillisecond);

void BM_MapCardsAnimatingFrame(benchmark::State& s) {
  Map& map = TheMap();
  if (!map.error.empty()) {
    s.SkipWithError(map.error.c_str());
    return;
  }
  map.Open();
  // The screen's cards come in 0.01 s x their index apart: far down the map that is seconds.
  for (int i = 0; i < 150; ++i) app::StepHeadlessFrame(kFrame);
  WorldSelectView* view = Map::View();
  for (const auto& card : view->caches)
    if (!card) {
      s.SkipWithError("not every card was made");
      return;
    }
  int frames = 0;
  for (auto _ : s) {
    // Every card starts its entry again before the clip (0.3 s) is over.
    if (frames++ % 8 == 0) {
      s.PauseTiming();
      for (const auto& card : view->caches)
        if (auto* animator = card->GetComponent<engine::Animator>()) animator->Play("OnEnter", -1, 0);
      s.ResumeTiming();
    }
    app::StepHeadlessFrame(kFrame);
  }
  s.counters["animated_cards"] = static_cast<double>(view->caches.size());
  map.Close();
}
BENCHMARK(BM_MapCardsAnimatingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
