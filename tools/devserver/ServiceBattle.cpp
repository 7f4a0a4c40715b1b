/*
 * Runs the battle side of the service: groups of opponents, fights, robberies, revenges and their
 * history. Outcomes are fixed when a group or a robbery is stored; a later world/add call is
 * checked against that row and pays its credit into the account's balance. A heartbeat can create
 * a robbery, which the history then lists and a revenge can settle. The database carries this
 * state from call to call, while the rules live in one mutex-guarded object for the whole process.
 * RegisterBattleOperations creates the tables before it adds the operations that use them.
 */
#include "devserver/ServiceBattle.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

namespace devserver {

namespace {

using nlohmann::json;

// These values go into the type columns as well as into answers. A robbery row starts as 1 and
// becomes 2 once it is fought back; the fights table holds 0 for a fight and 2 for a revenge.
constexpr int kTypeFight = 0;
constexpr int kTypeDeleted = 1;
constexpr int kTypeFightBack = 2;
// Heartbeat statuses: 10 when nothing happened, 11 when a robbery is reported, 12 on the unforced
// heartbeat after an 11. In the rules, 0 stands for no forced status.
constexpr int kStatusSafe = 10;
constexpr int kStatusDeleted = 11;
constexpr int kStatusDeletedAndChecked = 12;
// The longest list a history answer carries (the newest entries).
constexpr int kListLimit = 50;
constexpr std::size_t kMaxNameBytes = 64;
// Bounds the stake and robbery credit in the rules as well as the credit in requests, so these
// values fit an int.
constexpr int kMaxAmount = 10000000;

// battle_members.result and battle_robberies.back_result hold outcomes decided at insertion; later
// calls change only fought and the robbery's type. IF NOT EXISTS keeps the rows of a database that
// already has these tables.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS battle_groups (
  sig INTEGER PRIMARY KEY, account INTEGER NOT NULL, created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS battle_members (
  sig INTEGER NOT NULL, slot INTEGER NOT NULL, name TEXT NOT NULL, total INTEGER NOT NULL,
  credit INTEGER NOT NULL, result INTEGER NOT NULL, fought INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (sig, slot));
CREATE TABLE IF NOT EXISTS battle_fights (
  id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER NOT NULL, time INTEGER NOT NULL,
  type INTEGER NOT NULL, name TEXT NOT NULL, credit INTEGER NOT NULL, sig INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS battle_robberies (
  id INTEGER PRIMARY KEY AUTOINCREMENT, account INTEGER NOT NULL, time INTEGER NOT NULL,
  type INTEGER NOT NULL, name TEXT NOT NULL, credit INTEGER NOT NULL,
  back_result INTEGER NOT NULL, back_credit INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS battle_hearts (
  account INTEGER PRIMARY KEY, last_status INTEGER NOT NULL);
)";

// One engine per thread, each seeded on first use, so drawing needs no lock.
std::mt19937_64& Random() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

// Both ends are included: Draw(0, 2) gives 0, 1 or 2.
int Draw(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Random()); }

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// from_chars skips no leading spaces and takes no plus sign, and ptr must reach the end, so " 5",
// "+5" and "5x" are all refused. A minus sign is accepted, which battle_rob_credit needs for -1.
std::optional<int> ParseInt(const std::string& text, int lo, int hi) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < lo || value > hi) return std::nullopt;
  return value;
}

// The request member `key` as an integer in [lo, hi]; none (and the call failed) otherwise.
std::optional<std::int64_t> RequestInt(ServiceCall& call, const char* key, std::int64_t lo, std::int64_t hi) {
  auto it = call.request.find(key);
  if (it == call.request.end() || !it->is_number_integer()) {
    call.Fail(ServiceCodes::kBadRequest, std::string(key) + " must be an integer");
    return std::nullopt;
  }
  // An unsigned JSON number above INT64_MAX turns negative here, and the lower bound of 0 that the
  // callers pass then refuses it.
  const std::int64_t v = it->get<std::int64_t>();
  if (v < lo || v > hi) {
    call.Fail(ServiceCodes::kBadRequest, std::string(key) + " is out of range");
    return std::nullopt;
  }
  return v;
}

// Account 7 becomes "玩家100007".
std::string OwnName(std::int64_t accountId) { return "玩家" + std::to_string(100000 + accountId); }

