// Red packets end to end: the whole game in the test process against lumora-devserver's
// service stand-in on 127.0.0.1 (accounts in a SQLite file of the test's folder). A fresh
// player logs in during the launch; the tutorial level offers a red packet, which opens
// after a video (the ad network of this build has no videos, so the video's callbacks are
// played by a stand-in), is banked, and the wallet shows the service's total; the balance
// survives a restart of game and server; a withdrawal at the amount is sent and the next
// visit shows the review notice. Afterwards neither the log nor the analytics file holds the
// token or the withdrawal details.
//
// Built into cash_app_tests (tests/cash/CMakeLists.txt), which links the dev server.

#ifdef LUMORA_CASH_APP_TESTS

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "cash/RedPacketVideo.h"
#include "devserver/DevServer.h"
#include "devserver/ServiceBattle.h"
#include "fixtures/WholeGame.h"
#include "platform/core/Log.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Settings.h"
#include "progress/GameData.h"
#include "service/TavikSDK.h"
#include "service/TavikTools.h"

namespace wholegame {
namespace {

constexpr const char* kPayAccount = "lumora.payer@example.test";
constexpr const char* kPhone = "13912345678";
constexpr const char* kName = "测试者";

class WholeGameCashTest : public WholeGameTest {
protected:
  void SetUp() override {
    logSink = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex);
      log.push_back(line);
    });
    WholeGameTest::SetUp();
    StartServer();
    PointGameAtServer();
    InstallVideo();
  }

  void TearDown() override {
    RedPacketVideo::Reset();
    if (server) server->Stop();
    devserver::BattleControl::Instance().Reset();
    WholeGameTest::TearDown();
    engine::Log::RemoveSink(logSink);
  }

  void StartServer() {
    devserver::DevServerOptions options;
    options.content = testsupport::ContentPackagePath().parent_path() / "server";
    const nlohmann::json package = engine::ParseJson(ReadText(testsupport::ContentPackagePath() / "settings.json"));
    devserver::ServiceOptions service;
    service.database = DataDir() / "service.sqlite3";
    service.key = package.at("serviceKey").get<std::string>();
    service.iv = package.at("serviceIv").get<std::string>();
    options.service = service;
    server = devserver::MakeDevServer(options);
    // No robbery by the battle side's chance while the wallet's amounts are checked.
    std::string error;
    ASSERT_TRUE(devserver::BattleControl::Instance().Apply("battle_robbery_chance", "0", error)) << error;
    port = server->Start(0);
    ASSERT_TRUE(port) << "the dev server did not start";
  }

  // The package's settings with the remote settings file and the service on the dev server
  // (no content server: the packaged world is played).
  void PointGameAtServer() {
    nlohmann::json settings = engine::ParseJson(ReadText(testsupport::ContentPackagePath() / "settings.json"));
    const std::string base = "http://127.0.0.1:" + std::to_string(*port);
    settings["remoteConfigUrl"] = base;
    settings["serviceBaseUrl"] = base + "/next/api/app/fc/";
    engine::Settings::SetValues(settings);
  }

  // The rewarded video: always loaded; its callbacks are played by the test.
  void InstallVideo() {
    RedPacketVideo fake;
    fake.isRewardAvaiable = [](bool) { return true; };
    fake.requestReward = [](const std::string&) {};
    fake.showVideo = [this](const std::string& source, RedPacketVideo::Callback onReward,
                            RedPacketVideo::Callback onClosed, RedPacketVideo::Callback, bool) {
      videoSources.push_back(source);
      videoReward = std::move(onReward);
      videoClosed = std::move(onClosed);
      return true;
    };
    RedPacketVideo::Install(std::move(fake));
  }

  // The game started again on the same data folder, as after the process ended.
  void RestartGame() {
    Reboot([this] {
      PointGameAtServer();
      InstallVideo();
    });
  }

  // Frames with a short real-time pause each (the server answers in real time), until
  // `ready` holds: at most `maxSeconds` of real time.
  bool StepReal(const std::function<bool(const nlohmann::json&)>& ready, double maxSeconds = 60) {
    const auto start = std::chrono::steady_clock::now();
    for (double t = 0; t <= 10 * maxSeconds; t += kFrame) {
      if (ready(Dump())) return true;
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(maxSeconds)) return false;
      app::StepHeadlessFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }
  void StepFor(double seconds) {
    double left = seconds;
    StepReal([&](const nlohmann::json&) { return (left -= kFrame) < 0; }, seconds + 5);
  }

  // What the stand-in keeps: {"accounts": [{id, total, offer}], "withdrawals": [...]}.
  nlohmann::json ServiceState() {
    httplib::Client client("127.0.0.1", *port);
    auto reply = client.Get("/_control/service");
    if (!reply || reply->status != 200) return nullptr;
    return engine::ParseJson(reply->body);
  }
  int ServiceTotal() {
    const nlohmann::json s = ServiceState();
    return s.is_object() && s["accounts"].size() == 1 ? s["accounts"][0]["total"].get<int>() : -1;
  }
  bool SetServiceTotal(int cents) {
    const nlohmann::json s = ServiceState();
    if (!s.is_object() || s["accounts"].size() != 1) return false;
    httplib::Client client("127.0.0.1", *port);
    const std::string query =
        "/_control/service?set_total=" + std::to_string(s["accounts"][0]["id"].get<int>()) + ":" + std::to_string(cents);
    auto reply = client.Post(query.c_str());
    return reply && reply->status == 200;
  }

  static const nlohmann::json& Cash(const nlohmann::json& s) { return s["sections"]["cash"]; }
  static bool LoggedIn(const nlohmann::json& s) { return Cash(s).is_object() && Cash(s)["login"] == true; }
  static bool OnTop(const nlohmann::json& s, const std::string& name) {
    return !s["contexts"].empty() && s["contexts"].back() == name;
  }
  std::string Tap(const std::string& node) { return RunScript("tapnode " + node + "\nframes 2\n"); }

  // Opens the wallet from the play screen's red packet button and waits for its entry.
  void OpenWallet() {
    ASSERT_EQ(Tap("RedPackageBtn"), "");
    ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return OnTop(s, "RedPackageContext3"); }, 10)) << Dump().dump(2);
    StepFor(0.6);
  }

  std::string LogText() {
    std::lock_guard<std::mutex> lock(logMutex);
    std::string all;
    for (const auto& line : log) all += line + "\n";
    return all;
  }

  std::unique_ptr<devserver::DevServer> server;
  std::optional<int> port;
  std::mutex logMutex;
  std::vector<std::string> log;
  int logSink = 0;
  std::vector<std::string> videoSources;
  RedPacketVideo::Callback videoReward, videoClosed;
};

