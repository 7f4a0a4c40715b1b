// The transport against a scripted server on loopback: envelopes, quotes, failures, several
// requests at once, what the analytics records and the log may hold.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "AnalyticsRecords.h"
#include "ServiceTestSupport.h"
#include "platform/core/Log.h"
#include "service/TavikHttp.h"
#include "service/TavikRecords.h"
#include "service/UserSetting.h"

namespace servicetest {
namespace {

using nlohmann::json;

// total and credit have different values, so a reader that mixed up the two fields would be
// noticed.
const json kReward = {{"total", 1500}, {"credit", 250}, {"status", 0}, {"text", ""}};

// The server's handler runs on threads of its own while the test steps frames, so the recorded
// requests are shared behind mutex_.
class TavikHttpTest : public ServiceTest {
protected:
  // A server that answers every request with the body `reply` gives for its path.
  void Serve(std::function<std::string(const std::string& path)> reply) {
    // May be called repeatedly in one test: the new server is built before the old one is stopped
    // and joined, and the client is then pointed at the new port. requests_ is not cleared in
    // between.
    server_ = std::make_unique<ScriptedServer>([this, reply](const httplib::Request& req, httplib::Response& res) {
      {
        // The lock covers just the recording; the reply is computed outside it, so requests
        // arriving together do not wait for each other's answers.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req);
      }
      res.set_content(reply(req.path), "application/json");
    });
    UseService(BaseUrlOf(server_->port()));
    TavikHttp::inst().Init();
  }
  // Returns a copy made under the lock, which the test can read while the server is still running.
  std::vector<httplib::Request> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  void TearDown() override {
    ServiceTest::TearDown();
    // The handler uses mutex_ and requests_, which are declared after server_ and so would be
    // destroyed before it. Resetting the server here joins its threads while both still exist.
    server_.reset();
  }

  std::unique_ptr<ScriptedServer> server_;
  std::mutex mutex_;
  std::vector<httplib::Request> requests_;
};

// The HTTP status stays 200 here; the failure is the code inside the decrypted envelope. Listeners
// still get one message, with an empty payload, so whoever waits for the operation is told that it
// ended.
TEST_F(TavikHttpTest, ServerErrorShowsCodeAndTextAndPostsNoPayload) {
  Serve([](const std::string&) { return ScriptedServer::Body({{"code", 500}, {"msg", "x"}, {"data", nullptr}}); });
  // Has to exist before the request is sent, as the lines checked below are logged while the reply
  // is handled.
  engine::LogCapture log;
  auto inbox = Listen(OPERATION::QUERY_REWARD);
  TavikHttp::inst().SendPost(OPERATION::QUERY_REWARD, R"({"version":1012,"lang":"zh"})");
  ASSERT_TRUE(PumpUntil([&] { return !inbox->got.empty(); }));
  ASSERT_EQ(inbox->got.size(), 1u);
  EXPECT_FALSE(inbox->got[0].has_value());
  EXPECT_TRUE(log.Contains("Tip:网络异常:[500]: x"));
  EXPECT_TRUE(log.Contains("Http 请求失败: [500]: x"));
  const auto fail = testsupport::AnalyticsEvents("TalkingData", "QUERY_REWARD_SERVER_FAIL");
  ASSERT_EQ(fail.size(), 1u);
  EXPECT_EQ(fail[0]["params"]["code"], "500");
  EXPECT_EQ(fail[0]["params"]["error"], "x");
}

TEST_F(TavikHttpTest, QuotedAndBareRepliesDecryptTheSame) {
  // Each round has its own server and its own inbox. The first inbox stays registered in the
  // second round, kept alive by the shared pointer in its listener.
  for (const bool quoted : {true, false}) {
    Serve([quoted](const std::string&) { return ScriptedServer::Body({{"code", 200}, {"msg", ""}, {"data", kReward}}, quoted); });
    auto inbox = Listen(OPERATION::PERFORM_REWARD);
    TavikHttp::inst().SendPost(OPERATION::PERFORM_REWARD, R"({"version":1012,"lang":"zh"})");
    ASSERT_TRUE(PumpUntil([&] { return !inbox->got.empty(); })) << quoted;
    const auto* reply = inbox->Last<BaseResponseInfo>();
    ASSERT_NE(reply, nullptr) << quoted;
    EXPECT_EQ(reply->total, 1500);
    EXPECT_EQ(reply->credit, 250);
  }
}

// A history record the way the battle model reads it: its last member may come without value.
struct TestHistory {
  int totalBattle = 0;
  std::vector<int> list;
};
// Found by the JSON library because it stands in the namespace of TestHistory. at() throws for a
// missing member, so the test passes only if the repaired text really contains a list.
void from_json(const json& j, TestHistory& h) {
  h.totalBattle = j.at("totalBattle").get<int>();
  h.list = j.at("list").get<std::vector<int>>();
}

TEST_F(TavikHttpTest, HistoryWhoseLastMemberIsEmptyReadsAsAnEmptyList) {
  // The repair has to run before parsing, because a member without a value is not valid JSON. The
  // fixture clears added handlers before and after each test, so this one does not reach the next.
  TavikHandler::AddHandler(OPERATION::BATTLE_HISTORY, [](const std::string&, const std::string& text) {
    TavikHandler::ParseAndPost<TestHistory>(OPERATION::BATTLE_HISTORY, TavikHandler::RepairEmptyLists(text));
  });
  // The payload as a JSON text inside the envelope's data string, as such a service sends it.
  Serve([](const std::string&) {
    // Since data is a string here, the envelope itself is valid JSON and decodes normally. The
    // broken text inside it becomes {"totalBattle":3,"list":[]} in the handler.
    return ScriptedServer::Body({{"code", 200}, {"msg", ""}, {"data", R"({"totalBattle":3,"list":})"}});
  });
  auto inbox = Listen(OPERATION::BATTLE_HISTORY);
  TavikHttp::inst().SendPost(OPERATION::BATTLE_HISTORY, R"({"version":1012,"type":0})");
  ASSERT_TRUE(PumpUntil([&] { return !inbox->got.empty(); }));
  const auto* history = inbox->Last<TestHistory>();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->totalBattle, 3);
  EXPECT_TRUE(history->list.empty());
}

TEST_F(TavikHttpTest, TwoOperationsInOneFrameBothPostTheirOwnKeys) {
  // The path decides the answer, so each operation gets data of its own shape: an array for the
  // history, an object for the reward.
  Serve([](const std::string& path) {
    const json data = path.find("user/history") != std::string::npos
                          ? json::array({{{"redrawM", "R7"}, {"bonusT", 5}}})
                          : kReward;
    return ScriptedServer::Body({{"code", 200}, {"msg", ""}, {"data", data}});
  });
  auto rewards = Listen(OPERATION::QUERY_REWARD);
  auto history = Listen(OPERATION::REDRAW_HISTORY);
  // No frame is stepped between the two sends, so the second request starts before the first reply
  // can be handled.
  TavikHttp::inst().SendPost(OPERATION::QUERY_REWARD, R"({"version":1012,"lang":"zh"})");
  TavikHttp::inst().SendPost(OPERATION::REDRAW_HISTORY, R"({"version":1012,"lang":"zh"})");
  ASSERT_TRUE(PumpUntil([&] { return !rewards->got.empty() && !history->got.empty(); }));
  // Last gives null when the payload has another type, so a reply delivered under the wrong
  // operation fails here.
  ASSERT_NE(rewards->Last<BaseResponseInfo>(), nullptr);
  const auto* list = history->Last<std::vector<RedrawHistoryData>>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].redrawM, "R7");
  EXPECT_EQ(rewards->got.size(), 1u);
  EXPECT_EQ(history->got.size(), 1u);
}

