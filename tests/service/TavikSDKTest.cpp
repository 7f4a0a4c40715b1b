// The SDK facade and the cash account against the dev server's service stand-in on loopback.

#include <gtest/gtest.h>

#include "AnalyticsRecords.h"
#include "ServiceTestSupport.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "service/BaseConfig.h"
#include "service/TavikHttp.h"
#include "service/TavikUserData.h"
#include "service/UserSetting.h"
#include "util/Singleton.h"

namespace servicetest {
namespace {

using nlohmann::json;

// Counts the requests of an operation by their "_SEND" analytics events, which lets a test show
// that a call sent nothing.
std::size_t Sent(const std::string& op) { return testsupport::AnalyticsEvents("TalkingData", op + "_SEND").size(); }

class TavikSDKTest : public ServiceTest {};

// The reply's token ends up in two places, under a key of its own and inside the stored account
// record, and both must agree with the message. 10000 is the default withdrawal amount of
// StartStandIn.
TEST_F(TavikSDKTest, FreshPlayerLogsInAndKeepsTheAccountAndToken) {
  StartStandIn();
  TavikSDK::inst().Init(true);
  auto login = Listen(OPERATION::START_USER_ACCOUNT);
  TavikSDK::inst().Login();
  ASSERT_TRUE(PumpUntil([&] { return !login->got.empty(); }));
  const auto* account = login->Last<UserAccountSettings>();
  ASSERT_NE(account, nullptr);
  EXPECT_TRUE(account->newUser);
  EXPECT_EQ(account->redraw, 10000);
  EXPECT_TRUE(TavikSDK::inst().isLogin);
  EXPECT_EQ(TavikSDK::inst().UserData().redrawCash, 10000);
  EXPECT_FALSE(UserSetting::Token().empty());
  EXPECT_EQ(engine::PlayerPrefs::GetString(UserSetting::kTokenKey), account->token);
  const json stored = json::parse(engine::PlayerPrefs::GetString(TavikUserData::kStoreKey));
  EXPECT_EQ(stored["token"], account->token);
  EXPECT_EQ(stored["redrawCash"], 10000);
}

TEST_F(TavikSDKTest, LoginAfterALoginSendsNothing) {
  StartStandIn();
  LoggedIn();
  ASSERT_EQ(Sent("START_USER_ACCOUNT"), 1u);
  // Registered after the first login, so the inbox would hold nothing but messages of the second
  // one.
  auto login = Listen(OPERATION::START_USER_ACCOUNT);
  TavikSDK::inst().Login();
  // Gives a request sent by mistake some frames to show itself before the checks.
  Frames(5);
  EXPECT_EQ(TavikHttp::inst().InFlight(), 0u);
  EXPECT_EQ(Sent("START_USER_ACCOUNT"), 1u);
  EXPECT_TRUE(login->got.empty());
}

TEST_F(TavikSDKTest, SwitchedOffNothingIsSentAndNoMessageComes) {
  StartStandIn();
  TavikSDK::inst().Init(false);
  auto query = Listen(OPERATION::QUERY_REWARD);
  auto login = Listen(OPERATION::START_USER_ACCOUNT);
  TavikSDK::inst().Login();
  TavikSDK::inst().QueryReward();
  TavikSDK::inst().PerformRedraw("p", "1", "n");
  Run(1.0);
  EXPECT_TRUE(query->got.empty());
  EXPECT_TRUE(login->got.empty());
  EXPECT_EQ(TavikHttp::inst().InFlight(), 0u);
  EXPECT_TRUE(testsupport::AnalyticsEvents("TalkingData").empty());
  EXPECT_FALSE(TavikSDK::inst().isWorking());
}

// Asking for the service is not enough: without an address Init(true) leaves isEnable false and
// names the missing setting in the log.
TEST_F(TavikSDKTest, WithoutAServiceUrlTheServiceStaysOff) {
  UseService("");
  engine::LogCapture log;
  TavikSDK::inst().Init(true);
  EXPECT_FALSE(TavikSDK::inst().isEnable);
  EXPECT_TRUE(log.Contains("serviceBaseUrl"));
}

TEST_F(TavikSDKTest, StoredAccountReadsBackWithoutTheRewardBeingOpened) {
  engine::PlayerPrefs::SetString(TavikUserData::kStoreKey,
                                 R"({"token":"stored-token","totalCash":900,"curRewardCash":250,"redrawCash":10000})");
  // Reading does more than return the record: it also hands the stored token to UserSetting. The
  // offered reward of 250 comes back as 0, while the banked 900 is kept and shown as 9.00 yuan.
  const auto data = TavikUserData::ReadData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->curRewardCash, 0);
  EXPECT_EQ(data->totalCash, 900);
  EXPECT_EQ(UserSetting::Token(), "stored-token");
  EXPECT_EQ(data->GetTotalCashStr(), "9.00元");
}

TEST_F(TavikSDKTest, UnreadableStoredAccountIsKeptAsideAndReadsAsNone) {
  // The text lacks its closing brace, so it cannot be parsed. ReadData moves it to the key with
  // ".bad" added, which keeps the data and lets the next read start without it.
  engine::PlayerPrefs::SetString(TavikUserData::kStoreKey, R"({"totalCash":"lots")");
  EXPECT_EQ(TavikUserData::ReadData(), nullptr);
  EXPECT_EQ(engine::PlayerPrefs::GetString(std::string(TavikUserData::kStoreKey) + ".bad"), R"({"totalCash":"lots")");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(TavikUserData::kStoreKey));
}

