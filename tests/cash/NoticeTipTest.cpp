// The notice ticker: invented withdrawals every few seconds while allowed, none while the
// play is paused or the cash service is off.

#include <regex>

#include "CashFixture.h"
#include "analytics/RemoteConfig.h"
#include "cash/NoticeTip.h"

namespace cash_test {
namespace {

// Puts the ticker on the canvas for a player past the tutorial and samples the line it shows while
// time runs. Watch collects the texts that appear, and the tests compare that list under normal
// play, during a pause and with the service or the setting off. The wording of the amount is
// checked directly through NextNotice, without waiting.
class NoticeTipTest : public CashTest {
protected:
  void SetUp() override {
    CashTest::SetUp();
    GameData::Instance().SetHasFinishTutorial(true);
    engine::Node* node = engine::Templates::Instantiate("View/RedPackage/NoticeTip.prefab",
                                                        UIManager::Instance().GetCanvasRoot());
    ASSERT_NE(node, nullptr);
    tip = node->GetComponent<NoticeTip>();
    ASSERT_NE(tip, nullptr);
  }

  // The notices that came while `seconds` passed.
  std::vector<std::string> Watch(double seconds) {
    std::vector<std::string> seen;
    for (double t = 0; t < seconds; t += 0.1) {
      Run(0.1, 0.05);
      const LoopText* line = tip->curTxt.get();
      const std::string now = line ? line->Value() : "";
      // A line that stays up over many samples is recorded once. A line already showing when the
      // watch starts is recorded too.
      if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    return seen;
  }

  NoticeTip* tip = nullptr;
};

TEST_F(NoticeTipTest, NoticesComeEveryFewSecondsWithASixDigitUserAndTheConfiguredAmount) {
  const std::vector<std::string> seen = Watch(12);
  ASSERT_GE(seen.size(), 2u);
  // Gaps of 5 s give at least two notices in 12 s, gaps of 1.8 s at most about seven; eight leaves
  // some room.
  EXPECT_LE(seen.size(), 8u) << "1.8 to 5 s apart";
  const std::regex form("用户[0-9]{6}提现100元成功。");
  for (const std::string& s : seen) EXPECT_TRUE(std::regex_match(s, form)) << s;
  EXPECT_TRUE(tip->root->activeSelf());
}

TEST_F(NoticeTipTest, TheAmountIsRoundedToCentsInItsShortestForm) {
  // Equal minimum and maximum pin the random amount, so 12.345 has to come out as 12.35 and,
  // below, 50 without decimals.
  ASSERT_TRUE(RemoteConfig::Init(R"({"tavikConfig": {"RedPackMinValue": 12.345, "RedPackMaxValue": 12.345}})"));
  EXPECT_TRUE(std::regex_match(tip->NextNotice(), std::regex("用户[0-9]{6}提现12.35元成功。"))) << tip->NextNotice();
  ASSERT_TRUE(RemoteConfig::Init(R"({"tavikConfig": {"RedPackMinValue": 50, "RedPackMaxValue": 50}})"));
  EXPECT_TRUE(std::regex_match(tip->NextNotice(), std::regex("用户[0-9]{6}提现50元成功。"))) << tip->NextNotice();
}

TEST_F(NoticeTipTest, TheTickerStopsWhilePausedAndGoesOnAfterwards) {
  ASSERT_FALSE(Watch(6).empty());
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_PAUSE);
  const LoopText* line = tip->curTxt.get();
  const std::string before = line ? line->Value() : "";
  const std::vector<std::string> paused = Watch(12);
  // The last line may stay on screen during the pause, so one entry is allowed if it is the old
  // text. The 12 s exceed the longest gap, so a running ticker would show.
  EXPECT_TRUE(paused.size() <= 1 && (paused.empty() || paused[0] == before)) << "no new notice while paused";
  Message::Send(MsgType::GAME_PLAY_STATE, MsgSubType::GAME_RESUME);
  const std::vector<std::string> resumed = Watch(6);
  ASSERT_FALSE(resumed.empty());
  EXPECT_NE(resumed.back(), before);
}

TEST_F(NoticeTipTest, NothingShowsWithoutTheCashServiceOrTheSetting) {
  Service(false, false);
  EXPECT_TRUE(Watch(8).empty());
  // The service is back on, so only the setting can keep the ticker silent now.
  Service(true, true);
  ASSERT_TRUE(RemoteConfig::Init(R"({"tavikConfig": {"ActiveNotice": false}})"));
  EXPECT_TRUE(Watch(8).empty());
}

}  // namespace
}  // namespace cash_test
