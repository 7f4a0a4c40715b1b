// The battle model against the service stand-in: groups and their counters, fights and
// revenges with the balance and the reports, heartbeats, the add pause, the version sent and
// the day change.

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/BattleDefine.h"
#include "battle/BattleInfo.h"
#include "platform/core/Clock.h"
#include "platform/io/PlayerPrefs.h"
#include "service/AesUtil.h"
#include "ui/Message.h"

namespace battletest {
namespace {

using devserver::BattleSettings;

// While no group is stored, a reply fills the remaining counts and the maxima. With a group
// stored, a reply updates the maxima and the signature but keeps the remaining counts and the
// opponents. Going from 5 and 3 to 8 and 1 therefore leaves 5 fights and 3 additions, even though
// 3 is then above the maximum of 1.
TEST_F(BattleTest, AFirstGroupSetsTheCountsALaterOneOnlyTheMaximaAndKeepsTheOpponents) {
  Rules([](BattleSettings& s) {
    s.dayCount = 5;
    s.videoCount = 3;
  });
  Group();
  const BattleInfo& info = M().UserData();
  ASSERT_TRUE(info.lastNetInfo);
  EXPECT_EQ(info.leftBattleCnt, 5);
  EXPECT_EQ(info.leftAddCnt, 3);
  EXPECT_EQ(info.MaxBattleCnt, 5);
  EXPECT_EQ(info.MaxAddCnt, 3);
  // A copy, because info refers to the live record that the second reply is about to change.
  const BattleInfos first = *info.lastNetInfo;
  ASSERT_EQ(first.list.size(), 6u);

  Rules([](BattleSettings& s) {
    s.dayCount = 8;
    s.videoCount = 1;
  });
  const std::any reply = Await(OPERATION::BATTLE_INFOS, [] { M().RequestBattleInfos(); });
  // The pointer form of any_cast gives null for an empty payload or another type, so a failed
  // request ends in the assertion instead of an exception.
  const auto* second = std::any_cast<BattleInfos>(&reply);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(info.MaxBattleCnt, 8);
  EXPECT_EQ(info.MaxAddCnt, 1);
  EXPECT_EQ(info.leftBattleCnt, 5) << "the remaining counts stay";
  EXPECT_EQ(info.leftAddCnt, 3);
  EXPECT_EQ(info.lastNetInfo->sig, second->sig) << "the signature follows the reply";
  // Without two different signatures the check before this one could pass on an old value.
  EXPECT_NE(second->sig, first.sig);
  ASSERT_EQ(info.lastNetInfo->list.size(), first.list.size());
  for (std::size_t i = 0; i < first.list.size(); ++i) EXPECT_EQ(info.lastNetInfo->list[i].name, first.list[i].name);

  // Stored as it is.
  const BattleInfo stored = engine::ParseJson(engine::PlayerPrefs::GetString(BattleInfo::KEY)).get<BattleInfo>();
  EXPECT_EQ(stored.MaxBattleCnt, 8);
  EXPECT_EQ(stored.leftBattleCnt, 5);
  ASSERT_TRUE(stored.lastNetInfo);
  EXPECT_EQ(stored.lastNetInfo->list[0].name, first.list[0].name);
}

// A lost fight is settled locally: it uses up one of the 5 fights and marks the opponent, but
// neither the balance nor the service learns of it.
TEST_F(BattleTest, ALostFightCostsAFightAndSendsNothing) {
  Rules([](BattleSettings& s) { s.outcome = "lose"; });
  Group();
  GiveBalance(500);
  auto reports = Listen(OPERATION::BATTLE_START);
  // A copy of the row is passed in, so the mark checked below shows that the manager finds and
  // updates its own stored row.
  BattleUserInfo opponent = M().UserData().lastNetInfo->list[0];
  M().RequestBattlePlayer(opponent);
  EXPECT_EQ(M().UserData().leftBattleCnt, 4);
  EXPECT_EQ(Balance(), 500);
  EXPECT_TRUE(M().UserData().lastNetInfo->list[0].hasBattle) << "the stored row is marked";
  // The result is ignored because running out the half second is the expected outcome; it gives a
  // wrongly sent report time to arrive.
  PumpUntil([&] { return !reports->got.empty(); }, 0.5);
  EXPECT_TRUE(reports->got.empty()) << "no report of a lost fight";
  // Asks the service's side as well, so a report that went out without a reply message would still
  // be noticed.
  Histories(false);
  ASSERT_TRUE(M().battleHistorys);
  EXPECT_EQ(M().battleHistorys->totalBattle, 0);
  EXPECT_EQ(StandInBalance(), 500);
}

// The client adds the stake by itself and then reports it, so both sides must arrive at 1000 + 150
// = 1150 separately. The history fetched afterwards shows what the service recorded.
TEST_F(BattleTest, AWonFightOf150AddsItAndReportsTypeZeroWith150) {
  Rules([](BattleSettings& s) {
    s.outcome = "win";
    s.stake = 150;
  });
  Group();
  GiveBalance(1000);
  BattleUserInfo opponent = M().UserData().lastNetInfo->list[2];
  const std::any reply = Await(OPERATION::BATTLE_START, [&] {
    M().RequestBattlePlayer(opponent);
    // Checked inside the send step, before replies are pumped, so the new balance cannot have come
    // from the service.
    EXPECT_EQ(Balance(), 1150) << "the balance moves at once";
  });
  const auto* result = std::any_cast<BattleResult>(&reply);
  ASSERT_NE(result, nullptr) << "the stand-in accepted the report";
  EXPECT_EQ(result->credit, 150);
  EXPECT_EQ(result->total, 1150);
  EXPECT_EQ(StandInBalance(), 1150);
  EXPECT_EQ(M().UserData().leftBattleCnt, 4);
  Histories(false);
  ASSERT_TRUE(M().battleHistorys);
  ASSERT_EQ(M().battleHistorys->list.size(), 1u);
  EXPECT_EQ(M().battleHistorys->list[0].type, BattleDefine::TYPE_FIGHT);
  EXPECT_EQ(M().battleHistorys->list[0].credit, 150);
  EXPECT_EQ(M().battleHistorys->list[0].name, opponent.name);
  EXPECT_EQ(M().battleHistorys->totalBattle, 1);
}

// A revenge lost or won, with a group stored or none (after a day change): the report goes
// out either way (sig 0 stands for "no group") and the stand-in accepts it.
struct RevengeCase {
  // Becomes the end of the test's name, so only letters, digits and underscores are allowed.
  const char* name;
  bool backWins;
  bool groupStored;
};
class BattleRevengeTest : public BattleTest, public ::testing::WithParamInterface<RevengeCase> {};

// Plays a robbery and the answer to it. The forced robbery takes 200 of 1000; winning the revenge
// brings the balance back to 1000, and losing it leaves 800. Unlike a lost ordinary fight, a lost
// revenge is reported too, with credit 0.
TEST_P(BattleRevengeTest, IsReportedAndMarksTheEntry) {
  const RevengeCase c = GetParam();
  Rules([&](BattleSettings& s) {
    s.back = c.backWins ? "win" : "lose";
    // Makes the next heartbeat report a robbery, which overrides the zero chance set by the
    // fixture.
    s.robNext = true;
    s.robCredit = 200;
  });
  GiveBalance(1000);
  Heart();
  EXPECT_EQ(Balance(), 800) << "the robbery took its amount";
  if (c.groupStored) Group();
  // Guards the premise of the case: the heartbeat and the robbery must not have stored a group by
  // themselves.
  ASSERT_EQ(M().UserData().lastNetInfo.has_value(), c.groupStored);
  Histories(true);
  ASSERT_TRUE(M().revengeHistorys);
  ASSERT_EQ(M().revengeHistorys->list.size(), 1u);
  // A reference to the live entry, so the change of type made by the request is visible through
  // it. It is not used after the second Histories call, which fetches the list anew.
  HistoryUserInfo& entry = M().revengeHistorys->list[0];
  // An entry that can still be avenged carries TYPE_DELETED; the revenge turns it into
  // TYPE_FIGHT_BACK.
  EXPECT_EQ(entry.type, BattleDefine::TYPE_DELETED);
  EXPECT_EQ(entry.credit, 200);
  // Compared relative to this value, because the count has a different origin with and without a
  // stored group.
  const int before = M().UserData().leftBattleCnt;

  const std::any reply = Await(OPERATION::BATTLE_START, [&] { M().RequestRevengePlayer(entry); });
  const auto* result = std::any_cast<BattleResult>(&reply);
  ASSERT_NE(result, nullptr) << "the stand-in accepted the revenge";
  EXPECT_EQ(result->credit, c.backWins ? 200 : 0);
  EXPECT_EQ(entry.type, BattleDefine::TYPE_FIGHT_BACK);
  EXPECT_EQ(Balance(), c.backWins ? 1000 : 800);
  EXPECT_EQ(StandInBalance(), c.backWins ? 1000 : 800);
  EXPECT_EQ(M().UserData().leftBattleCnt, before - 1);
  Histories(true);
  ASSERT_EQ(M().revengeHistorys->list.size(), 1u);
  EXPECT_EQ(M().revengeHistorys->list[0].type, BattleDefine::TYPE_FIGHT_BACK) << "marked at the stand-in too";
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleRevengeTest,
                         ::testing::Values(RevengeCase{"LostWithoutGroup", false, false},
                                           RevengeCase{"LostWithGroup", false, true},
                                           RevengeCase{"WonWithoutGroup", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A heartbeat's status: 10 and 12 change nothing; 11 shows the notice (with credit 0 the
// balance stays); 11 with an amount takes it.
struct HeartCase {
  const char* name;
  int status;
  int credit;  // a forced robbery's amount; -1: none forced
  bool notice;
  int balanceAfter;
};
class BattleHeartTest : public BattleTest, public ::testing::WithParamInterface<HeartCase> {};

// One heartbeat is sent and its reply alone decides what happens. A robbery of 120 lowers 1000 to
// 880 and shows a notice; a robbery of 0 shows the notice but leaves the balance as it is.
TEST_P(BattleHeartTest, ActsOnlyOnARobbery) {
  const HeartCase c = GetParam();
  Rules([&](BattleSettings& s) {
    s.heartStatus = c.status;
    s.robCredit = c.credit;
  });
  GiveBalance(1000);
  Heart();
  EXPECT_EQ(Balance(), c.balanceAfter);
  DialogContext* dialog = TopDialog();
  if (!c.notice) {
    EXPECT_EQ(dialog, nullptr);
    return;
  }
  ASSERT_NE(dialog, nullptr) << "the notice is shown";
  // Compares addresses, since a view type is identified by its one shared object and not by its
  // contents.
  EXPECT_EQ(&dialog->ViewType(), &UIType::BattleNotifyView);
  EXPECT_EQ(dialog->title, "通知");
  // Amounts are whole hundredths and shown with two decimals, so 120 reads as 1.20 and 0 as 0.00.
  EXPECT_NE(dialog->content.find(c.credit > 0 ? "1.20元" : "0.00元"), std::string::npos) << dialog->content;
  engine::Node* view = ui.canvasRoot->Find(UIType::BattleNotifyView.Name);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->activeInHierarchy());
  // Its confirm opens the battle screen on the fight page.
  ASSERT_TRUE(dialog->onOk);
  // Called directly in place of a tap on the button. The top of the view stack is read again
  // afterwards because the confirm puts another context there.
  dialog->onOk();
  auto* main = dynamic_cast<BattleMainContext*>(ContextManager::Instance().PeekOrNull().get());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->page, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, BattleHeartTest,
                         ::testing::Values(HeartCase{"Safe", 10, -1, false, 1000},
                                           HeartCase{"AlreadyReported", 12, -1, false, 1000},
                                           HeartCase{"RobbedOfNothing", 11, 0, true, 1000},
                                           HeartCase{"Robbed", 11, 120, true, 880}),
                         [](const auto& info) { return std::string(info.param.name); });

// The gap between heartbeats lies in a range, so the test reads the chosen gap from the manager
// and steps around it instead of assuming a fixed time.
TEST_F(BattleTest, HeartbeatsComeEveryNineToElevenMinutesOfRealTimeOnlyWithAToken) {
  auto hearts = Listen(OPERATION::BATTLE_HEART);
  M().StartHeart();
  ASSERT_TRUE(PumpUntil([&] { return hearts->got.size() == 1; })) << "the first goes out at once";
  // In seconds: 540 is nine minutes and included, 660 is eleven minutes and excluded.
  EXPECT_GE(M().heartTimeDt, 540);
  EXPECT_LT(M().heartTimeDt, 660);
  const double next = M().lastHeartSendTime + M().heartTimeDt;
  // Stops one second before the heartbeat is due; the 1.5 s that follow pass the due time by half
  // a second.
  Run(next - engine::Time::realtimeSinceStartup() - 1.0, 0.5);
  EXPECT_EQ(hearts->got.size(), 1u) << "none before its time";
  Run(1.5, 0.5);
  EXPECT_TRUE(PumpUntil([&] { return hearts->got.size() == 2; }));

  UserSetting::SetToken("");
  const double last = M().lastHeartSendTime;
  // 700 s is longer than the largest possible gap, so at least one heartbeat would have fallen due
  // in this time.
  Run(700, 1.0);
  EXPECT_EQ(M().lastHeartSendTime, last) << "no token, no heartbeat";
}

// An addition starts a pause of 20 minutes. After 61 s, 1200 - 61 = 1139 s remain, shown as
// "18:59". The counts are set by hand, so no group has to be requested.
TEST_F(BattleTest, TheAddPauseShowsMinutesAndSecondsLeft) {
  BattleInfo& info = M().UserData();
  info.leftAddCnt = 1;
  info.leftBattleCnt = 0;
  EXPECT_TRUE(M().CanAddCnt());
  M().AddBattleCnt();
  EXPECT_EQ(info.leftAddCnt, 0);
  EXPECT_EQ(info.leftBattleCnt, 1);
  engine::Clock::AdvanceMilliseconds(61000);
  EXPECT_EQ(M().GetAddCntLeftTime(), "18:59");
  EXPECT_FALSE(M().CanAddCnt());
  // Brings the total to 20 minutes less 1 ms. The rest is cut down to whole seconds and reads
  // "00:00", whereas an empty text means that the pause is over.
  engine::Clock::AdvanceMilliseconds(20 * 60 * 1000 - 61000 - 1);
  EXPECT_EQ(M().GetAddCntLeftTime(), "00:00") << "the last millisecond still waits";
  engine::Clock::AdvanceMilliseconds(1);
  EXPECT_EQ(M().GetAddCntLeftTime(), "");
  // True although leftAddCnt is 0: CanAddCnt looks at the pause and not at the remaining
  // additions. AddBattleCnt checks those itself, which is why the call below changes nothing.
  EXPECT_TRUE(M().CanAddCnt());
  M().AddBattleCnt();
  EXPECT_EQ(info.leftBattleCnt, 1) << "no addition left";
}

// One fight and a lowered leftAddCnt move both counts away from their full values of 5 and 3, so
// the refill at midnight can be seen in each.
TEST_F(BattleTest, TheDayChangeWhileRunningRefillsTheCountsAndStoresThem) {
  Group();
  BattleUserInfo opponent = M().UserData().lastNetInfo->list[0];
  M().RequestBattlePlayer(opponent);
  M().UserData().leftAddCnt = 1;
  M().UserData().SaveData();
  // Shared with the listener, which is not removed here, so the counter stays valid even if the
  // message is sent after the test body has ended.
  auto tomorrow = std::make_shared<int>(0);
  Message::AddListener(MsgType::TOMORROW_COMMING, Message::Listener([tomorrow](const std::any&) { ++*tomorrow; }));

  // One minute before local midnight nothing happens; just after it the day turns.
  const std::int64_t now = engine::Clock::LocalNow().ms;
  // The remainder is the time already passed today. At 23:00 it is 82800000, which leaves 3600000
  // ms, or one hour.
  const std::int64_t untilMidnight = 86400000 - now % 86400000;
  engine::Clock::AdvanceMilliseconds(untilMidnight - 60000);
  Frames(2);
  EXPECT_EQ(*tomorrow, 0);
  EXPECT_EQ(M().UserData().leftBattleCnt, 4);
  // From one minute before midnight this lands one second after it. The frames that follow are
  // needed because the day change is noticed while the game runs and not when the clock moves.
  engine::Clock::AdvanceMilliseconds(61000);
  Frames(2);
  EXPECT_EQ(*tomorrow, 1);
  EXPECT_EQ(M().UserData().leftBattleCnt, 5);
  EXPECT_EQ(M().UserData().leftAddCnt, 3);
  EXPECT_FALSE(M().UserData().lastNetInfo) << "a new group is needed";
  // The reset is in the store at once, so an end of the app now does not lose it.
  const BattleInfo stored = engine::ParseJson(engine::PlayerPrefs::GetString(BattleInfo::KEY)).get<BattleInfo>();
  EXPECT_EQ(stored.leftBattleCnt, 5);
  EXPECT_EQ(stored.leftAddCnt, 3);
  EXPECT_FALSE(stored.lastNetInfo);
  Frames(5);
  EXPECT_EQ(*tomorrow, 1) << "once per day";
}

// Covers a day change that happens while the app is closed: nothing runs at midnight, so reading
// the stored record has to notice the new day.
TEST_F(BattleTest, TheNextStartAfterANightRefillsTheCountsAndDropsTheGroup) {
  Group();
  BattleUserInfo opponent = M().UserData().lastNetInfo->list[0];
  M().RequestBattlePlayer(opponent);
  // A second fight against the same opponent costs a fight as well, so 5 goes down to 3.
  M().RequestBattlePlayer(opponent);
  ASSERT_EQ(M().UserData().leftBattleCnt, 3);
  // Must come before the Reset below, after which the record has to be read from what was saved.
  ASSERT_TRUE(engine::PlayerPrefs::Save());

  // Read again as at a start: the same day keeps everything, the next day resets.
  std::optional<BattleInfo> sameDay = BattleInfo::ReadData();
  ASSERT_TRUE(sameDay);
  EXPECT_EQ(sameDay->leftBattleCnt, 3);
  EXPECT_TRUE(sameDay->lastNetInfo);
  // Ten hours must carry the clock past local midnight, so this works only if the test clock
  // stands at 14:00 or later.
  engine::Clock::AdvanceMilliseconds(10 * 3600 * 1000);
  engine::PlayerPrefs::Reset();
  std::optional<BattleInfo> nextDay = BattleInfo::ReadData();
  ASSERT_TRUE(nextDay);
  EXPECT_EQ(nextDay->leftBattleCnt, 5);
  EXPECT_EQ(nextDay->leftAddCnt, 3);
  EXPECT_FALSE(nextDay->lastNetInfo);
}

// The count is text where a number is expected, so the record cannot be converted. ReadData then
// returns nothing, moves the raw text to the key ending in ".bad" and removes the original, so the
// next start does not trip over it again and the data can still be looked at.
TEST_F(BattleTest, AStoredRecordThatDoesNotReadIsKeptAside) {
  engine::PlayerPrefs::SetString(BattleInfo::KEY, R"({"leftBattleCnt": "three"})");
  EXPECT_FALSE(BattleInfo::ReadData());
  EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(BattleInfo::KEY) + ".bad"), R"({"leftBattleCnt": "three"})");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(BattleInfo::KEY));
}

// Calls the reply handlers directly with an empty payload, as after a failed request, and with
// payloads of the wrong type. Each handler has to check what it got before touching the stored
// group, the lists or the view stack.
TEST_F(BattleTest, AFailedOrForeignReplyChangesNothing) {
  Group();
  const BattleInfos before = *M().UserData().lastNetInfo;
  M().onBattleInfos(std::any{});
  M().onBattleInfos(std::any{std::string("not a group")});
  M().onBattleHeart(std::any{BattleInfos{}});
  M().onRevengeInfo(std::any{});
  EXPECT_EQ(M().UserData().lastNetInfo->sig, before.sig);
  EXPECT_FALSE(M().revengeHistorys);
  EXPECT_EQ(TopDialog(), nullptr);
}

// The times 300, 100, 300, 200 belong to c, a, d, b. Sorting by time gives a, b and then the two
// entries at 300, where c must stay ahead of d as it was in the input. An unstable sort could swap
// them.
TEST_F(BattleTest, ListsAreSortedByTimeKeepingTheOrderOfEqualTimes) {
  HistoryInfos infos;
  infos.list = {{0, 1, 300, "c", 0, 0}, {0, 2, 100, "a", 0, 0}, {0, 3, 300, "d", 0, 0}, {0, 4, 200, "b", 0, 0}};
  M().onBattleHistory(std::any{infos});
  ASSERT_TRUE(M().battleHistorys);
  std::string order;
  for (const auto& e : M().battleHistorys->list) order += e.name;
  EXPECT_EQ(order, "abcd");
}

// The version text without its dots, as the service sees it.
class BattleVersionTest : public servicetest::ServiceTest {};

TEST_F(BattleVersionTest, Version2010IsSentAs2010) {
  std::string body;
  // The handler stores the request body in a local variable. The test reads it only after the
  // reply has arrived, so the handler has finished writing by then.
  servicetest::ScriptedServer server([&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    res.set_content(servicetest::ScriptedServer::Body({{"code", 200}, {"msg", ""}, {"data", nullptr}}), "application/json");
  });
  // Removing the dots from "2.0.10" joins the parts to 2010. The parts are not padded, so the last
  // one simply contributes its two digits.
  UseService(BaseUrlOf(server.port()), {{"appVersion", "2.0.10"}});
  RegisterBattle();
  UserSetting::SetToken("t");
  TavikSDK::inst().Init(true);
  auto replies = Listen(OPERATION::BATTLE_INFOS);
  BattleManager::GetSingleton().RequestBattleInfos();
  ASSERT_TRUE(PumpUntil([&] { return !replies->got.empty(); }));
  // The body travels encrypted, so it is decrypted with the test key and vector before it is
  // parsed.
  const auto plain = AesUtil::decryptWithAES(servicetest::kKey, body, servicetest::kIv);
  ASSERT_TRUE(plain);
  // Compares the whole object, so the version has to be a number and the only field in the
  // request.
  EXPECT_EQ(engine::ParseJson(*plain), nlohmann::json({{"version", 2010}}));
}

}  // namespace
}  // namespace battletest