TEST_F(TavikSDKTest, DeviceRecordIsMadeOnceFromThePluginsDeviceId) {
  UseService("");
  TavikSDK::SetDeviceIdProvider([] { return "dev-42"; });
  // The advertising id is the device id followed by a tick count. 621355968000000000 ticks lie
  // between year 1 and 1970, and each millisecond of the test's clock adds 10000.
  const PostUserInfo first = TavikSDK::inst().CreatePostUser();
  // 100-nanosecond ticks from 0001-01-01 to the test's clock.
  EXPECT_EQ(first.advertisingId, "dev-42" + std::to_string(621355968000000000LL + testsupport::kTestEpochMs * 10000));
  EXPECT_EQ(first.location, "CN");
  EXPECT_EQ(first.product, 1);
  // Derived from the "1.0.12" that UseService sets as appVersion.
  EXPECT_EQ(first.version, 1012);
  EXPECT_EQ(first.uuid.size(), 36u);
  // The second call must return the stored record, so a changed provider has no effect on it.
  TavikSDK::SetDeviceIdProvider([] { return "another"; });
  const PostUserInfo again = TavikSDK::inst().CreatePostUser();
  EXPECT_EQ(again.advertisingId, first.advertisingId);
  EXPECT_EQ(again.uuid, first.uuid);
  const json stored = json::parse(engine::PlayerPrefs::GetString(TavikSDK::kPostUserKey));
  EXPECT_EQ(stored["uuid"], first.uuid);
}

TEST_F(TavikSDKTest, DeviceRecordWithoutADeviceIdUsesAGuid) {
  // The lambda only throws, so its return type has to be spelled out; otherwise it would be
  // deduced as void. The exception must not leave CreatePostUser.
  TavikSDK::SetDeviceIdProvider([]() -> std::string { throw std::runtime_error("no plugin"); });
  const PostUserInfo info = TavikSDK::inst().CreatePostUser();
  // A GUID in text form has 32 digits and 4 hyphens, the first hyphen at index 8. It is generated
  // separately from uuid, so the two differ.
  ASSERT_EQ(info.advertisingId.size(), 36u);
  EXPECT_EQ(info.advertisingId[8], '-');
  EXPECT_NE(info.advertisingId, info.uuid);
  EXPECT_TRUE(testsupport::AnalyticsEvents("TalkingData", "RED_ADID_ISNULL").empty());
}

