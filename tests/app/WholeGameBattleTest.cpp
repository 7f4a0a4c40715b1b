// Battle mode in the whole game against the dev server (content, remote settings and the
// maker's service on loopback): the battle screen opens, a won fight raises the balance and
// shows in the history, a forced robbery comes by heartbeat with its notice, and the revenge
// page lists it and fights it back.
//
// It needs the dev server in the test program, so it builds with the battle tests (which
// link it); in a test program without the dev server this file is empty.

#if __has_include("devserver/ServiceModule.h")

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "battle/BattleManager.h"
#include "cash/RedPackageButton.h"
#include "cash/RedPacketManager.h"
#include "devserver/DevServer.h"
#include "devserver/ServiceBattle.h"
#include "devserver/ServiceModule.h"
#include "fixtures/WholeGame.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Settings.h"
#include "service/TavikDefine.h"
#include "service/TavikSDK.h"
#include "service/TavikTools.h"

namespace wholegame {
namespace {

class WholeGameBattleTest : public WholeGameTest {
protected:
  void SetUp() override {
    devserver::BattleControl::Instance().Reset();
    devserver::BattleSettings rules;
    rules.robberyChance = 0;  // robberies only when the test forces one
    devserver::BattleControl::Instance().Set(rules);
    WholeGameTest::SetUp();
    nlohmann::json settings = engine::ParseJson(ReadText(testsupport::ContentPackagePath() / "settings.json"));
    devserver::DevServerOptions options;
    options.content = testsupport::ContentPackagePath().parent_path() / "server";
    devserver::ServiceOptions service;
    service.key = settings.value("serviceKey", "");
    service.iv = settings.value("serviceIv", "");
    options.service = service;
    server = devserver::MakeDevServer(options);
    const std::optional<int> port = server->Start(0);
    ASSERT_TRUE(port) << "the dev server did not start";
    const std::string base = "http://127.0.0.1:" + std::to_string(*port);
    settings["contentServerUrl"] = base;
    settings["remoteConfigUrl"] = base;
    settings["serviceBaseUrl"] = base + TavikDefine::kApiPath;
    engine::Settings::SetValues(settings);
    // Screenshots for a look at the screens, when asked for.
    if (const char* dir = std::getenv("LUMORA_BATTLE_SHOTS")) shots = dir;
  }
  void TearDown() override {
    if (server) server->Stop();
    WholeGameTest::TearDown();
    devserver::BattleControl::Instance().Reset();
  }

  // Frames with a short real pause each until `ready` holds, at most `seconds` of real time.
  bool StepReal(const std::function<bool(const nlohmann::json&)>& ready, double seconds = 30) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      if (ready(Dump())) return true;
      app::StepHeadlessFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return ready(Dump());
  }
  static const nlohmann::json& Battle(const nlohmann::json& s) { return s["sections"]["battle"]; }
  static std::string Top(const nlohmann::json& s) {
    return s["contexts"].empty() ? "" : s["contexts"].back().get<std::string>();
  }
  void Shot(const std::string& name) {
    if (shots.empty()) return;
    std::filesystem::create_directories(shots);
    EXPECT_EQ(RunScript("screenshot " + (shots / (name + ".png")).string() + "\n"), "");
  }
  template <class F>
  static void Rules(F change) {
    devserver::BattleSettings s = devserver::BattleControl::Instance().Get();
    change(s);
    devserver::BattleControl::Instance().Set(s);
  }
  // Taps the first active node of that name.
  void Tap(const std::string& node) { EXPECT_EQ(RunScript("tapnode " + node + "\nframes 2\n"), "") << node; }