TEST_F(WholeGameCashTest, ARedPacketOfTheFirstLevelOpensAfterAVideoBanksAndSurvivesARestart) {
  ASSERT_TRUE(StepReal(LoggedIn, 60)) << "a fresh player logs in during the launch: " << Dump().dump(2);
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return IsPlaying(s); }, 60)) << Dump().dump(2);
  ASSERT_EQ(ServiceState()["accounts"].size(), 1u) << "one account for the device";
  // The player's free packet is spent: this one needs a video.
  GameData::Instance().SetHasFreeRedPack(false);

  ASSERT_TRUE(StepReal([](const nlohmann::json& s) {
    const auto& st = s["play"]["statuses"];
    return !st.empty() && st[0] == "HandGuideClick";
  }, 20)) << Dump().dump(2);
  // The tutorial level has three differences: the offer comes with the second.
  for (int found = 0; found < 2; ++found) {
    EXPECT_EQ(RunScript("finddiff\nframes 2\n"), "");
    StepFor(1.5);
  }
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return OnTop(s, "RedPackageContext1"); }, 10)) << Dump().dump(2);
  EXPECT_TRUE(Dump()["play"]["isPause"].get<bool>()) << "the play waits for the red packet";
  StepFor(0.6);

  ASSERT_EQ(Tap("Open"), "");
  ASSERT_EQ(videoSources.size(), 1u) << "a video for the packet";
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return OnTop(s, "RedPackageContext2"); }, 20))
      << "the reward is asked when the video starts: " << Dump().dump(2);
  if (videoReward) videoReward();
  if (videoClosed) videoClosed();
  const int offered = Cash(Dump())["wallet"]["curRewardCash"].get<int>();
  EXPECT_GT(offered, 0);
  StepFor(0.6);

  ASSERT_EQ(Tap("Ok"), "");
  ASSERT_TRUE(StepReal([&](const nlohmann::json& s) {
    return OnTop(s, "RedPackageContext3") && ServiceTotal() == offered && Cash(s)["wallet"]["totalCash"] == offered;
  }, 20)) << Dump().dump(2);
  StepFor(0.6);
  EXPECT_EQ(Cash(Dump())["screen"]["balance"], TavikTools::GetMoneyString(offered, true)) << "the service's total";
  EXPECT_EQ(Tap("Close"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return IsPlaying(s) && !s["play"]["isPause"].get<bool>(); }, 10))
      << "the play goes on: " << Dump().dump(2);

  // Game and server end and start again on the same files: the balance is the service's.
  server->Stop();
  server.reset();
  StartServer();
  RestartGame();
  ASSERT_TRUE(StepReal(LoggedIn, 60)) << Dump().dump(2);
  EXPECT_EQ(Cash(Dump())["wallet"]["totalCash"], offered);
  EXPECT_EQ(ServiceState()["accounts"].size(), 1u) << "the same device, the same account";
}

