#include "FlowTestSupport.h"

#include "AnalyticsRecords.h"
#include "UIScene.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "config/ConfigRect.h"
#include "config/GameConfigTable.h"
#include "config/PeskelConfig.h"
#include "launch/scenes/GameUIHooks.h"
#include "launch/scenes/SceneMgr.h"
#include "menus/MenusRegistration.h"
#include "platform/Engine.h"
#include "platform/core/Clock.h"
#include "platform/core/Host.h"
#include "platform/io/Paths.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "platform/widgets/Camera.h"
#include "play/GameMgr.h"
#include "play/LumoraManager.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "ui/BaseView.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"

namespace flowtest {
namespace {

// Every view of these tests: shows on enter, hides on exit, nothing else.
class StandInView : public BaseView {};

// Keeps what lies between the last slash and the first dot after it, so "View/Menus/HomeView.x"
// gives "HomeView". Without a slash, npos + 1 wraps to 0 and the search starts at the beginning.
std::string ViewName(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

// Level ids run on across worlds: with {{4}, {4}} the second world holds ids 5 to 8. Groups are
// cut from these ids too, so one group can span worlds. groupSize must not be zero.
peskel::GameConfigAll Table(const std::vector<WorldPlan>& worlds, std::int32_t groupSize) {
  peskel::GameConfigAll all;
  std::int32_t uid = 1;
  for (std::size_t w = 0; w < worlds.size(); ++w) {
    auto& world = all.worlds().emplace_back();
    world.SetUId(static_cast<std::int32_t>(w + 1));
    world.SetNeedUnlock(true);
    for (std::int32_t i = 0; i < worlds[w].levels; ++i, ++uid) {
      auto& level = all.levels().emplace_back();
      // With a groupSize of 3, id 4 gives group 3 / 3 + 1 = 2 and group index 3 % 3 + 1 = 1.
      std::int32_t group = (uid - 1) / groupSize + 1;
      level.SetUId(uid);
      level.SetWorldId(world.uId());
      level.SetSuccessCnt(uid == 1 ? 3 : 5);
      level.SetGameTime(90);
      level.SetGroupId(group);
      level.SetGroupName("g" + std::to_string(group));
      level.SetGroupIndex((uid - 1) % groupSize + 1);
    }
  }
  return all;
}

void FlowTest::SetUp() {
  HostTest::SetUp();
  Prepare();
}

// Acts as a new launch: progress stored with SaveData is found again by the next Start. The clock
// returns to the test epoch at UTC+8, and Tips() begins empty because Prepare replaces the log
// capture.
void FlowTest::Restart() {
  engine::ResetHost();
  engine::Clock::SetUtcMilliseconds(testsupport::kTestEpochMs);
  engine::Clock::SetLocalOffset(8 * 3600);
  Prepare();
}

void FlowTest::Prepare() {
  engine::RegisterBuiltInComponents();
  RegisterUIComponents();
  RegisterViewComponent<StandInView>("FlowStandInView");
  RegisterMenus();  // going home opens the home screen's context
  UseStandInViews();
  for (const char* scene : {SceneMgr::HOME_SCENE, SceneMgr::GAME_SCENE})
    engine::SceneManager::RegisterScene(scene, [](engine::Scene&) {});

  engine::Node* ui = testsupport::MakeUIScene().root;
  // The tests switch between home and play, and the UI root has to outlive those scene loads.
  engine::Node::DontDestroyOnLoad(ui);

  // Capturing begins before the hooks are installed, so their first lines are included.
  log_ = std::make_unique<engine::LogCapture>();
  TipsManager::InstallHooks();
  GameUIHooks::InstallProgressReports();
  SceneMgr::Instance()->Initialize();
}

void FlowTest::TearDown() {
  HostTest::TearDown();
  // Released last, so the capture still exists while the base class tears down.
  log_.reset();
}

std::vector<std::string> FlowTest::Tips() const {
  const std::string prefix = "Tip:";
  std::vector<std::string> out;
  for (const auto& line : log_->Lines())
    if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size()));
  return out;
}

void FlowTest::Start(const peskel::GameConfigAll& table) {
  std::vector<std::uint8_t> bytes = peskel::WriteGameConfigTable(table);
  PeskelConfig::GetSingleton().LoadData(std::string(bytes.begin(), bytes.end()));
  // A failed ASSERT returns from Start only; the calling test still runs on.
  ASSERT_NE(PeskelConfig::getConfig(), nullptr);
  GameMgr::Instance().gameType = GameType::LUMORA;
  PrefsManager::inst().Initialize(false, std::nullopt);
  // Needs the table and the preferences in place, because restoring stored progress can recreate
  // generated levels from the configured ones.
  GameData::Instance().Init();
  ASSERT_NE(GameData::Instance().GetGameInfo(GameType::LUMORA), nullptr);
  GiveRects();
}

void FlowTest::GiveRects() {
  for (IConfigLevel* level : LumoraManager::Instance().Levels()) {
    // The list holds interface pointers; an entry of another type casts to null and is skipped.
    // Rectangles already present are kept.
    auto* record = dynamic_cast<peskel::GameConfigLevel*>(level);
    if (record && record->GetRects().empty()) record->SetRects({peskel::ConfigRect{}});
  }
}

void FlowTest::Settle(int frames) {
  // Starting a level can append generated ones after Start's own pass, so empty rectangles are
  // filled again before the queued start runs.
  GiveRects();
  Frames(frames);
}

std::vector<nlohmann::json> FlowTest::Events(const std::string& event) const {
  return testsupport::AnalyticsEvents("TalkingData", event);
}

std::vector<std::string> FlowTest::EventNames() const {
  std::vector<std::string> out;
  for (const auto& record : testsupport::AnalyticsEvents("TalkingData")) out.push_back(record["event"].get<std::string>());
  return out;
}

void FlowTest::UseStandInViews() {
  engine::Templates::SetSource([](const std::string& path) -> std::optional<std::string> {
    // Only paths beginning with "View/" get a template, a single node named after the view; for
    // others the source supplies none.
    if (path.rfind("View/", 0) != 0) return std::nullopt;
    return R"({"root": {"name": ")" + ViewName(path) + R"(", "components": [{"type": "FlowStandInView"}]}})";
  });
}

std::string FlowTest::ActiveScene() const { return engine::SceneManager::GetActiveScene().name(); }

}  // namespace flowtest
