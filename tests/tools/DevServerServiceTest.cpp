// The dev server's stand-in of the maker's service, spoken to directly over loopback: its
// refusals, its rules for amounts, its accounts in SQLite and its control commands.

#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "devserver/DevServer.h"
#include "devserver/ServiceCash.h"
#include "devserver/ServiceModule.h"
#include "service/AesUtil.h"

namespace {

using nlohmann::json;

constexpr const char* kKey = "standInKey0001";
constexpr const char* kIv = "standInIv0000001";
constexpr const char* kApi = "/next/api/app/fc/";

class DevServerServiceTest : public ::testing::Test {
protected:
  void SetUp() override { Start(":memory:"); }

  void Start(const std::filesystem::path& database, int withdrawalAmount = 1000) {
    // The old server goes first, so that it has let go of the database before a new one opens the
    // same file.
    server_.reset();
    devserver::ServiceOptions options;
    options.database = database;
    options.key = kKey;
    options.iv = kIv;
    // The default of 1000 is what the numbers in the tests rest on, such as the first offer of 250
    // and the refusal at 999.
    options.withdrawalAmount = withdrawalAmount;
    server_ = std::make_unique<devserver::DevServer>();
    server_->Add(std::make_unique<devserver::ServiceModule>(options));
    ASSERT_TRUE(server_->Start(0));
    client_ = std::make_unique<httplib::Client>(server_->BaseUrl());
  }

  struct Answer {
    // Stays 0 when no HTTP answer came at all; the envelope is null unless the status was 200 and
    // the body could be decrypted.
    int http = 0;
    json envelope;
  };
  // One operation: the body encrypted as the game does, the envelope decrypted.
  Answer Call(const std::string& path, const json& body, const std::string& token,
              std::optional<std::string> rawBody = std::nullopt) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("token", token);
    // A raw body is sent untouched, which lets a test send damaged ciphertext or plain JSON.
    const std::string sent = rawBody ? *rawBody : AesUtil::encryptWithAES(kKey, body.dump(), kIv);
    auto res = client_->Post((kApi + path).c_str(), headers, sent, "application/json;charset=utf-8");
    if (!res) return {};
    Answer answer{res->status, nullptr};
    std::string text = res->body;
    if (res->status != 200) return answer;
    // The length is tested first, because front and back need a non-empty text.
    EXPECT_TRUE(text.size() >= 2 && text.front() == '"' && text.back() == '"') << text;
    std::erase(text, '"');
    const auto plain = AesUtil::decryptWithAES(kKey, text, kIv);
    EXPECT_TRUE(plain.has_value());
    if (plain) answer.envelope = json::parse(*plain);
    return answer;
  }
  std::string Login(const std::string& uuid = "u-1") {
    const Answer a = Call("user/start", {{"uuid", uuid}, {"advertisingId", "ad-" + uuid}, {"location", "CN"}}, "");
    EXPECT_EQ(a.envelope["code"], 200);
    return a.envelope["data"].value("token", "");
  }
  int Control(const std::string& query) {
    auto res = client_->Post((std::string(devserver::kServiceControlPath) + "?" + query).c_str(), "", "text/plain");
    return res ? res->status : 0;
  }

