// The battle operations of the dev server's service stand-in, spoken to directly over
// loopback: token checks, groups, the checks of fights and revenges, the lists, heartbeats
// and robberies, and the control switches.

#include <gtest/gtest.h>

#include <httplib.h>

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/ServiceBattle.h"
#include "devserver/ServiceModule.h"
#include "service/AesUtil.h"

namespace {

using devserver::BattleControl;
using devserver::BattleSettings;
using nlohmann::json;

// Plays battles against a dev server over real HTTP and checks both the decrypted answers and the
// balance kept in its database. SetUp starts a server on a free port with an in-memory database
// and logs one account in; Call sends that account's token unless told otherwise. A test sets its
// rules first, then draws groups, fights, reads the lists or sends heartbeats, because a group or
// robbery is made under the rules of that moment. The rules live in BattleControl, one instance
// for the whole process, so they are reset before and after each test.
constexpr const char* kKey = "standInKey0001";
constexpr const char* kIv = "standInIv0000001";
constexpr const char* kApi = "/next/api/app/fc/";

class DevServerBattleTest : public ::testing::Test {
protected:
  void SetUp() override {
    BattleControl::Instance().Reset();
    // With the chance at 0 a heartbeat robs only when a test asks for it, so balances stay
    // predictable.
    Rules([](BattleSettings& s) { s.robberyChance = 0; });
    devserver::ServiceOptions options;
    options.database = ":memory:";
    options.key = kKey;
    options.iv = kIv;
    auto module = std::make_unique<devserver::ServiceModule>(options);
    // The server takes ownership of the module two lines below; this plain pointer stays usable
    // only while server_ lives.
    module_ = module.get();
    server_ = std::make_unique<devserver::DevServer>();
    server_->Add(std::move(module));
    // Port 0 lets the system pick a free port, so the client can be made only after the start.
    ASSERT_TRUE(server_->Start(0));
    client_ = std::make_unique<httplib::Client>(server_->BaseUrl());
    token_ = Login("u-1");
  }
  void TearDown() override {
    server_.reset();
    BattleControl::Instance().Reset();
  }

  // Works on a copy of the current settings and writes the whole set back, so fields the lambda
  // leaves alone keep their values. A second call in a test therefore adds to the first.
  template <class F>
  static void Rules(F change) {
    BattleSettings s = BattleControl::Instance().Get();
    change(s);
    BattleControl::Instance().Set(s);
  }

  // One operation: the body encrypted as the game does; the envelope, or null when the HTTP
  // answer was not 200.
  json Call(const std::string& path, const json& body, std::optional<std::string> token = std::nullopt) {
    httplib::Headers headers;
    // No token argument means the account of SetUp; an empty string sends no token header at all;
    // other text is sent as it is.
    const std::string t = token ? *token : token_;
    if (!t.empty()) headers.emplace("token", t);
    auto res = client_->Post((kApi + path).c_str(), headers, AesUtil::encryptWithAES(kKey, body.dump(), kIv),
                             "application/json;charset=utf-8");
    if (!res || res->status != 200) return nullptr;
    std::string text = res->body;
    // The ciphertext arrives inside quotes, which must go before it is decrypted.
    std::erase(text, '"');
    const auto plain = AesUtil::decryptWithAES(kKey, text, kIv);
    return plain ? json::parse(*plain) : json(nullptr);
  }
  std::string Login(const std::string& uuid) {
    // The empty token keeps the header out, since token_ may already hold another account's. The
    // new token is only returned, so a second Login does not change whom Call speaks for.
    const json a = Call("user/start", {{"uuid", uuid}, {"advertisingId", "ad-" + uuid}, {"location", "CN"}}, "");
    return a["data"].value("token", "");
  }
  json Group() { return Call("world/user", {{"version", 100}})["data"]; }
  // Returns the whole envelope, unlike its neighbours that return only the data, because the tests
  // judge a fight by its code.
  json Add(int type, std::int64_t sig, int credit, const std::string& name) {
    return Call("world/add", {{"version", 100}, {"type", type}, {"sig", sig}, {"credit", credit}, {"name", name}});
  }
  json History(int type) { return Call("world/history", {{"version", 100}, {"type", type}})["data"]; }
  json Heart() { return Call("world/heart", {{"version", 100}})["data"]; }

