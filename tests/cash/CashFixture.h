#pragma once
// A stage for the red packet tests: the content package's templates and art under a
// "CanvasRoot" with a camera tagged "uiCamera", the cash components registered, a fresh
// player, and the service facade switched on and logged in by hand (no transport: replies
// are posted on the message bus as the transport posts them). Videos go through a stand-in
// whose callbacks the test plays; every GAME_PLAY_STATE sent is counted.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnalyticsRecords.h"
#include "TestHost.h"
#include "UIScene.h"
#include "cash/CashRegistration.h"
#include "cash/CashService.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "cash/RedPacketVideo.h"
#include "config/GameConfigTable.h"
#include "config/PeskelConfig.h"
#include "locale/LocalizedText.h"
#include "platform/Engine.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "platform/scene/Template.h"
#include "play/GameMgr.h"
#include "progress/GameData.h"
#include "progress/PrefsManager.h"
#include "ui/ContextManager.h"
#include "ui/DialogContext.h"
#include "ui/DialogViews.h"
#include "ui/Message.h"
#include "ui/MsgType.h"
#include "ui/TipsManager.h"
#include "ui/UIComponents.h"
#include "ui/UIManager.h"

namespace cash_test {

// The rewarded video as the tests play it.
struct FakeVideo {
  bool loaded = true;
  std::vector<std::string> requested;  // RequestReward sources
  std::vector<std::string> shown;      // ShowVideo sources
  RedPacketVideo::Callback onReward, onClosedOrFail, onFailed;
  bool lastIsResume = false;
};

class CashTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    DialogContext::isOpenExit = false;
    engine::RegisterBuiltInComponents();
    RegisterUIComponents();
    RegisterDialogViews();
    RegisterLocaleComponents();
    RegisterCash();
    TipsManager::InstallHooks();
    engine::Paths::SetPackagePath(testsupport::ContentPackagePath());
    ASSERT_TRUE(engine::SpriteCatalogFile::Install("ui"));
    testsupport::MakeUIScene();
    LoadConfig();
    GameMgr::Instance().gameType = GameType::LUMORA;  // the flow manager serves the configuration
    PrefsManager::inst().Initialize(false, std::nullopt);
    GameData::Instance().Init();
    Message::AddListener(MsgType::GAME_PLAY_STATE, Message::Listener([this](const std::any& p) {
      if (const auto* sub = std::any_cast<MsgSubType>(&p)) (*sub == MsgSubType::GAME_PAUSE ? pauses : resumes)++;
    }));
    InstallVideo();
    Service(true, true);
  }

  void TearDown() override {
    RedPacketVideo::Reset();
    TavikSDK::ResetHooks();
    HostTest::TearDown();
  }

  // One world of three levels: what the player data needs to start.
  static void LoadConfig() {
    peskel::GameConfigAll all;
    auto& world = all.worlds().emplace_back();
    world.SetUId(1);
    world.SetWorldName("world");
    for (int i = 0; i < 3; ++i) {
      auto& level = all.levels().emplace_back();
      level.SetUId(i + 1);
      level.SetWorldId(1);
      level.SetSuccessCnt(3);
      level.SetGameTime(90);
    }
    const auto bytes = peskel::WriteGameConfigTable(all);
    PeskelConfig::GetSingleton().LoadData(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  void InstallVideo() {
    RedPacketVideo fake;
    fake.isRewardAvaiable = [this](bool) { return video.loaded; };
    fake.requestReward = [this](const std::string& source) { video.requested.push_back(source); };
    fake.showVideo = [this](const std::string& source, RedPacketVideo::Callback onReward,
                            RedPacketVideo::Callback onClosed, RedPacketVideo::Callback onFailed, bool isResume) {
      if (!video.loaded) return false;
      video.shown.push_back(source);
      video.onReward = std::move(onReward);
      video.onClosedOrFail = std::move(onClosed);
      video.onFailed = std::move(onFailed);
      video.lastIsResume = isResume;
      return true;
    };
    RedPacketVideo::Install(std::move(fake));
  }

  // The facade switched on (or off) and logged in (or not), without a transport.
  static void Service(bool enabled, bool loggedIn) {
    TavikSDK& sdk = TavikSDK::inst();
    sdk.isEnable = enabled;
    sdk.isLogin = loggedIn;
  }
  static TavikUserData& Account() { return TavikSDK::inst().UserData(); }

  RedPacketManager& Manager() { return RedPacketManager::GetSingleton(); }
  ContextManager& Stack() { return ContextManager::Instance(); }

  // A red packet button on the canvas, adopted by the manager as a screen does.
  RedPackageButton* AdoptButton() {
    engine::Node* node = engine::Templates::Instantiate(RedPackageButton::TEMPLATE, UIManager::Instance().GetCanvasRoot());
    EXPECT_NE(node, nullptr);
    auto* button = node ? node->GetComponent<RedPackageButton>() : nullptr;
    Manager().OnRedPacketResumeUi(button);
    return button;
  }

  std::string TopContext() const {
    auto top = ContextManager::Instance().PeekOrNull();
    if (!top) return "";
    return top->ViewType().Name;
  }
  static std::string Tip() {
    if (!TipsManager::HasInstance() || !TipsManager::GetSingleton().curTip) return "";
    return TipsManager::GetSingleton().curTip->content;
  }
  template <class T>
  T* View(const UIType& type) {
    engine::Node* root = UIManager::Instance().GetCanvasRoot();
    engine::Node* n = root ? root->Find(type.Name) : nullptr;
    return n ? n->GetComponent<T>() : nullptr;
  }
  DialogContext* TopDialog() const { return dynamic_cast<DialogContext*>(ContextManager::Instance().PeekOrNull().get()); }

  static std::vector<nlohmann::json> Events(const std::string& event) {
    return testsupport::AnalyticsEvents("TalkingData", event);
  }

  static void Reply(OPERATION op, std::any payload) { Message::Send(op, std::move(payload)); }

  FakeVideo video;
  int pauses = 0;
  int resumes = 0;
};

}  // namespace cash_test