TEST_F(TavikHttpTest, RequestCarriesTheHeadersTheCipherAndACacheDefeatingQuery) {
  Serve([](const std::string&) { return ScriptedServer::Body({{"code", 200}, {"msg", ""}, {"data", kReward}}); });
  UserSetting::SetToken("tok-123");
  auto inbox = Listen(OPERATION::QUERY_REWARD);
  TavikHttp::inst().SendPost(OPERATION::QUERY_REWARD, R"({"version":1012,"lang":"zh"})");
  ASSERT_TRUE(PumpUntil([&] { return !inbox->got.empty(); }));
  const auto requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& req = requests[0];
  EXPECT_EQ(req.path, "/next/api/app/fc/award/wheel");
  // The query is the current time in milliseconds, which the test's clock makes predictable. path
  // above leaves the query out, while target includes it.
  EXPECT_EQ(req.target, "/next/api/app/fc/award/wheel?" + std::to_string(testsupport::kTestEpochMs));
  EXPECT_EQ(req.get_header_value("User-Agent"), "Android Client");
  EXPECT_EQ(req.get_header_value("Content-Type"), "application/json;charset=utf-8");
  EXPECT_EQ(req.get_header_value("token"), "tok-123");
  // libcurl can add "Expect: 100-continue" to a POST by itself and then wait for the server's
  // consent before sending the body.
  EXPECT_FALSE(req.has_header("Expect"));
  // The request body is the bare ciphertext, without the double quotes that a reply may have.
  EXPECT_EQ(AesUtil::decryptWithAES(kKey, req.body, kIv), R"({"version":1012,"lang":"zh"})");
}