TEST_F(TavikSDKTest, RedPacketIsOfferedBankedOnceAndTheBalanceFollowsTheService) {
  StartStandIn();
  LoggedIn();
  // Starts at a value no reward has, so a callback that is not run fails the check for 25.
  float bankedYuan = -1;
  TavikSDK::SetRedPacketEvents({{}, {}, [&](float reward, const std::string& source, const std::string& result) {
                                  bankedYuan = reward;
                                  EXPECT_EQ(source, "OPEN_RED");
                                  EXPECT_EQ(result, "success");
                                }});
  auto query = Listen(OPERATION::QUERY_REWARD);
  TavikSDK::inst().UserData().hasUnopenReward = true;
  TavikSDK::inst().QueryReward();
  ASSERT_TRUE(PumpUntil([&] { return !query->got.empty(); }));
  const auto* offer = query->Last<BaseResponseInfo>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->credit, 2500);  // a quarter of the way to the withdrawal amount
  EXPECT_EQ(TavikSDK::inst().UserData().curRewardCash, 2500);
  EXPECT_FALSE(TavikSDK::inst().UserData().hasUnopenReward);

  auto bank = Listen(OPERATION::PERFORM_REWARD);
  TavikSDK::inst().PerformReward();
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, 2500);  // at once, before the reply
  ASSERT_TRUE(PumpUntil([&] { return !bank->got.empty(); }));
  ASSERT_NE(bank->Last<BaseResponseInfo>(), nullptr);
  // The reply's total replaces the local one. Were it added to the amount already banked, this
  // would be 5000.
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, 2500);
  EXPECT_FLOAT_EQ(bankedYuan, 25.0f);

  // The same offer again: refused; the local addition stays until a good reply.
  engine::LogCapture log;
  // curRewardCash is still 2500, so the call adds it again and gives 5000 locally. The service
  // answers 409, and a failed reply leaves the local sum alone until the query below restores
  // 2500.
  TavikSDK::inst().PerformReward();
  ASSERT_TRUE(PumpUntil([&] { return bank->got.size() == 2; }));
  EXPECT_FALSE(bank->got[1].has_value());
  EXPECT_TRUE(log.Contains("Tip:网络异常:[409]: "));
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, 5000);
  TavikSDK::inst().QueryReward();
  ASSERT_TRUE(PumpUntil([&] { return query->got.size() == 2; }));
  EXPECT_EQ(TavikSDK::inst().UserData().totalCash, 2500);
}

