/*
 * Checks how tracked events are recorded on disk and delivered to a collector over HTTP. An event
 * goes to the record file at once and, when a collector is set, also waits in an outbox file until
 * a batch with it is accepted. The tests compare what a local collector received with the record
 * file, which shows lost, doubled and reordered records alike. Simulated time drives the upload
 * interval, while the exchange itself needs real time, so waiting tests step frames and sleep a
 * little between them.
 */
#include "analytics/AnalyticsClient.h"

#include <gtest/gtest.h>

#include <functional>

#include "AnalyticsTestSupport.h"
#include "analytics/AnalyticsTool.h"
#include "analytics/ThirdSDK.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Device.h"
#include "platform/io/Files.h"
#include "util/Singleton.h"

namespace {

using analytics_test::Collector;
using nlohmann::json;

// Starts each test with deployment settings and a reachable network, so that a test has to state
// only what differs, such as a collector or a lost connection.
class AnalyticsClientTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    engine::Settings::SetValues(analytics_test::DeploymentSettings());
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  // SetValues replaces all settings, so the collector's address is added to a full deployment set
  // and not set alone.
  void UseCollector(const std::string& url) {
    auto settings = analytics_test::DeploymentSettings();
    settings["analyticsCollectorUrl"] = url;
    engine::Settings::SetValues(settings);
  }

  // Steps frames of dt (giving the loopback exchange a moment each) until done() holds, at
  // most maxFrames. Returns whether done() held.
  bool StepUntil(const std::function<bool()>& done, double dt = 0.25, int maxFrames = 3000) {
    // Each round advances simulated time by dt and sleeps 2 ms of real time. By default that is at
    // most 3000 x 0.25 = 750 simulated seconds, so a batch waiting for its interval gets its turn.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frames(1, dt);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Looks once more, since the last frame may have been the one that fulfilled the condition.
    return done();
  }

  // Returns a null value when there is no file, which differs from the empty "records" list of an
  // outbox that has been sent.
  static json Outbox() {
    auto text = engine::ReadFile(AnalyticsClient::Instance().OutboxPath());
    return text ? json::parse(*text) : json();
  }

  static void Track(const std::string& name) { AnalyticsClient::Instance().TrackEvent("Test", name, name, {}); }
};

TEST_F(AnalyticsClientTest, RecordHoldsServiceNamesParametersTimeAndSession) {
  auto& client = AnalyticsClient::Instance();
  std::int64_t started = engine::Clock::UtcNowMilliseconds();
  client.StartSession("TalkingData", "APP", "guoneibao");
  // Moves the clock on, so that the start and the event get different times and a record stamped
  // with the wrong one is noticed.
  Frames(30);
  // Read with no frame between it and TrackEvent, so the record must carry exactly this value.
  std::int64_t tracked = engine::Clock::UtcNowMilliseconds();
  ASSERT_GT(tracked, started);
  client.TrackEvent("TalkingData", "AD_ShowREWARD", "AD_ShowREWARD", {{"adunit", "b1"}, {"source", "btn_add"}});
  auto records = analytics_test::Records();
  ASSERT_EQ(records.size(), 2u);
  // The whole object is compared, so an extra or missing field fails as well as a wrong one.
  EXPECT_EQ(records[1], (json{{"service", "TalkingData"},
                              {"kind", "event"},
                              {"event", "AD_ShowREWARD"},
                              {"label", "AD_ShowREWARD"},
                              {"params", {{"adunit", "b1"}, {"source", "btn_add"}}},
                              {"timeMs", tracked},
                              {"session", client.SessionId("TalkingData")}}));
  EXPECT_EQ(records[0]["timeMs"], started);
  EXPECT_EQ(records[0]["params"], (json{{"appId", "APP"}, {"channel", "guoneibao"}}));
  EXPECT_EQ(records[0]["session"], records[1]["session"]);
}

