#pragma once
// A stage for the game screens' tests: the real screen templates of the content package (UI
// art catalog installed) under a "CanvasRoot" with a camera tagged "uiCamera", a small
// configuration of one world with three levels, the player data started fresh, and the flow
// manager standing on a level the way it does once a play has started.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AnalyticsRecords.h"
#include "TestHost.h"
#include "UIScene.h"
#include "config/GameConfigTable.h"
#include "config/PeskelConfig.h"
#include "platform/Engine.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/Node.h"
#include "platform/widgets/Camera.h"
#include "play/GameContext.h"
#include "play/GameMgr.h"
#include "play/GameScreens.h"
#include "play/GameView.h"
#include "progress/GameData.h"
#include "progress/PrefsGameInfo.h"
#include "progress/PrefsManager.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/DialogViews.h"
#include "ui/HUIEventManager.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"
#include "ui/UIManager.h"

namespace screen_test {

inline constexpr std::int32_t kWorldId = 1;
inline constexpr std::int32_t kLevelCount = 3;

class ScreenTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // The exit confirmation's flag is class-wide and outlives the host reset.
    DialogContext::isOpenExit = false;
    engine::RegisterBuiltInComponents();
    RegisterUIComponents();
    RegisterDialogViews();
    RegisterGameScreens();
    TipsManager::InstallHooks();
    engine::Paths::SetPackagePath(testsupport::ContentPackagePath());
    ASSERT_TRUE(engine::SpriteCatalogFile::Install("ui"));
    testsupport::MakeUIScene();
    LoadConfig();
    GameMgr& flow = GameMgr::Instance();
    flow.gameType = GameType::LUMORA;
    PrefsManager::inst().Initialize(false, std::nullopt);
    GameData::Instance().Init();
    flow.currentWorldId = kWorldId;
    flow.currentLevelIndex = 1;
  }

  static void LoadConfig() {
    peskel::GameConfigAll all;
    auto& world = all.worlds().emplace_back();
    world.SetUId(kWorldId);
    world.SetWorldName("world");
    for (int i = 0; i < kLevelCount; ++i) {
      auto& level = all.levels().emplace_back();
      level.SetUId(i + 1);
      level.SetWorldId(kWorldId);
      level.SetSuccessCnt(3);
      level.SetGameTime(90);
    }
    const auto bytes = peskel::WriteGameConfigTable(all);
    PeskelConfig::GetSingleton().LoadData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  static void SetTutorialDone(bool done) {
    PrefsGameInfo* record = GameData::Instance().GetGameInfo(GameType::LUMORA);
    ASSERT_NE(record, nullptr);
    record->IsGuide = done;
  }

  ContextManager& Stack() { return ContextManager::Instance(); }

  engine::Node* ViewNode(const UIType& type) {
    engine::Node* root = UIManager::Instance().GetCanvasRoot();
    return root ? root->Find(type.Name) : nullptr;
  }
  template <class T>
  T* View(const UIType& type) {
    engine::Node* n = ViewNode(type);
    return n ? n->GetComponent<T>() : nullptr;
  }

  // Contexts on the stack showing that descriptor.
  int CountOnStack(const UIType& type) {
    int n = 0;
    for (const auto& c : Stack().Contexts()) n += &c->ViewType() == &type ? 1 : 0;
    return n;
  }

  // Pushes the play screen and lets its entry animation end.
  GameView* OpenGameView(std::string title = {}) {
    Stack().Push(std::make_shared<GameContext>(std::move(title)));
    Run(1.0);
    return View<GameView>(UIType::GameView);
  }

  // The analytics records of that event as the TalkingData adapter wrote them.
  static std::vector<nlohmann::json> AnalyticsEvents(const std::string& event) {
    return testsupport::AnalyticsEvents("TalkingData", event);
  }

  static void SendTime(int secondsLeft, bool effect) {
    stUIEventParams p;
    p.int_param1 = secondsLeft;
    p.bool_param1 = effect;
    HUIEventManager::Instance().DispatchUIEvent(enUIEventID::Time_GamePlayTime, p);
  }
};

}  // namespace screen_test