  // The highest id is the account created last, so after a second Login the balance helpers would
  // mean that newer account. Gives 0 when there is no account.
  std::int64_t AccountId() {
    auto q = module_->router().database().Prepare("SELECT id FROM accounts ORDER BY id DESC LIMIT 1");
    return q.Step() ? q.Int(0) : 0;
  }
  int Balance() { return module_->router().accounts().Total(AccountId()); }
  // The store is changed by a difference: from 700 to a wanted 1000 it adds 300. This goes
  // straight to the module, not over HTTP.
  void SetBalance(int total) { module_->router().accounts().AddToTotal(AccountId(), total - Balance()); }

  devserver::ServiceModule* module_ = nullptr;
  std::unique_ptr<devserver::DevServer> server_;
  std::unique_ptr<httplib::Client> client_;
  std::string token_;
};

TEST_F(DevServerBattleTest, EveryBattleOperationNeedsAKnownToken) {
  for (const char* path : {"world/heart", "world/user", "world/history", "world/add"}) {
    EXPECT_EQ(Call(path, {{"version", 1}, {"type", 0}}, std::string(""))["code"], 401) << path;
    EXPECT_EQ(Call(path, {{"version", 1}, {"type", 0}}, std::string("not-a-token"))["code"], 401) << path;
  }
}

TEST_F(DevServerBattleTest, AGroupFollowsTheRulesAndEachHasItsOwnSignature) {
  Rules([](BattleSettings& s) {
    s.groupSize = 7;
    s.dayCount = 4;
    s.videoCount = 2;
  });
  const json a = Group();
  const json b = Group();
  EXPECT_EQ(a["dayCount"], 4);
  EXPECT_EQ(a["videoCount"], 2);
  ASSERT_EQ(a["list"].size(), 7u);
  EXPECT_NE(a["sig"], b["sig"]);
  // 0 is kept for "no group", as a revenge sends it, so a real group must not get it.
  EXPECT_NE(a["sig"], 0);
  std::set<std::string> names;
  for (const auto& m : a["list"]) {
    names.insert(m["name"].get<std::string>());
    EXPECT_GT(m["credit"].get<int>(), 0);
    EXPECT_LE(m["credit"].get<int>(), m["total"].get<int>());
    EXPECT_FALSE(m["hasBattle"].get<bool>());
  }
  EXPECT_EQ(names.size(), 7u) << "no opponent twice in a group";
  EXPECT_FALSE(a["id"].get<std::string>().empty());
}

TEST_F(DevServerBattleTest, AWonFightIsTakenOnceAtItsStakeAndOnlyForAWinner) {
  Rules([](BattleSettings& s) {
    s.stake = 150;
    s.outcome = "win";
    s.groupSize = 3;
  });
  const json g = Group();
  const std::int64_t sig = g["sig"];
  const std::string winner = g["list"][0]["name"];
  // The first group was drawn under "win" and keeps that outcome: its opponent can still be beaten
  // below, although the rule now says "lose".
  Rules([](BattleSettings& s) {
    s.outcome = "lose";
    // 20 is the largest size allowed. Its names are all different, so at least 17 of them are
    // missing from the first group of 3.
    s.groupSize = 20;
  });
  // A lost opponent of another group (one not in the first).
  const json lost = Group();
  // The name must be absent from the first group, because a fight may also match an earlier group
  // of the account, and there the same name would be a winner.
  std::string loser;
  for (const auto& m : lost["list"]) {
    bool inFirst = false;
    for (const auto& w : g["list"]) inFirst = inFirst || w["name"] == m["name"];
    if (!inFirst) loser = m["name"];
  }
  ASSERT_FALSE(loser.empty());
  SetBalance(1000);
  struct Case {
    const char* what;
    int type;
    std::int64_t sig;
    int credit;
    std::string name;
    int code;
  };
  // The order matters: the won fight must come before its repeat, and the refusals before it must
  // not use it up. Malformed requests get 400, well-formed ones that match no open fight get 409.
  const Case cases[] = {
      {"an unknown group", 0, 12345, 150, winner, 409},
      {"a fight without group", 0, 0, 150, winner, 400},
      {"another stake", 0, sig, 151, winner, 409},
      {"a player not in the group", 0, sig, 150, "无名氏", 409},
      {"a bad type", 1, sig, 150, winner, 400},
      {"a negative credit", 0, sig, -1, winner, 400},
      {"an empty name", 0, sig, 150, "", 400},
      {"the won fight", 0, sig, 150, winner, 200},
      {"the same fight again", 0, sig, 150, winner, 409},
  };
  for (const Case& c : cases) EXPECT_EQ(Add(c.type, c.sig, c.credit, c.name)["code"], c.code) << c.what;
  EXPECT_EQ(Add(0, lost["sig"], 150, loser)["code"], 409) << "a lost fight is not taken";
  // Only one of all these requests was paid: 1000 + 150.
  EXPECT_EQ(Balance(), 1150);
  const json h = History(0);
  EXPECT_EQ(h["totalBattle"], 1);
  ASSERT_EQ(h["list"].size(), 1u);
  EXPECT_EQ(h["list"][0]["name"], winner);
  EXPECT_EQ(h["list"][0]["credit"], 150);
}

TEST_F(DevServerBattleTest, AFightAgainstAnEarlierGroupOfTheAccountCountsUnderTheLatestSignature) {
  Rules([](BattleSettings& s) { s.outcome = "win"; });
  const json first = Group();
  const json second = Group();
  const json& m = first["list"][0];
  // No stake is forced here, so the credit has to be the one the group offered for this opponent.
  EXPECT_EQ(Add(0, second["sig"], m["credit"], m["name"])["code"], 200);
}

TEST_F(DevServerBattleTest, AnotherAccountsGroupIsRefused) {
  const json g = Group();
  const std::string other = Login("u-2");
  const json& m = g["list"][0];
  // The signature was given to u-1, but the token sent is that of u-2.
  EXPECT_EQ(Call("world/add", {{"type", 0}, {"sig", g["sig"]}, {"credit", m["credit"]}, {"name", m["name"]}}, other)["code"],
            409);
}

TEST_F(DevServerBattleTest, AForcedRobberyTakesItsAmountAndTheNextHeartbeatSaysItWasSeen) {
  SetBalance(1000);
  // 10 is the answer when there is nothing to tell, 11 reports a robbery, and 12 follows once
  // after it before the status returns to 10.
  EXPECT_EQ(Heart()["status"], 10);
  Rules([](BattleSettings& s) {
    s.robNext = true;
    // The request to rob is used up by one heartbeat; the later ones below no longer take
    // anything.
    s.robCredit = 300;
  });
  const json robbed = Heart();
  EXPECT_EQ(robbed["status"], 11);
  EXPECT_EQ(robbed["credit"], 300);
  EXPECT_FALSE(robbed["name"].get<std::string>().empty());
  EXPECT_EQ(Balance(), 700);
  EXPECT_EQ(Heart()["status"], 12);
  EXPECT_EQ(Heart()["status"], 10);
  const json r = History(1);
  ASSERT_EQ(r["list"].size(), 1u);
  EXPECT_EQ(r["list"][0]["type"], 1);
  EXPECT_EQ(r["list"][0]["name"], robbed["name"]);
  EXPECT_EQ(r["list"][0]["credit"], 300);

  // More than the balance takes only the balance.
  Rules([](BattleSettings& s) {
    s.robNext = true;
    s.robCredit = 5000;
  });
  // 700 is what the first robbery left of 1000; of the 5000 asked for, 700 are taken and the
  // balance stops at 0.
  EXPECT_EQ(Heart()["credit"], 700);
  EXPECT_EQ(Balance(), 0);
}

TEST_F(DevServerBattleTest, TheServersControlRouteForcesARobberyAndRefusesABadKey) {
  SetBalance(1000);
  // The route changes the same process-wide settings that Rules does, and one query may carry
  // several keys.
  auto res = client_->Post("/_control/service?battle_rob=1&battle_rob_credit=200", "", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  const json robbed = Heart();
  EXPECT_EQ(robbed["status"], 11);
  EXPECT_EQ(robbed["credit"], 200);
  res = client_->Post("/_control/service?battle_stake=x", "", "text/plain");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400);
}

TEST_F(DevServerBattleTest, ARevengeMustMatchItsFixedOutcomeAndIsFoughtOnce) {
  SetBalance(1000);
  Rules([](BattleSettings& s) {
    s.robNext = true;
    s.robCredit = 200;
    // Set before the heartbeat, because the robbery it creates carries the result and credit of
    // its revenge from the start.
    s.back = "win";
  });
  const std::string robber = Heart()["name"];
  const json r = History(1)["list"][0];
  EXPECT_EQ(r["backResult"], 1);
  EXPECT_EQ(r["backCredit"], 200);
  // The refused tries leave the revenge open: credits 0 and 201 both differ from the 200 that was
  // robbed, and 999 is no signature of this account. Only then does the right request succeed, and
  // its repeat is refused.
  EXPECT_EQ(Add(2, 0, 0, robber)["code"], 409) << "a won revenge takes its back credit";
  EXPECT_EQ(Add(2, 0, 201, robber)["code"], 409);
  EXPECT_EQ(Add(2, 999, 200, robber)["code"], 409) << "a signature other than 0 must be the account's";
  EXPECT_EQ(Add(2, 0, 200, robber)["code"], 200) << "0 stands for no group";
  EXPECT_EQ(Add(2, 0, 200, robber)["code"], 409) << "fought back once";
  // 1000 - 200 robbed + 200 won back.
  EXPECT_EQ(Balance(), 1000);
  // The robbery's own entry turns from type 1 to 2 once it is avenged, while the revenge is
  // counted in the other list.
  EXPECT_EQ(History(1)["list"][0]["type"], 2);
  EXPECT_EQ(History(0)["totalRevenge"], 1);
}

TEST_F(DevServerBattleTest, NamesAreStoredAsTextNeverAsSql) {
  SetBalance(1000);
  // The quote would end a string literal if the name were pasted into a statement. As bound text
  // it is just a name that no robber has, hence the 409.
  const std::string name = "x'); DROP TABLE battle_fights; --";
  EXPECT_EQ(Add(2, 0, 0, name)["code"], 409);
  EXPECT_EQ(History(0)["totalBattle"], 0) << "the table is still there";
}

TEST_F(DevServerBattleTest, AHeartbeatStatusCanBeForcedOnce) {
  SetBalance(1000);
  for (int status : {10, 12}) {
    Rules([&](BattleSettings& s) { s.heartStatus = status; });
    EXPECT_EQ(Heart()["status"], status);
  }
  Rules([](BattleSettings& s) { s.heartStatus = 11; });
  const json h = Heart();
  EXPECT_EQ(h["status"], 11);
  EXPECT_EQ(h["credit"], 0) << "a forced status 11 without an amount robs nothing";
  EXPECT_EQ(Balance(), 1000);
}

TEST_F(DevServerBattleTest, RobberiesComeByThemselvesNowAndThen) {
  SetBalance(100000);
  Rules([](BattleSettings& s) { s.robberyChance = 2; });
  int robbed = 0;
  for (int i = 0; i < 40; ++i) robbed += Heart()["status"] == 11 ? 1 : 0;
  // The draws are random, so only the two extremes are ruled out: no robbery at all, or one at
  // every heartbeat.
  EXPECT_GT(robbed, 0);
  EXPECT_LT(robbed, 40);
}

TEST_F(DevServerBattleTest, ControlKeysAreCheckedBeforeAnythingChanges) {
  std::string error;
  BattleControl& c = BattleControl::Instance();
  EXPECT_TRUE(c.Apply("battle_group_size", "8", error));
  EXPECT_EQ(c.Get().groupSize, 8);
  // 0 and 21 lie just outside the allowed group sizes; the others are a non-number, an unknown
  // word, an unknown status and an unknown key.
  for (auto [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"battle_group_size", "0"}, {"battle_group_size", "21"}, {"battle_stake", "x"},
           {"battle_outcome", "maybe"}, {"battle_heart_status", "9"}, {"battle_nothing", "1"}}) {
    // Cleared each time, so that every refusal has to write its own message.
    error.clear();
    EXPECT_FALSE(c.Apply(key, value, error)) << key << "=" << value;
    EXPECT_FALSE(error.empty());
  }
  // Still the 8 set above: the refused values 0 and 21 left no trace. The reset below brings back
  // the default of 6.
  EXPECT_EQ(c.Get().groupSize, 8);
  EXPECT_TRUE(c.Apply("battle_reset", "1", error));
  EXPECT_EQ(c.Get().groupSize, 6);
  EXPECT_TRUE(BattleControl::Owns("battle_rob"));
  // set_total is a control key for accounts, so the battle settings must not claim it.
  EXPECT_FALSE(BattleControl::Owns("set_total"));
}

}  // namespace
