#pragma once
// A stage for the menus' tests: the real view templates of the content package (with the UI
// art catalog) under a "CanvasRoot" with a camera tagged "uiCamera", a configuration of the
// worlds a test asks for, a fresh player, empty "Home" and "GameLUMORA" scenes for the flow,
// and the tips and log lines seen.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestHost.h"
#include "UIScene.h"
#include "config/GameConfigTable.h"
#include "config/PeskelConfig.h"
#include "launch/scenes/GameUIHooks.h"
#include "launch/scenes/SceneMgr.h"
#include "locale/LocalizedText.h"
#include "battle/BattleRegistration.h"
#include "cash/CashRegistration.h"
#include "menus/MenusRegistration.h"
#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "play/GameMgr.h"
#include "play/GameScreens.h"
#include "progress/GameData.h"
#include "progress/PrefsGameInfo.h"
#include "progress/PrefsManager.h"
#include "ui/ContextManager.h"
#include "ui/DialogViews.h"
#include "ui/HUIEventManager.h"
#include "ui/NetworkErrorView.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"
#include "ui/UIManager.h"

namespace menus_test {

struct WorldPlan {
  std::int32_t levels = 12;
  bool needUnlock = true;
  std::int32_t unlockStar = 0;
};

class MenusTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::RegisterBuiltInComponents();
    RegisterUIComponents();
    RegisterDialogViews();
    RegisterGameScreens();
    RegisterLocaleComponents();
    RegisterMenus();
    RegisterCash();    // the red packet button home carries
    RegisterBattle();  // the battle button home carries
    for (const char* scene : {SceneMgr::HOME_SCENE, SceneMgr::GAME_SCENE})
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) {});
    engine::Paths::SetPackagePath(testsupport::ContentPackagePath());
    ASSERT_TRUE(engine::SpriteCatalogFile::Install("ui"));
    engine::Node::DontDestroyOnLoad(testsupport::MakeUIScene().root);
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    log = std::make_unique<engine::LogCapture>();
    TipsManager::InstallHooks();
    GameUIHooks::InstallProgressReports();
    SceneMgr::Instance()->Initialize();
  }

  void TearDown() override {
    engine::Device::Reset();
    log.reset();
    HostTest::TearDown();
  }

  // The game's configuration of these worlds (ids from 1, level uIds running on from 1) and
  // a new player on it, past the tutorial.
  void Start(const std::vector<WorldPlan>& worlds) {
    peskel::GameConfigAll all;
    std::int32_t uid = 1;
    for (std::size_t w = 0; w < worlds.size(); ++w) {
      auto& world = all.worlds().emplace_back();
      world.SetUId(static_cast<std::int32_t>(w + 1));
      world.SetNeedUnlock(worlds[w].needUnlock);
      world.SetUnlockStar(worlds[w].unlockStar);
      world.SetWorldName("world " + std::to_string(w + 1));
      for (std::int32_t i = 0; i < worlds[w].levels; ++i, ++uid) {
        auto& level = all.levels().emplace_back();
        level.SetUId(uid);
        level.SetWorldId(world.uId());
        level.SetSuccessCnt(3);
        level.SetGameTime(90);
        level.SetGroupId(1);
        level.SetGroupName("g1");
        level.SetGroupIndex(uid);
      }
    }
    const auto bytes = peskel::WriteGameConfigTable(all);
    PeskelConfig::GetSingleton().LoadData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    GameMgr::Instance().gameType = GameType::LUMORA;
    PrefsManager::inst().Initialize(false, std::nullopt);
    GameData::Instance().Init();
    Record().IsGuide = true;
  }

  static PrefsGameInfo& Record() { return *GameData::Instance().GetGameInfo(GameType::LUMORA); }

  // Marks the first `count` levels of a world completed.
  static void Complete(std::int32_t worldId, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) GameData::Instance().SetLevelCompleted(GameType::LUMORA, worldId, i);
  }

  ContextManager& Stack() { return ContextManager::Instance(); }

  template <class T>
  T* View(const UIType& type) {
    engine::Node* root = UIManager::Instance().GetCanvasRoot();
    engine::Node* n = root ? root->Find(type.Name) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
  }

  const UIType* TopType() {
    auto top = Stack().PeekOrNull();
    return top ? &top->ViewType() : nullptr;
  }

  // The tips shown so far (the tips manager logs each one).
  std::vector<std::string> Tips() const {
    std::vector<std::string> out;
    for (const auto& line : log->Lines())
      if (line.text.rfind("Tip:", 0) == 0) out.push_back(line.text.substr(4));
    return out;
  }

  // How many levels the flow was asked to play, as "play game LUMORA <world> <index>".
  std::size_t Plays(std::int32_t world, std::int32_t index) const {
    return log->Count("play game LUMORA " + std::to_string(world) + " " + std::to_string(index));
  }
  std::size_t AllPlays() const { return log->Count("play game LUMORA "); }

  std::unique_ptr<engine::LogCapture> log;
};

}  // namespace menus_test