// Rotation keeps one older file, named with ".1". Each of the two must stay within the 700 bytes,
// so a file is changed before a record would take it over the limit.
TEST_F(AnalyticsClientTest, RecordFileRotatesPastItsLimit) {
  constexpr std::size_t kLimit = 700;
  auto& client = AnalyticsClient::Instance();
  client.SetMaxFileBytes(kLimit);
  for (int i = 0; i < 30; ++i) Track("event" + std::to_string(i));

  auto current = analytics_test::ReadRecords(client.FilePath());
  auto previous = analytics_test::ReadRecords(client.FilePath().string() + ".1");
  ASSERT_FALSE(current.empty());
  ASSERT_FALSE(previous.empty());
  EXPECT_LE(std::filesystem::file_size(client.FilePath()), kLimit);
  EXPECT_LE(std::filesystem::file_size(client.FilePath().string() + ".1"), kLimit);
  // The two files hold the newest records, consecutive, the last one in the current file.
  std::vector<json> both = previous;
  both.insert(both.end(), current.begin(), current.end());
  // The kept records have to be the last ones. With 10 kept, for example, first is 20 and the
  // files must hold event20 to event29. A value above 0 proves that older records were really
  // dropped.
  int first = 30 - static_cast<int>(both.size());
  ASSERT_GT(first, 0);
  for (std::size_t i = 0; i < both.size(); ++i) EXPECT_EQ(both[i]["event"], "event" + std::to_string(first + i));
}

// With no collector address set, the event is still recorded but no outbox is written, so records
// cannot pile up for a delivery that will not come.
TEST_F(AnalyticsClientTest, WithoutACollectorNothingWaits) {
  Track("one");
  Frames(5);
  EXPECT_EQ(AnalyticsClient::Instance().PendingCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(AnalyticsClient::Instance().OutboxPath()));
  EXPECT_EQ(analytics_test::Records().size(), 1u);
}

TEST_F(AnalyticsClientTest, FailedBatchIsSentAgainAndEveryRecordArrivesOnce) {
  // Answers the first batch with 500 and later ones with 200, so the client must keep the records
  // after the failure and send them again.
  Collector collector([](int n) { return n == 0 ? 500 : 200; });
  UseCollector(collector.Url());
  ThirdSDK::inst().Init();
  AnalyticsTool::Instance().EventBuild("GameStart", std::vector<std::string>{"level", "1"});
  AnalyticsTool::Instance().EventBuild("game_pause", std::vector<std::string>{"level", "1", "time", "3"});
  AnalyticsTool::Instance().EventBuild("OPEN_BATTLE_MAIN");

  auto& client = AnalyticsClient::Instance();
  // Waits for IsUploading too: the collector counts a batch before the client has dealt with the
  // answer and taken the records out of the outbox.
  ASSERT_TRUE(StepUntil([&] { return collector.Accepted() >= 1 && !client.IsUploading(); }));
  // Two batches are the refused one and its repeat. The received records then equal the record
  // file, so none is missing, doubled or out of order.
  EXPECT_EQ(collector.Batches(), 2);
  EXPECT_EQ(collector.ReceivedRecords(), analytics_test::Records());
  EXPECT_EQ(collector.ContentTypes(), (std::vector<std::string>{"application/json", "application/json"}));
  EXPECT_EQ(client.PendingCount(), 0u);
  EXPECT_EQ(Outbox(), (json{{"records", json::array()}}));

  // Nothing is sent again later.
  Run(25);
  // 25 seconds cover two more upload intervals, in which a record left behind would be sent again.
  EXPECT_EQ(collector.Batches(), 2);
}

TEST_F(AnalyticsClientTest, UploadsEveryTenSecondsOrAsSoonAsABatchIsFull) {
  Collector collector([](int) { return 200; });
  UseCollector(collector.Url());
  auto& client = AnalyticsClient::Instance();
  Track("early");
  // Together 0.5 + 8 + 0.01 = 8.51 simulated seconds, short of the ten-second interval. The real
  // sleep gives a request sent too early the time to arrive and be counted.
  Frames(1, 0.5);
  Run(8, 0.5);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Frames(1, 0.01);
  EXPECT_EQ(collector.Batches(), 0);  // one record waits for the interval
  ASSERT_TRUE(StepUntil([&] { return collector.Accepted() == 1 && !client.IsUploading(); }, 0.5, 3000));
  EXPECT_GE(engine::Time::realtimeSinceStartup(), AnalyticsClient::kUploadIntervalSeconds);

  // A full batch goes at once, well before the next interval ends.
  double start = engine::Time::realtimeSinceStartup();
  // Five more than a batch holds: the full batch must leave at once and the rest must wait.
  for (std::size_t i = 0; i < AnalyticsClient::kBatchSize + 5; ++i) Track("bulk" + std::to_string(i));
  // Steps of 0.001 s make at most 3 simulated seconds in 3000 frames, so the interval cannot be
  // what sends this batch.
  ASSERT_TRUE(StepUntil([&] { return collector.Accepted() == 2 && !client.IsUploading(); }, 0.001, 3000));
  EXPECT_LT(engine::Time::realtimeSinceStartup() - start, AnalyticsClient::kUploadIntervalSeconds);
  EXPECT_EQ(collector.BatchSizes(), (std::vector<std::size_t>{1, AnalyticsClient::kBatchSize}));
  EXPECT_EQ(client.PendingCount(), 5u);

  // The five left over go with the next interval, for which the default step of 0.25 s is long
  // enough.
  ASSERT_TRUE(StepUntil([&] { return collector.Accepted() == 3 && !client.IsUploading(); }));
  EXPECT_EQ(collector.ReceivedRecords(), analytics_test::Records());
}