TEST_F(TavikSDKTest, WithdrawalStoresTheDetailsAndAsksAtOnce) {
  // A small withdrawal amount of 1000, which the test later reaches by setting the balance through
  // the control address.
  StartStandIn(1000);
  LoggedIn();
  std::string redrawSource;
  TavikSDK::SetRedPacketEvents({{}, [&](const std::string& source) { redrawSource = source; }, {}});
  auto redraw = Listen(OPERATION::PERFORM_REDRAW);

  // Below the withdrawal amount: refused with its code; the details are kept for next time.
  TavikSDK::inst().PerformRedraw("pay@example", "13800000000", "张三");
  EXPECT_EQ(redrawSource, "ClickRedraw");
  // The request is already under way before any frame has been stepped, and the details are in the
  // store by then as well.
  EXPECT_EQ(TavikHttp::inst().InFlight(), 1u);
  const json stored = json::parse(engine::PlayerPrefs::GetString(TavikUserData::kStoreKey));
  EXPECT_EQ(stored["alipay"], "pay@example");
  EXPECT_EQ(stored["phoneNumber"], "13800000000");
  EXPECT_EQ(stored["name"], "张三");
  ASSERT_TRUE(PumpUntil([&] { return !redraw->got.empty(); }));
  EXPECT_FALSE(redraw->got[0].has_value());

  // At the amount: under review, with an order number in the history.
  const json accounts = json::parse(httplib::Client(StandInUrl()).Get("/_control/service")->body)["accounts"];
  ASSERT_EQ(accounts.size(), 1u);
  auto set = httplib::Client(StandInUrl())
                 .Post("/_control/service?set_total=" + std::to_string(accounts[0]["id"].get<int>()) + ":1000", "",
                       "text/plain");
  ASSERT_TRUE(set);
  ASSERT_EQ(set->status, 200) << set->body;
  TavikSDK::inst().PerformRedraw("pay@example", "13800000000", "张三");
  ASSERT_TRUE(PumpUntil([&] { return redraw->got.size() == 2; }));
  const auto* reply = redraw->Last<BaseResponseInfo>();
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->status, BaseConfig::STATUS_RED_REACH_ING);
  EXPECT_EQ(reply->text, BaseConfig::TEXT_RED_REACH_ING);
  // The whole balance of 1000 has gone into the withdrawal.
  EXPECT_EQ(reply->total, 0);
  EXPECT_EQ(TavikSDK::inst().UserData().status, BaseConfig::STATUS_RED_REACH_ING);

  auto history = Listen(OPERATION::REDRAW_HISTORY);
  TavikSDK::inst().RedrawHistory();
  ASSERT_TRUE(PumpUntil([&] { return !history->got.empty(); }));
  const auto* list = history->Last<std::vector<RedrawHistoryData>>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_FALSE((*list)[0].redrawM.empty());

  // The server's command finishes it.
  auto res = httplib::Client(StandInUrl()).Post("/_control/service?redraw_done=" + (*list)[0].redrawM, "", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The client is not told when the order is finished; it learns the new status from the reply to
  // its next query.
  auto query = Listen(OPERATION::QUERY_REWARD);
  TavikSDK::inst().QueryReward();
  ASSERT_TRUE(PumpUntil([&] { return !query->got.empty(); }));
  EXPECT_EQ(TavikSDK::inst().UserData().status, BaseConfig::STATUS_RED_REACH_FINISH);
}

TEST_F(TavikSDKTest, NextRunSpeaksWithTheStoredTokenBeforeItsLogin) {
  StartStandIn();
  LoggedIn();
  const std::string token = UserSetting::Token();
  // A new run: the objects go, the store stays.
  engine::PlayerPrefs::Save();
  // Destroying the singletons drops the SDK object with its login state, and UserSetting is reset
  // separately. The preferences were saved just before, so Init can take the token from them.
  util::SingletonRegistry::DestroyAll();
  UserSetting::Reset();
  TavikSDK::inst().Init(true);
  EXPECT_EQ(UserSetting::Token(), token);
  EXPECT_FALSE(TavikSDK::inst().isLogin);
  auto query = Listen(OPERATION::QUERY_REWARD);
  TavikSDK::inst().QueryReward();
  ASSERT_TRUE(PumpUntil([&] { return !query->got.empty(); }));
  EXPECT_NE(query->Last<BaseResponseInfo>(), nullptr) << "the stand-in took the stored token";
}

TEST_F(TavikSDKTest, InitListenersRunOnceAtTheFirstInit) {
  UseService("http://127.0.0.1:9/next/api/app/fc/");
  int battleInits = 0;
  TavikSDK::SetInitListener("battle", [&] { ++battleInits; });
  TavikSDK::SetInitListener("battle", [&] { battleInits += 10; });  // replaces the first
  TavikSDK::inst().Init(true);
  TavikSDK::inst().Init(false);
  // Exactly 10 shows both rules: 11 would mean that the replaced listener also ran, and 20 that
  // the second Init ran the listener again.
  EXPECT_EQ(battleInits, 10);
  EXPECT_TRUE(TavikSDK::inst().isInited);
  EXPECT_FALSE(TavikSDK::inst().isEnable);  // stored on every call
}

}  // namespace
}  // namespace servicetest