TEST_F(TavikHttpTest, UnreadableRepliesEndAsFailureMessages) {
  // The cases break at successive stages: decoding the Base64, decrypting with the right key,
  // reading the envelope, and reading the record, where total is a text instead of a number.
  const std::string cases[] = {
      "\"not base64 at all!\"",
      "\"" + AesUtil::encryptWithAES("another key 12", R"({"code":200})", kIv) + "\"",
      ScriptedServer::Body({1, 2, 3}),                                       // not an envelope
      ScriptedServer::Body({{"code", 200}, {"data", {{"total", "many"}}}}),  // not the record
  };
  for (const std::string& body : cases) {
    Serve([body](const std::string&) { return body; });
    // A new capture for each case, so a line logged in an earlier round cannot satisfy the check.
    engine::LogCapture log;
    auto inbox = Listen(OPERATION::QUERY_REWARD);
    TavikHttp::inst().SendPost(OPERATION::QUERY_REWARD, R"({"version":1012,"lang":"zh"})");
    ASSERT_TRUE(PumpUntil([&] { return !inbox->got.empty(); })) << body;
    EXPECT_EQ(inbox->got.size(), 1u);
    EXPECT_FALSE(inbox->got[0].has_value()) << body;
    EXPECT_TRUE(log.Contains("QUERY_REWARD")) << body;
  }
}

TEST_F(TavikHttpTest, TransportFailureRecordsAndPostsNoPayload) {
  // A port nobody listens on: bind one, then close it.
  int closedPort = 0;
  {
    // Binding lets the system choose a port, and the end of the block closes it again, so the
    // connection attempt is refused instead of waiting for a timeout.
    ScriptedServer gone([](const httplib::Request&, httplib::Response&) {});
    closedPort = gone.port();
  }
  UseService(BaseUrlOf(closedPort));
  TavikHttp::inst().Init();
  engine::LogCapture log;
  auto inbox = Listen(OPERATION::START_USER_ACCOUNT);
  TavikHttp::inst().SendPost(OPERATION::START_USER_ACCOUNT, R"({"uuid":"u"})");
  ASSERT_TRUE(PumpUntil([&] { return !inbox->got.empty(); }));
  EXPECT_FALSE(inbox->got[0].has_value());
  EXPECT_TRUE(log.Contains("Http 请求失败"));
  EXPECT_TRUE(log.Contains("Tip:网络异常:"));
  // NET_FAIL stands for a request that got no usable HTTP answer, unlike SERVER_FAIL, which is
  // recorded when an envelope carries an error code.
  EXPECT_EQ(testsupport::AnalyticsEvents("TalkingData", "START_USER_ACCOUNT_NET_FAIL").size(), 1u);
}

TEST_F(TavikHttpTest, TokenAndPersonalDetailsNeverReachAnalyticsOrTheLog) {
  const json account = {{"token", "SECRET-TOKEN-1"}, {"total", 0}, {"redraw", 10000}};
  Serve([&](const std::string& path) {
    const json data = path.find("user/start") != std::string::npos ? account : kReward;
    return ScriptedServer::Body({{"code", 200}, {"msg", ""}, {"data", data}});
  });
  engine::LogCapture log;
  auto login = Listen(OPERATION::START_USER_ACCOUNT);
  auto redraw = Listen(OPERATION::PERFORM_REDRAW);
  // The old token travels in the request headers and the new one comes back in the reply, so both
  // directions are covered. The shared prefix lets one search below find either.
  UserSetting::SetToken("SECRET-TOKEN-0");
  TavikHttp::inst().SendPost(OPERATION::START_USER_ACCOUNT, R"({"uuid":"u1","advertisingId":"a1"})");
  TavikHttp::inst().SendPost(OPERATION::PERFORM_REDRAW,
                             R"({"version":1012,"payNumber":"PAY-ACCOUNT-9","phoneNumber":"PHONE-13800","name":"NAME-王五"})");
  ASSERT_TRUE(PumpUntil([&] { return !login->got.empty() && !redraw->got.empty(); }));
  ASSERT_NE(login->Last<UserAccountSettings>(), nullptr);
  // Shows that the client did receive the secret; without this, its absence from the records would
  // prove nothing.
  EXPECT_EQ(login->Last<UserAccountSettings>()->token, "SECRET-TOKEN-1");

  std::ifstream in(engine::Paths::PersistentDataPath() / "analytics.jsonl");
  const std::string records((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty or missing file would pass every search for a secret, so the records must first be
  // shown to exist.
  ASSERT_FALSE(records.empty());
  EXPECT_NE(records.find("START_USER_ACCOUNT_SEND"), std::string::npos);
  EXPECT_NE(records.find("START_USER_ACCOUNT_SUCC"), std::string::npos);
  EXPECT_NE(records.find("u1"), std::string::npos);  // the device record itself is recorded
  for (const char* secret : {"SECRET-TOKEN", "PAY-ACCOUNT", "PHONE-13800", "NAME-"}) {
    EXPECT_EQ(records.find(secret), std::string::npos) << secret;
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace servicetest