TEST_F(AnalyticsClientTest, NothingIsSentWhileTheNetworkIsUnreachable) {
  Collector collector([](int) { return 200; });
  UseCollector(collector.Url());
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  for (int i = 0; i < 60; ++i) Track("offline" + std::to_string(i));
  // Lets several upload intervals pass offline. The records must neither be sent nor be lost, so
  // all 60 are still pending afterwards.
  Run(30, 0.5);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Frames(2);
  EXPECT_EQ(collector.Batches(), 0);
  EXPECT_EQ(AnalyticsClient::Instance().PendingCount(), 60u);

  // A carrier connection is enough for uploads to start again without a new event.
  engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  ASSERT_TRUE(StepUntil([&] { return AnalyticsClient::Instance().PendingCount() == 0; }));
  EXPECT_EQ(collector.ReceivedRecords(), analytics_test::Records());
}

TEST_F(AnalyticsClientTest, PendingRecordsSurviveARestart) {
  Collector collector([](int) { return 200; });
  UseCollector(collector.Url());
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Track("before1");
  Track("before2");
  // The frame lets the outbox be written before the client is destroyed.
  Frames(1);
  auto written = analytics_test::Records();
  EXPECT_EQ(Outbox()["records"], json(written));

  util::SingletonRegistry::DestroyAll();  // the process ends
  engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Fetched only now, because a reference taken before DestroyAll would point to the old client.
  // The new one reads the two records back from the outbox file.
  auto& client = AnalyticsClient::Instance();  // and starts again
  EXPECT_EQ(client.PendingCount(), 2u);
  ASSERT_TRUE(StepUntil([&] { return client.PendingCount() == 0 && !client.IsUploading(); }));
  EXPECT_EQ(collector.ReceivedRecords(), written);
  EXPECT_EQ(Outbox(), (json{{"records", json::array()}}));
}

TEST_F(AnalyticsClientTest, FullOutboxDropsTheOldestWithAWarning) {
  // The address only makes records wait in the outbox; with the network unreachable nothing is
  // sent to it.
  UseCollector("http://127.0.0.1:9/collect");
  engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
  auto& client = AnalyticsClient::Instance();
  client.SetMaxPendingRecords(3);
  engine::LogCapture log;
  // With room for three, e4 pushes out e1 and e5 pushes out e2. That gives two warnings and leaves
  // e3 to e5, still in order.
  for (int i = 1; i <= 5; ++i) Track("e" + std::to_string(i));
  Frames(1);
  EXPECT_EQ(log.Count("Analytics outbox full"), 2u);
  json outbox = Outbox();
  std::vector<std::string> names;
  for (auto& r : outbox["records"]) names.push_back(r["event"]);
  EXPECT_EQ(names, (std::vector<std::string>{"e3", "e4", "e5"}));
  EXPECT_EQ(analytics_test::Records().size(), 5u);  // the record file keeps them all
}

TEST_F(AnalyticsClientTest, UnreadableOutboxIsKeptAside) {
  auto outbox = engine::Paths::PersistentDataPath() / AnalyticsClient::kOutboxFileName;
  // A list cut off in the middle, as a broken write would leave it. It has to be in place before
  // the first Instance() call, which reads the outbox.
  ASSERT_TRUE(engine::WriteFileAtomically(outbox, "{\"records\": [ {\"event\""));
  // Started before the client exists, so that the warning given while it loads is caught.
  engine::LogCapture log;
  auto& client = AnalyticsClient::Instance();
  EXPECT_EQ(client.PendingCount(), 0u);
  EXPECT_TRUE(log.Contains("Analytics outbox unreadable"));
  // The client starts empty but must not throw the unreadable data away. The search goes by the
  // start of the name, so anything may follow ".corrupt".
  bool keptAside = false;
  for (auto& entry : std::filesystem::directory_iterator(outbox.parent_path()))
    if (entry.path().filename().string().starts_with(std::string(AnalyticsClient::kOutboxFileName) + ".corrupt"))
      keptAside = true;
  EXPECT_TRUE(keptAside);
}

}  // namespace