// A new group for the account: its opponents, stakes and outcomes, stored under a new
// signature (never 0, which a revenge sends for "no group").
json NewGroup(ServiceCall& call, const BattleSettings& rules) {
  ServiceDatabase& db = call.db;
  std::int64_t sig = 0;
  for (;;) {
    // The shift leaves 62 random bits and the 1 added makes the range 1 to 2^62, so the signature
    // is positive and fits a signed 64-bit column. The loop draws again when the value is already
    // taken.
    sig = static_cast<std::int64_t>(Random()() >> 2) + 1;
    auto taken = db.Prepare("SELECT 1 FROM battle_groups WHERE sig = ?1");
    taken.Bind(1, sig);
    if (!taken.Step()) break;
  }
  // Shuffling a copy of the pool and cutting it gives distinct names within a group, which matters
  // because Fight finds its opponent by name and stake. A group size above the pool's size yields
  // the whole pool.
  std::vector<std::string> names = BattlePlayerPool();
  std::shuffle(names.begin(), names.end(), Random());
  names.resize(std::min<std::size_t>(names.size(), static_cast<std::size_t>(rules.groupSize)));
  json list = json::array();
  db.InTransaction([&] {
    auto group = db.Prepare("INSERT INTO battle_groups (sig, account, created) VALUES (?1, ?2, ?3)");
    group.Bind(1, sig).Bind(2, call.account.id).Bind(3, NowMs());
    group.Run();
    auto member = db.Prepare(
        "INSERT INTO battle_members (sig, slot, name, total, credit, result) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int total = Draw(500, 50000);
      // Without a fixed stake the credit is 5 to 20 percent of the opponent's total, from 500 * 5
      // / 100 = 25 up to 50000 * 20 / 100 = 10000. A fixed stake is used whatever the total is.
      const int credit = rules.stake > 0 ? rules.stake : std::max(1, total * Draw(5, 20) / 100);
      // With no forced outcome two of the three draws win. The result is both stored and sent, so
      // the client knows it in advance and Fight can later check the claim against the row.
      const int result = rules.outcome == "win" ? 1 : rules.outcome == "lose" ? 0 : (Draw(0, 2) != 0 ? 1 : 0);
      member.Reset();
      member.Bind(1, sig).Bind(2, static_cast<std::int64_t>(i)).Bind(3, names[i]).Bind(4, std::int64_t{total});
      member.Bind(5, std::int64_t{credit}).Bind(6, std::int64_t{result});
      member.Run();
      list.push_back({{"name", names[i]}, {"total", total}, {"credit", credit}, {"result", result}, {"hasBattle", false}});
    }
  });
  return {{"id", OwnName(call.account.id)},
          {"sig", sig},
          {"dayCount", rules.dayCount},
          {"videoCount", rules.videoCount},
          {"list", list}};
}

// Matches the account too, so the signature of another account's group does not pass.
bool GroupOfAccount(ServiceDatabase& db, std::int64_t accountId, std::int64_t sig) {
  auto q = db.Prepare("SELECT 1 FROM battle_groups WHERE sig = ?1 AND account = ?2");
  q.Bind(1, sig).Bind(2, accountId);
  return q.Step();
}

