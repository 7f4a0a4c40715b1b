#pragma once
// The battle model and screens against the dev server's service stand-in on 127.0.0.1: the
// service logged in, the battle manager started by the service's init, the battle rules of
// the stand-in back at their defaults, and the game's real templates and art for the screens.

#include <algorithm>
#include <memory>
#include <string>

#include "ServiceTestSupport.h"
#include "UIScene.h"
#include "app/GameBoot.h"
#include "battle/BattleManager.h"
#include "battle/BattleRegistration.h"
#include "battle/BattleService.h"
#include "devserver/ServiceBattle.h"
#include "platform/io/Paths.h"
#include "platform/render/SpriteCatalogFile.h"
#include "ui/ContextManager.h"
#include "battle/BattleBaseContext.h"
#include "platform/core/Time.h"
#include "locale/LangFile.h"
#include "locale/LangProxy.h"
#include "platform/io/JsonRead.h"
#include <fstream>
#include <sstream>
#include "service/UserSetting.h"
#include "ui/DialogContext.h"
#include "ui/MsgType.h"

// The text components of templates (locale/LocalizedText.h, whose namespace UI meets
// OpenSSL's type of that name in this file).
void RegisterLocaleComponents();

namespace battletest {

class BattleTest : public servicetest::ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    devserver::BattleControl::Instance().Reset();
    // No robbery comes by chance: a test forces the ones it wants.
    Rules([](devserver::BattleSettings& s) { s.robberyChance = 0; });
    engine::Paths::SetPackagePath(testsupport::ContentPackagePath());
    RegisterLocaleComponents();
    RegisterBattle();
    engine::SpriteCatalogFile::Install("ui");
    ui = testsupport::MakeUIScene();
    LoadChineseTexts();
    standIn = &StartStandIn();
    LoggedIn();
    ASSERT_TRUE(BattleManager::GetSingleton().isInited) << "the service's init starts the battle model";
  }
  void TearDown() override {
    devserver::BattleControl::Instance().Reset();
    ServiceTest::TearDown();
  }

  // The game's Chinese texts (the text table's source) as the current language.
  static void LoadChineseTexts() {
    std::ifstream in(testsupport::SourcePath("tools/levelgen/lang.json"));
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json lang = engine::ParseJson(text.str());
    LangFile::Table table;
    for (const auto& [key, value] : lang.at("CHINESESIMPLIFIED").items()) table.emplace_back(key, value.get<std::string>());
    const std::vector<std::uint8_t> bytes = LangFile::Write({{"CHINESESIMPLIFIED", table}});
    LangProxy::Instance()->SetCurrentLang("CHINESESIMPLIFIED");
    LangProxy::Instance()->LoadText(std::string(bytes.begin(), bytes.end()));
  }

  static BattleManager& M() { return BattleManager::GetSingleton(); }

  template <class F>
  static void Rules(F change) {
    devserver::BattleSettings s = devserver::BattleControl::Instance().Get();
    change(s);
    devserver::BattleControl::Instance().Set(s);
  }

  // Sends a request and waits for its reply message; the payload (empty on failure).
  template <class Send>
  std::any Await(OPERATION op, Send send) {
    auto inbox = Listen(op);
    send();
    EXPECT_TRUE(PumpUntil([&] { return !inbox->got.empty(); })) << OperationName(op) << " got no reply";
    return inbox->got.empty() ? std::any{} : inbox->got.front();
  }
  void Group() {
    Await(OPERATION::BATTLE_INFOS, [] { M().RequestBattleInfos(); });
  }
  void Histories(bool isRevenge) {
    Await(isRevenge ? OPERATION::REVENGE_INFOS : OPERATION::BATTLE_HISTORY, [&] { M().RequestHistory(isRevenge); });
  }
  // A heartbeat and its reply.
  void Heart() {
    Await(OPERATION::BATTLE_HEART, [] { M().SendHeartMsg(); });
  }

  // The logged-in account's id at the stand-in, and a balance given to it there and here.
  std::int64_t AccountId() {
    auto q = standIn->router().database().Prepare("SELECT id FROM accounts ORDER BY id DESC LIMIT 1");
    return q.Step() ? q.Int(0) : 0;
  }
  void GiveBalance(int total) {
    const std::int64_t id = AccountId();
    standIn->router().accounts().AddToTotal(id, total - standIn->router().accounts().Total(id));
    TavikSDK::inst().UserData().totalCash = total;
  }
  int Balance() const { return TavikSDK::inst().UserData().totalCash; }
  int StandInBalance() { return standIn->router().accounts().Total(AccountId()); }

  // The top of the view stack, when it is a dialog.
  static DialogContext* TopDialog() {
    return dynamic_cast<DialogContext*>(ContextManager::Instance().PeekOrNull().get());
  }

  devserver::ServiceModule* standIn = nullptr;
  testsupport::UIScene ui;
};

}  // namespace battletest