  std::unique_ptr<devserver::DevServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

const json kReward = {{"version", 1012}, {"lang", "zh"}};
const json kRedraw = {{"version", 1012}, {"payNumber", "p@x"}, {"phoneNumber", "138"}, {"name", "n"}};

TEST_F(DevServerServiceTest, RefusesEachFaultWithItsOwnCode) {
  const std::string token = Login();
  ASSERT_FALSE(token.empty());
  std::string tampered = AesUtil::encryptWithAES(kKey, kReward.dump(), kIv);
  // Swaps one character for a different one: an 'A' becomes 'B', anything else becomes 'A'. The
  // text therefore always changes, while its length stays the same.
  tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == 'A' ? 'B' : 'A';
  const struct {
    const char* what;
    std::string path, token;
    std::optional<std::string> raw;
    int code;
  } cases[] = {
      {"no token", "award/wheel", "", std::nullopt, 401},
      {"a wrong token", "award/wheel", token + "0", std::nullopt, 401},
      {"a token as SQL", "award/wheel", "' OR '1'='1", std::nullopt, 401},
      {"a tampered ciphertext", "award/wheel", token, tampered, 400},
      {"plain JSON", "award/wheel", token, kReward.dump(), 400},
      {"banking what was not offered", "credit/wheel", token, std::nullopt, 409},
      {"a withdrawal below the amount", "user/redraw", token, std::nullopt, 403},
  };
  // Each refusal still comes with HTTP status 200 and its code inside the envelope. Only a path
  // that does not exist is refused by HTTP itself, as the 404 below shows.
  for (const auto& c : cases) {
    const Answer a = Call(c.path, c.path == "user/redraw" ? kRedraw : kReward, c.token, c.raw);
    EXPECT_EQ(a.http, 200) << c.what;
    EXPECT_EQ(a.envelope["code"], c.code) << c.what;
    EXPECT_FALSE(a.envelope.value("msg", "").empty()) << c.what;
    EXPECT_TRUE(a.envelope["data"].is_null()) << c.what;
  }
  EXPECT_EQ(Call("no/such", kReward, token).http, 404);
}

TEST_F(DevServerServiceTest, BanksOnlyWhatWasOfferedAndOnlyOnce) {
  const std::string token = Login();
  const Answer offer = Call("award/wheel", kReward, token);
  ASSERT_EQ(offer.envelope["code"], 200);
  const int credit = offer.envelope["data"]["credit"];
  EXPECT_EQ(credit, 250);  // a quarter of the 1000 to go
  // An offer alone adds nothing to the total; the credit call does.
  EXPECT_EQ(offer.envelope["data"]["total"], 0);
  const Answer bank = Call("credit/wheel", kReward, token);
  ASSERT_EQ(bank.envelope["code"], 200);
  EXPECT_EQ(bank.envelope["data"]["total"], credit);
  EXPECT_EQ(bank.envelope["data"]["credit"], credit);
  const Answer replay = Call("credit/wheel", kReward, token);
  // Banking uses the offer up, so the same request finds nothing the second time.
  EXPECT_EQ(replay.envelope["code"], 409);
  // Another player's token banks nothing of this one's offer.
  Call("award/wheel", kReward, token);
  const std::string other = Login("u-2");
  EXPECT_EQ(Call("credit/wheel", kReward, other).envelope["code"], 409);
  // The failed try with the other token has not used up this player's offer.
  EXPECT_EQ(Call("credit/wheel", kReward, token).envelope["code"], 200);
}

TEST(DevServerServiceRules, OffersShrinkTowardsTheWithdrawalAmountAndNeverPassIt) {
  // previous starts far above any offer, so the first comparison holds.
  int total = 0, previous = 1 << 30, packets = 0;
  while (total < 10000) {
    const int offer = devserver::OfferFor(total, 10000);
    // An offer of at least 1 makes the total grow on every pass, so it reaches 10000; the packet
    // limit below stops the loop should that take too long.
    ASSERT_GE(offer, 1);
    ASSERT_LE(offer, previous);
    ASSERT_LE(total + offer, 10000);
    previous = offer;
    total += offer;
    ASSERT_LT(++packets, 1000);
  }
  EXPECT_EQ(devserver::OfferFor(0, 10000), 2500);
  EXPECT_EQ(devserver::OfferFor(10000, 10000), 0);
  EXPECT_EQ(devserver::OfferFor(12000, 10000), 0);
  // With 1 to go, a quarter rounds down to 0, so the lower limit of 1 decides; past the amount the
  // offer is 0, not negative.
  EXPECT_EQ(devserver::OfferFor(9999, 10000), 1);
}

TEST_F(DevServerServiceTest, WithdrawalAtTheAmountIsReviewedThenDoneByCommand) {
  const std::string token = Login();
  // The test has logged in one account in a new database, so the first entry is the right one.
  const json accounts = json::parse(client_->Get(devserver::kServiceControlPath)->body)["accounts"];
  const std::string id = std::to_string(accounts[0]["id"].get<int>());
  // The command takes the account id and the new total, parted by a colon. 999 is one below the
  // withdrawal amount.
  EXPECT_EQ(Control("set_total=" + id + ":999"), 200);
  EXPECT_EQ(Call("user/redraw", kRedraw, token).envelope["code"], 403);
  // The total is still 999, yet the answer is 400 and not 403: the fields are checked before the
  // amount.
  EXPECT_EQ(Call("user/redraw", {{"version", 1}, {"payNumber", ""}}, token).envelope["code"], 400);
  EXPECT_EQ(Control("set_total=" + id + ":1500"), 200);
  const Answer ok = Call("user/redraw", kRedraw, token);
  ASSERT_EQ(ok.envelope["code"], 200);
  EXPECT_EQ(ok.envelope["data"]["status"], 1);
  // 1500 - 1000: the amount is taken at the request, not when the withdrawal is marked as done.
  EXPECT_EQ(ok.envelope["data"]["total"], 500);
  const Answer history = Call("user/history", kReward, token);
  ASSERT_EQ(history.envelope["data"].size(), 1u);
  const std::string order = history.envelope["data"][0]["redrawM"];
  EXPECT_GT(history.envelope["data"][0]["bonusT"].get<std::int64_t>(), 0);
  EXPECT_EQ(Control("redraw_done=nosuchorder"), 400);
  EXPECT_EQ(Control("redraw_done=" + order), 200);
  // Status 1 has become 2 after the command, and the answer to an ordinary award call carries it
  // too.
  EXPECT_EQ(Call("award/wheel", kReward, token).envelope["data"]["status"], 2);
  EXPECT_EQ(Control("set_total=x"), 400);
  EXPECT_EQ(Control("unknown=1"), 400);
  // What the control path shows holds no token and no personal detail.
  const std::string shown = client_->Get(devserver::kServiceControlPath)->body;
  EXPECT_EQ(shown.find(token), std::string::npos);
  EXPECT_EQ(shown.find("p@x"), std::string::npos);
}

TEST_F(DevServerServiceTest, AccountsOutliveTheServerInTheDatabaseFile) {
  testsupport::TempDir dir;
  // Replaces the in-memory server of SetUp with one that keeps its accounts in a file.
  Start(dir / "data" / "service.sqlite3");
  const std::string token = Login("same-device");
  Call("award/wheel", kReward, token);
  Call("credit/wheel", kReward, token);
  Start(dir / "data" / "service.sqlite3");
  // The same uuid leads back to the stored account: the old token, no new user, and the 250 banked
  // before the restart.
  const Answer again = Call("user/start", {{"uuid", "same-device"}, {"advertisingId", "ad-same-device"}}, "");
  EXPECT_EQ(again.envelope["data"]["token"], token);
  EXPECT_EQ(again.envelope["data"]["newUser"], false);
  EXPECT_EQ(again.envelope["data"]["total"], 250);
  EXPECT_EQ(Call("award/wheel", kReward, token).envelope["code"], 200);
  // dir is destroyed at the end of this body, before the fixture, so the server must close the
  // database file now.
  server_.reset();
}

TEST(DevServerServiceSetup, RefusesSettingsItCannotSpeakWith) {
  devserver::ServiceOptions options;
  options.key = kKey;
  // An AES initialisation vector has 16 bytes, as kIv does; this one has 5. The key is valid here,
  // so the vector alone causes the exception.
  options.iv = "short";
  EXPECT_THROW(devserver::ServiceModule{options}, std::runtime_error);
  options.iv = kIv;
  // Now the vector is right and only the key is missing.
  options.key = "";
  EXPECT_THROW(devserver::ServiceModule{options}, std::runtime_error);
}

}  // namespace