  std::unique_ptr<devserver::DevServer> server;
  std::filesystem::path shots;
};

TEST_F(WholeGameBattleTest, AWonFightARobberyByHeartbeatAndARevenge) {
  // The launch fetches the remote settings, which start the service; the login follows.
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return Battle(s)["inited"] == true && TavikSDK::inst().isLogin;
  }, 60)) << Dump().dump(2);
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return IsPlaying(s); }, 60));
  const int start = TavikSDK::inst().UserData().totalCash;

  Rules([](devserver::BattleSettings& s) {
    s.outcome = "win";
    s.stake = 150;
  });
  ASSERT_EQ(RunScript("call battle open\n"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return Top(s) == "BattleMainContext" && Battle(s)["group"].is_object();
  })) << Dump().dump(2);
  Advance(0.2);
  Shot("battle-main-fight");
  const nlohmann::json group = Battle(Dump())["group"];
  EXPECT_EQ(Battle(Dump())["leftBattleCnt"], 5);

  // A fight: the first row's button, the sweep, the stop, the result.
  Tap("BtnBattle");
  ASSERT_EQ(Top(Dump()), "BattleGameContext");
  Advance(0.1);
  Shot("battle-fight");
  Tap("BtnPause");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return Top(s) == "DialogContext"; }, 5));
  Advance(0.4);
  Shot("battle-win");
  const nlohmann::json won = Dump();
  EXPECT_EQ(won["dialog"]["content"], "+1.50元");
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, start + 150);
  RedPackageButton* button = RedPacketManager::GetSingleton().redPackageButton.get();
  if (button && button->txt) {
    EXPECT_EQ(button->txt->text(), TavikTools::GetMoneyString(start + 150, true)) << "the balance shown";
  }
  EXPECT_EQ(Battle(won)["leftBattleCnt"], 4);
  Tap("BtnOk");

  // The history lists it, once the stand-in has taken the report.
  ASSERT_TRUE(StepReal([&](const nlohmann::json&) {
    const nlohmann::json d = Dump();
    return Top(d) == "BattleMainContext";
  }, 5));
  Advance(0.5);  // the dialog's exit animation
  ASSERT_EQ(RunScript("tapnode BtnHistory\nframes 2\n"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return Top(s) == "BattleHistoryContext" && Battle(s)["history"].is_object() && !Battle(s)["history"]["list"].empty();
  })) << Dump().dump(2);
  Advance(0.2);
  Shot("battle-history");
  const nlohmann::json history = Battle(Dump())["history"];
  EXPECT_EQ(history["list"][0]["credit"], 150);
  EXPECT_EQ(history["list"][0]["name"], group["list"][0]["name"]);
  EXPECT_TRUE(state->NodeCentre("HistoryItem").has_value()) << "a row shows it";
  ASSERT_EQ(RunScript("key back\nframes 2\n"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return Top(s) == "BattleMainContext"; }, 5));

  // A robbery, forced at the stand-in, arrives with the next heartbeat.
  Rules([](devserver::BattleSettings& s) {
    s.robNext = true;
    s.robCredit = 50;
    s.back = "win";
  });
  const int beforeRobbery = TavikSDK::inst().UserData().totalCash;
  ASSERT_EQ(RunScript("call battle heart\n"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return s["dialog"].is_object() && s["dialog"]["title"] == "通知";
  })) << Dump().dump(2);
  Advance(0.4);
  Shot("battle-notice");
  const nlohmann::json notice = Dump();
  EXPECT_NE(notice["dialog"]["content"].get<std::string>().find("0.50元"), std::string::npos)
      << notice["dialog"]["content"];
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, beforeRobbery - 50);

  // The notice leads to the battle screen; the revenge page lists the robbery.
  Tap("BtnOk");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return Top(s) == "BattleMainContext"; }, 5));
  Advance(0.5);
  Tap("TgRevenge");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return Battle(s)["revenges"].is_object() && Battle(s)["revenges"]["list"].size() == 1;
  })) << Dump().dump(2);
  Advance(0.2);
  Shot("battle-main-revenge");
  EXPECT_EQ(Battle(Dump())["revenges"]["list"][0]["type"], 1);

  // The revenge, fixed as won by the stand-in, takes the amount back.
  Tap("BtnBattle");
  ASSERT_EQ(Top(Dump()), "BattleGameContext");
  Tap("BtnPause");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return Top(s) == "DialogContext"; }, 5));
  EXPECT_EQ(Dump()["dialog"]["content"], "+0.50元");
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, beforeRobbery);
  Tap("BtnOk");
  Advance(0.5);
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return Battle(s)["revenges"]["list"][0]["type"] == 2;
  }));
  // The stand-in has it fought back.
  ASSERT_EQ(RunScript("key back\nframes 2\n"), "");
  Advance(0.5);
  ASSERT_EQ(RunScript("call battle open 1\n"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return Top(s) == "BattleMainContext" && Battle(s)["revenges"]["list"][0]["type"] == 2;
  })) << Dump().dump(2);
  EXPECT_FALSE(state->NodeCentre("BtnBattle").has_value()) << "no revenge button on a fought-back row";
}

// The losing side: the failure dialog, for a look.
TEST_F(WholeGameBattleTest, ALostFightShowsTheFailureDialog) {
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    return Battle(s)["inited"] == true && TavikSDK::inst().isLogin && IsPlaying(s);
  }, 60));
  Rules([](devserver::BattleSettings& s) { s.outcome = "lose"; });
  ASSERT_EQ(RunScript("call battle open\n"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return Battle(s)["group"].is_object(); }));
  Advance(0.2);
  const int start = TavikSDK::inst().UserData().totalCash;
  Tap("BtnBattle");
  Tap("BtnPause");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return Top(s) == "DialogContext"; }, 5));
  Advance(0.4);
  Shot("battle-failed");
  EXPECT_EQ(Dump()["dialog"]["content"], "+0.00元");
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, start);
  Tap("BtnOk");
  Advance(0.3);
  EXPECT_TRUE(state->NodeCentre("Result").has_value()) << "the row shows its result";
}

}  // namespace
}  // namespace wholegame

#endif