// Opens no transaction itself; Fight and Revenge call it inside theirs, next to the row they mark
// and the change of balance.
void RecordFight(ServiceDatabase& db, std::int64_t accountId, int type, const std::string& name, int credit,
                 std::int64_t sig) {
  auto q = db.Prepare("INSERT INTO battle_fights (account, time, type, name, credit, sig) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  q.Bind(1, accountId).Bind(2, NowMs()).Bind(3, std::int64_t{type}).Bind(4, name).Bind(5, std::int64_t{credit});
  q.Bind(6, sig);
  q.Run();
}

// A won fight against a member of one of the account's groups (the game keeps the first
// group's opponents while later replies only renew the signature): the newest unfought
// winning member of that name and stake.
void Fight(ServiceCall& call, ServiceRouter& router, std::int64_t sig, const std::string& name, int credit) {
  ServiceDatabase& db = call.db;
  if (!GroupOfAccount(db, call.account.id, sig)) return call.Fail(ServiceCodes::kConflict, "unknown group");
  auto find = db.Prepare(
      "SELECT m.sig, m.slot FROM battle_members m JOIN battle_groups g ON g.sig = m.sig "
      "WHERE g.account = ?1 AND m.name = ?2 AND m.credit = ?3 AND m.result = 1 AND m.fought = 0 "
      "ORDER BY g.created DESC, g.rowid DESC LIMIT 1");
  find.Bind(1, call.account.id).Bind(2, name).Bind(3, std::int64_t{credit});
  if (!find.Step()) return call.Fail(ServiceCodes::kConflict, "no won fight against " + name + " with that stake");
  // The member may sit in a different group of the account than the one sig names, so its own
  // signature and slot are what gets marked; the fight row keeps the signature that was sent.
  const std::int64_t memberSig = find.Int(0), slot = find.Int(1);
  int total = 0;
  db.InTransaction([&] {
    // A marked member is no longer found by the query above, so repeating the same request does
    // not pay again for the same opponent.
    auto mark = db.Prepare("UPDATE battle_members SET fought = 1 WHERE sig = ?1 AND slot = ?2");
    mark.Bind(1, memberSig).Bind(2, slot);
    mark.Run();
    RecordFight(db, call.account.id, kTypeFight, name, credit, sig);
    total = router.accounts().AddToTotal(call.account.id, credit);
  });
  call.Reply({{"status", 0}, {"text", ""}, {"total", total}, {"credit", credit}});
}

// A revenge on the newest robbery of that name not yet fought back; the credit must be what
// the robbery's fixed outcome gives (its back credit when won, 0 when lost).
void Revenge(ServiceCall& call, ServiceRouter& router, std::int64_t sig, const std::string& name, int credit) {
  ServiceDatabase& db = call.db;
  // A sig of 0 skips the group check, since a revenge need not belong to a group.
  if (sig != 0 && !GroupOfAccount(db, call.account.id, sig)) return call.Fail(ServiceCodes::kConflict, "unknown group");
  auto find = db.Prepare(
      "SELECT id, back_result, back_credit FROM battle_robberies "
      "WHERE account = ?1 AND name = ?2 AND type = ?3 ORDER BY time DESC, id DESC LIMIT 1");
  find.Bind(1, call.account.id).Bind(2, name).Bind(3, std::int64_t{kTypeDeleted});
  if (!find.Step()) return call.Fail(ServiceCodes::kConflict, "no robbery by " + name + " to fight back");
  const std::int64_t id = find.Int(0);
  const bool won = find.Int(1) == 1;
  // A won revenge on a robbery with a back credit of 30 accepts only 30, a lost one only 0. A
  // mismatch returns before anything is written, so the robbery can still be fought back.
  const int expected = won ? static_cast<int>(find.Int(2)) : 0;
  if (credit != expected) return call.Fail(ServiceCodes::kConflict, "the revenge's credit does not match its outcome");
  int total = 0;
  db.InTransaction([&] {
    // A lost revenge marks the robbery as well, so each robbery allows one revenge whatever its
    // outcome.
    auto mark = db.Prepare("UPDATE battle_robberies SET type = ?2 WHERE id = ?1");
    mark.Bind(1, id).Bind(2, std::int64_t{kTypeFightBack});
    mark.Run();
    RecordFight(db, call.account.id, kTypeFightBack, name, credit, sig);
    // A lost revenge pays nothing, so the balance is only read for the reply.
    total = credit > 0 ? router.accounts().AddToTotal(call.account.id, credit) : router.accounts().Total(call.account.id);
  });
  call.Reply({{"status", 0}, {"text", ""}, {"total", total}, {"credit", credit}});
}

// The statement must take the account as ?1 and give the count in its first column.
int CountOf(ServiceDatabase& db, const char* sql, std::int64_t accountId) {
  auto q = db.Prepare(sql);
  q.Bind(1, accountId);
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

// Type 0 lists the won fights; any other type lists the robberies, with the fixed revenge outcome
// the client needs to send a matching credit. Fights have no such outcome, so their back fields
// are 0.
void History(ServiceCall& call, int type) {
  ServiceDatabase& db = call.db;
  const std::int64_t account = call.account.id;
  json list = json::array();
  if (type == 0) {
    auto q = db.Prepare(
        "SELECT time, name, credit FROM battle_fights WHERE account = ?1 AND type = 0 "
        "ORDER BY time DESC, id DESC LIMIT ?2");
    q.Bind(1, account).Bind(2, std::int64_t{kListLimit});
    while (q.Step())
      list.push_back({{"type", kTypeFight}, {"credit", q.Int(2)}, {"time", q.Int(0)}, {"name", q.Text(1)},
                      {"backResult", 0}, {"backCredit", 0}});
  } else {
    auto q = db.Prepare(
        "SELECT time, name, credit, type, back_result, back_credit FROM battle_robberies WHERE account = ?1 "
        "ORDER BY time DESC, id DESC LIMIT ?2");
    q.Bind(1, account).Bind(2, std::int64_t{kListLimit});
    while (q.Step())
      list.push_back({{"type", q.Int(3)}, {"credit", q.Int(2)}, {"time", q.Int(0)}, {"name", q.Text(1)},
                      {"backResult", q.Int(4)}, {"backCredit", q.Int(5)}});
  }
  // The totals count all rows of the account, not just the kListLimit entries in the list.
  // Revenges are recorded even when lost, with credit 0, so the credit test leaves those out of
  // totalRevenge.
  call.Reply({{"totalBattle", CountOf(db, "SELECT COUNT(*) FROM battle_fights WHERE account = ?1 AND type = 0", account)},
              {"totalRevenge",
               CountOf(db, "SELECT COUNT(*) FROM battle_fights WHERE account = ?1 AND type = 2 AND credit > 0", account)},
              {"list", list}});
}

// A robbery of the account by an invented player: stored for the revenge list, the amount
// taken from the balance. Returns the heartbeat's answer.
json Rob(ServiceCall& call, ServiceRouter& router, const BattleSettings& rules, std::optional<int> forcedCredit) {
  ServiceDatabase& db = call.db;
  const int balance = router.accounts().Total(call.account.id);
  int credit = 0;
  // A forced credit is cut to the balance: 500 asked from 300 takes 300. Otherwise 5 to 15 percent
  // is taken, and at least 1: a balance of 10 at 5 percent rounds down to 0 and is raised to 1.
  // With a balance of 0 the robbery is still recorded, with credit 0.
  if (forcedCredit) credit = std::min(*forcedCredit, balance);
  else if (balance > 0) credit = std::max(1, balance * Draw(5, 15) / 100);
  const auto& pool = BattlePlayerPool();
  const std::string name = pool[static_cast<std::size_t>(Draw(0, static_cast<int>(pool.size()) - 1))];
  // Whether a revenge will win is settled now and stored with the robbery; Revenge only compares
  // against it. A winning revenge brings back exactly the amount taken.
  const bool backWins = rules.back == "win" ? true : rules.back == "lose" ? false : Draw(0, 1) == 1;
  db.InTransaction([&] {
    auto q = db.Prepare(
        "INSERT INTO battle_robberies (account, time, type, name, credit, back_result, back_credit) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    q.Bind(1, call.account.id).Bind(2, NowMs()).Bind(3, std::int64_t{kTypeDeleted}).Bind(4, name);
    q.Bind(5, std::int64_t{credit}).Bind(6, std::int64_t{backWins ? 1 : 0}).Bind(7, std::int64_t{backWins ? credit : 0});
    q.Run();
    if (credit > 0) router.accounts().AddToTotal(call.account.id, -credit);
  });
  return {{"status", kStatusDeleted}, {"text", name + "抢走了你的红包"}, {"name", name}, {"credit", credit}};
}

void Heart(ServiceCall& call, ServiceRouter& router) {
  ServiceDatabase& db = call.db;
  // Taking the rules also clears a forced robbery or status. The rules are shared by all accounts,
  // so the first heartbeat to arrive uses it up, whichever account sends it.
  const BattleSettings rules = BattleControl::Instance().TakeOneShot();
  auto last = db.Prepare("SELECT last_status FROM battle_hearts WHERE account = ?1");
  last.Bind(1, call.account.id);
  // An account without a row has sent no heartbeat yet and counts as safe.
  const int lastStatus = last.Step() ? static_cast<int>(last.Int(0)) : kStatusSafe;
  json answer = {{"status", kStatusSafe}, {"text", ""}, {"name", ""}, {"credit", 0}};
  // The order of the branches is the precedence: a forced robbery, then a forced status, then the
  // 12 that follows an 11, and only then a random robbery. A random robbery therefore cannot
  // directly follow another robbery.
  if (rules.heartStatus == kStatusDeleted || rules.robNext) {
    std::optional<int> credit;
    // A credit of 0 or more in the rules is used as given. With -1, a forced status 11 takes
    // nothing, while robNext alone leaves credit unset and Rob takes a share of the balance.
    if (rules.robCredit >= 0) credit = rules.robCredit;
    else if (rules.heartStatus == kStatusDeleted) credit = 0;
    answer = Rob(call, router, rules, credit);
  } else if (rules.heartStatus == kStatusSafe || rules.heartStatus == kStatusDeletedAndChecked) {
    answer["status"] = rules.heartStatus;
  } else if (lastStatus == kStatusDeleted) {
    // The heartbeat after a reported robbery says it was seen.
    answer["status"] = kStatusDeletedAndChecked;
  } else if (rules.robberyChance > 0 && Draw(1, rules.robberyChance) == 1 &&
             router.accounts().Total(call.account.id) > 0) {
    // A chance of N robs about one in N of the heartbeats that get this far: 1 means each of them,
    // 0 none. An account with nothing to take is passed over.
    answer = Rob(call, router, rules, std::nullopt);
  }
  auto store = db.Prepare(
      "INSERT INTO battle_hearts (account, last_status) VALUES (?1, ?2) "
      "ON CONFLICT(account) DO UPDATE SET last_status = excluded.last_status");
  // Stored for forced and random answers alike. After an 11 the next unforced heartbeat answers
  // 12, and storing that 12 lets the following one return to 10 or bring a new robbery.
  store.Bind(1, call.account.id).Bind(2, answer["status"].get<std::int64_t>());
  store.Run();
  call.Reply(answer);
}

}  // namespace

// Must not be empty, because Rob draws an index from 0 to size - 1. The list is built once and
// lives until the program ends, so callers may keep the reference.
const std::vector<std::string>& BattlePlayerPool() {
  static const std::vector<std::string> pool = {
      "林小满", "周一鸣", "陈思远", "王晓晴", "赵子航", "孙悦然", "李可欣", "吴浩宇", "郑雨桐", "冯子墨",
      "何安然", "许星辰", "曹梦瑶", "彭俊熙", "蒋若溪", "沈嘉树", "韩语嫣", "杨北辰", "朱清扬", "秦慕白",
      "高乐乐", "罗小川", "梁文静", "宋一帆"};
  return pool;
}

// One object serves the whole process, so rules set through one server also hold for any other in
// it and stay until Set or Reset replaces them.
BattleControl& BattleControl::Instance() {
  static BattleControl control;
  return control;
}

// rfind with position 0 can only match at the start, so this is a prefix test. An unknown key such
// as "battle_x" is still owned, and Apply then reports it.
bool BattleControl::Owns(const std::string& key) { return key.rfind("battle_", 0) == 0; }

bool BattleControl::Apply(const std::string& key, const std::string& value, std::string& error) {
  std::lock_guard lock(mutex_);
  // Changes go to a copy that is stored only on success. battle_heart_status relies on this: a
  // value of 5 passes the number range and is written to the copy before the second test refuses
  // it.
  BattleSettings s = settings_;
  auto number = [&](int lo, int hi, int& out) {
    auto v = ParseInt(value, lo, hi);
    if (!v) {
      error = key + ": \"" + value + "\" is not a number in [" + std::to_string(lo) + ", " + std::to_string(hi) + "]";
      return false;
    }
    out = *v;
    return true;
  };
  // "rule" is stored as an empty string, which NewGroup and Rob treat as a random outcome; ToJson
  // turns it back into "rule".
  auto outcome = [&](std::string& out) {
    if (value != "win" && value != "lose" && value != "rule") {
      error = key + ": \"" + value + "\" is not win, lose or rule";
      return false;
    }
    out = value == "rule" ? "" : value;
    return true;
  };
  bool ok = true;
  if (key == "battle_reset") {
    if (value != "1") {
      error = key + ": only 1";
      return false;
    }
    s = BattleSettings{};
  } else if (key == "battle_day_count") ok = number(0, 100, s.dayCount);
  else if (key == "battle_video_count") ok = number(0, 100, s.videoCount);
  else if (key == "battle_group_size") ok = number(1, 20, s.groupSize);
  else if (key == "battle_stake") ok = number(0, kMaxAmount, s.stake);
  else if (key == "battle_outcome") ok = outcome(s.outcome);
  else if (key == "battle_back") ok = outcome(s.back);
  else if (key == "battle_rob_credit") ok = number(-1, kMaxAmount, s.robCredit);
  else if (key == "battle_robbery_chance") ok = number(0, 1000000, s.robberyChance);
  else if (key == "battle_rob") {
    int v = 0;
    ok = number(0, 1, v);
    s.robNext = v == 1;
  } else if (key == "battle_heart_status") {
    ok = number(0, 12, s.heartStatus);
    if (ok && s.heartStatus != 0 && (s.heartStatus < kStatusSafe || s.heartStatus > kStatusDeletedAndChecked)) {
      error = key + ": only 10, 11, 12 or 0";
      ok = false;
    }
  } else {
    error = "unknown battle key " + key;
    ok = false;
  }
  if (ok) settings_ = s;
  return ok;
}

nlohmann::json BattleControl::ToJson() const {
  // Get returns a snapshot made under the lock, so the values printed belong together even while
  // another thread changes the rules.
  const BattleSettings s = Get();
  return {{"battle_day_count", s.dayCount},   {"battle_video_count", s.videoCount},
          {"battle_group_size", s.groupSize}, {"battle_stake", s.stake},
          {"battle_outcome", s.outcome.empty() ? "rule" : s.outcome},
          {"battle_back", s.back.empty() ? "rule" : s.back},
          {"battle_rob", s.robNext ? 1 : 0},   {"battle_rob_credit", s.robCredit},
          {"battle_heart_status", s.heartStatus}, {"battle_robbery_chance", s.robberyChance}};
}

BattleSettings BattleControl::Get() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void BattleControl::Set(const BattleSettings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

// Copying and clearing happen under one lock, so two heartbeats at the same time cannot both take
// the same forced robbery. robCredit and the other rules stay for later calls.
BattleSettings BattleControl::TakeOneShot() {
  std::lock_guard lock(mutex_);
  BattleSettings taken = settings_;
  settings_.robNext = false;
  settings_.heartStatus = 0;
  return taken;
}

void BattleControl::Reset() { Set(BattleSettings{}); }

void RegisterBattleOperations(ServiceRouter& router) {
  // The tables must exist before an operation runs, since the handlers prepare statements on them
  // without checking.
  router.database().Exec(kSchema);
  router.Add("world/heart", [&router](ServiceCall& call) { Heart(call, router); });
  router.Add("world/user", [](ServiceCall& call) { call.Reply(NewGroup(call, BattleControl::Instance().Get())); });
  router.Add("world/history", [](ServiceCall& call) {
    const auto type = RequestInt(call, "type", 0, 1);
    // When type is empty, RequestInt has already failed the call, so nothing more is answered
    // here.
    if (type) History(call, static_cast<int>(*type));
  });
  router.Add("world/add", [&router](ServiceCall& call) {
    const auto type = RequestInt(call, "type", 0, 2);
    if (!type) return;
    // Type 1 lies within the accepted range but marks a robbery, which a client cannot add, so it
    // is refused separately.
    if (*type != kTypeFight && *type != kTypeFightBack) return call.Fail(ServiceCodes::kBadRequest, "type must be 0 or 2");
    const auto sig = RequestInt(call, "sig", 0, INT64_MAX);
    if (!sig) return;
    const auto credit = RequestInt(call, "credit", 0, kMaxAmount);
    if (!credit) return;
    auto name = call.request.find("name");
    // The limit counts bytes, not characters: at three bytes each in UTF-8, 21 Chinese characters
    // fit.
    if (name == call.request.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().size() > kMaxNameBytes)
      return call.Fail(ServiceCodes::kBadRequest, "name must be a text of 1 to 64 bytes");
    if (*type == kTypeFight) {
      // RequestInt lets 0 through because a revenge may send it; a fight may not, as its opponent
      // has to come from a stored group.
      if (*sig == 0) return call.Fail(ServiceCodes::kBadRequest, "a fight needs its group's sig");
      Fight(call, router, *sig, name->get<std::string>(), static_cast<int>(*credit));
    } else {
      Revenge(call, router, *sig, name->get<std::string>(), static_cast<int>(*credit));
    }
  });
}

}  // namespace devserver