TEST_F(WholeGameCashTest, AWithdrawalAtTheAmountIsUnderReviewOnTheNextVisitAndNothingPersonalIsRecorded) {
  ASSERT_TRUE(StepReal(LoggedIn, 60)) << Dump().dump(2);
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return IsPlaying(s); }, 60)) << Dump().dump(2);
  // The balance reaches the withdrawal amount; the next start's login brings it.
  ASSERT_TRUE(SetServiceTotal(10000));
  RestartGame();
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return LoggedIn(s) && Cash(s)["wallet"]["totalCash"] == 10000; },
                       60))
      << Dump().dump(2);
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return IsPlaying(s); }, 60)) << Dump().dump(2);
  StepFor(1.0);

  OpenWallet();
  ASSERT_EQ(Tap("Withdraw"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return OnTop(s, "RedPackageContext5"); }, 10)) << Dump().dump(2);
  StepFor(0.6);
  ASSERT_EQ(RunScript(std::string("call cash.form ") + kPayAccount + " " + kPhone + " " + kName + "\nframes 1\n"), "");
  ASSERT_EQ(Tap("Continue"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return OnTop(s, "DialogContext"); }, 10)) << Dump().dump(2);
  EXPECT_EQ(Dump()["dialog"]["content"], "一台手机只可绑定一个支付宝账号，绑定之后不可更改，请确认是否正确。");
  StepFor(0.6);
  ASSERT_EQ(Tap("BtnOk"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return s["tip"] == "提现成功,正在审核中"; }, 10)) << Dump().dump(2);
  ASSERT_TRUE(StepReal([&](const nlohmann::json& s) {
    return Cash(s)["wallet"]["status"] == 1 && ServiceState()["withdrawals"].size() == 1;
  }, 20)) << "the service took the withdrawal: " << Dump().dump(2);
  EXPECT_EQ(ServiceState()["withdrawals"][0]["amount"], 10000);
  StepFor(3.0);

  // The next visit: withdraw shows the review notice.
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return IsPlaying(s); }, 10)) << Dump().dump(2);
  OpenWallet();
  ASSERT_EQ(Tap("Withdraw"), "");
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return OnTop(s, "RedPackageContext4"); }, 10)) << Dump().dump(2);
  StepFor(0.6);
  EXPECT_EQ(Cash(Dump())["screen"]["view"], "RedPackageView4");
  EXPECT_EQ(Cash(Dump())["screen"]["hint"].get<std::string>().rfind("你有一笔100元提现正在审核处理中，若账号有误请联系", 0), 0u);

  // Nothing personal in the log or the analytics records of the whole run.
  const std::string token = TavikSDK::inst().UserData().token;
  ASSERT_FALSE(token.empty());
  const std::string analytics = ReadText(GameDataDir() / "analytics.jsonl");
  ASSERT_FALSE(analytics.empty());
  EXPECT_NE(analytics.find("RED_REDRAW_SEND"), std::string::npos) << "the withdrawal was recorded";
  const std::string logText = LogText();
  for (const std::string& secret : {token, std::string(kPayAccount), std::string(kPhone), std::string(kName)}) {
    EXPECT_EQ(logText.find(secret), std::string::npos) << "in the log: " << secret;
    EXPECT_EQ(analytics.find(secret), std::string::npos) << "in the analytics: " << secret;
  }
}

}  // namespace
}  // namespace wholegame

#endif  // LUMORA_CASH_APP_TESTS
