/*
 * Keeps balances, offers and withdrawals in two tables and answers the account operations from
 * them. A login finds or creates the row for a device; a reward query writes an offer into that
 * row, a later call moves the offer into the balance, and a withdrawal takes the fixed amount out
 * and records an order under review, which a control command can finish. The handlers hold no
 * state between calls, so the database is all they share. Login, banking and withdrawing each do
 * their reads and writes inside one transaction and build the reply after it commits.
 */
#include "devserver/ServiceCash.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "service/BaseConfig.h"
#include "service/TavikRecords.h"

namespace devserver {

namespace {

using nlohmann::json;

// Wall-clock milliseconds since 1970. That clock can step back, so the withdrawal lists below sort
// by row id and not by time.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Gives two hex digits a byte, so 16 bytes make a token of 32 characters. Throws when the
// generator fails or when more bytes are asked for than buf holds.
std::string RandomHex(int bytes) {
  unsigned char buf[32];
  if (bytes > 32 || RAND_bytes(buf, bytes) != 1) throw std::runtime_error("service: no random bytes");
  std::string out;
  char hex[3];
  for (int i = 0; i < bytes; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", buf[i]);
    out += hex;
  }
  return out;
}

// A text member of the request; empty when absent or not text.
std::string TextOf(const json& request, const char* key) {
  const auto it = request.find(key);
  return it != request.end() && it->is_string() ? it->get<std::string>() : "";
}

// The two amounts of an account, in cents. An offer of 0 means there is nothing to bank.
struct AccountRow {
  int total = 0;
  int offer = 0;
};

// Callers pass an id that came from a token or from Login's own lookup, so a missing row is an
// error here and must not read as a zero balance.
AccountRow ReadAccount(ServiceDatabase& db, std::int64_t id) {
  auto q = db.Prepare("SELECT total, offer FROM accounts WHERE id = ?1");
  q.Bind(1, id);
  if (!q.Step()) throw std::runtime_error("service: the account of a checked token is gone");
  return {static_cast<int>(q.Int(0)), static_cast<int>(q.Int(1))};
}

// The withdrawal status of an account: one under review, else the last one paid, else none.
int StatusOf(ServiceDatabase& db, std::int64_t id) {
  auto q = db.Prepare("SELECT status FROM withdrawals WHERE account = ?1 ORDER BY id DESC LIMIT 1");
  q.Bind(1, id);
  // Both review states are answered as STATUS_RED_REACH_ING, and one such row outweighs a newer
  // finished one: with order 1 under review and order 2 finished, the account is still under
  // review. The newest row decides once no order is pending.
  auto pending = db.Prepare("SELECT COUNT(*) FROM withdrawals WHERE account = ?1 AND status IN (?2, ?3)");
  pending.Bind(1, id).Bind(2, std::int64_t{BaseConfig::STATUS_RED_REACH_ING}).Bind(3, std::int64_t{BaseConfig::STATUS_RED_REACH_ING_AGAIN});
  if (pending.Step() && pending.Int(0) > 0) return BaseConfig::STATUS_RED_REACH_ING;
  if (q.Step()) return static_cast<int>(q.Int(0));
  return BaseConfig::STATUS_RED_UNREACH;
}

// Reads balance and status back from the database, so a handler must call it after its own writes.
// The credit is the amount just offered or banked, and 0 for a withdrawal.
BaseResponseInfo CashReply(ServiceDatabase& db, std::int64_t id, int credit, std::string text = "") {
  BaseResponseInfo reply;
  reply.total = ReadAccount(db, id).total;
  reply.credit = credit;
  reply.status = StatusOf(db, id);
  reply.text = std::move(text);
  return reply;
}

void Login(ServiceCall& call, int withdrawalAmount) {
  PostUserInfo device;
  try {
    device = call.request.get<PostUserInfo>();
  } catch (const std::exception&) {
    call.Fail(ServiceCodes::kBadRequest, "the device record does not read");
    return;
  }
  if (device.uuid.empty() && device.advertisingId.empty()) {
    call.Fail(ServiceCodes::kBadRequest, "the device record has neither uuid nor advertisingId");
    return;
  }
  // Both parts make up the identity: uuid "u1" without an advertising id gives "u1/", and the same
  // uuid with an id "a" is a different account.
  const std::string key = device.uuid + "/" + device.advertisingId;
  UserAccountSettings account;
  call.db.InTransaction([&] {
    auto find = call.db.Prepare("SELECT id, token FROM accounts WHERE device = ?1");
    find.Bind(1, key);
    if (find.Step()) {
      account.id = static_cast<int>(find.Int(0));
      account.token = find.Text(1);
      // Leaves the lambda, not Login. The transaction commits without a change and the device gets
      // the token it already had.
      return;
    }
    account.token = RandomHex(16);
    auto add = call.db.Prepare("INSERT INTO accounts (device, token, total, offer, created) VALUES (?1, ?2, 0, 0, ?3)");
    add.Bind(1, key).Bind(2, account.token).Bind(3, NowMs());
    add.Run();
    account.id = static_cast<int>(call.db.LastInsertId());
    account.newUser = true;
  });
  account.total = ReadAccount(call.db, account.id).total;
  account.status = StatusOf(call.db, account.id);
  account.redraw = withdrawalAmount;
  call.Reply(account);
}

// Stores the offer in the row so that PerformReward can bank it later without trusting an amount
// from the request. A repeated query replaces the offer and does not add to it; with the balance
// unchanged it comes out the same. A balance at or above the withdrawal amount stores 0, which
// leaves nothing to bank.
void QueryReward(ServiceCall& call, int withdrawalAmount) {
  const std::int64_t id = call.account.id;
  const int offer = OfferFor(ReadAccount(call.db, id).total, withdrawalAmount);
  auto set = call.db.Prepare("UPDATE accounts SET offer = ?2 WHERE id = ?1");
  set.Bind(1, id).Bind(2, std::int64_t{offer});
  set.Run();
  call.Reply(CashReply(call.db, id, offer));
}

// Moves the stored offer into the balance. The lambda reports through banked: it stays 0 when no
// offer is open, and that becomes the conflict answer, so a repeated request cannot credit the
// same offer twice.
void PerformReward(ServiceCall& call, int withdrawalAmount) {
  const std::int64_t id = call.account.id;
  int banked = 0;
  call.db.InTransaction([&] {
    const AccountRow row = ReadAccount(call.db, id);
    if (row.offer <= 0) return;
    banked = row.offer;
    // Only what was offered, once: the offer goes with the same statement that banks it.
    auto bank = call.db.Prepare("UPDATE accounts SET total = MIN(?3, total + offer), offer = 0 WHERE id = ?1 AND offer = ?2");
    // The third parameter caps the new balance: with an amount of 1000, a balance of 990 and an
    // offer of 20 end at 1000.
    bank.Bind(1, id).Bind(2, std::int64_t{row.offer}).Bind(3, std::int64_t{withdrawalAmount});
    bank.Run();
  });
  if (banked == 0) {
    call.Fail(ServiceCodes::kConflict, "no red packet offered, or it was banked already");
    return;
  }
  call.Reply(CashReply(call.db, id, banked));
}

// Takes exactly the withdrawal amount, not the whole balance, and leaves an open offer in place.
// An order number that is still empty after the transaction means the balance was too low and
// nothing was written.
void PerformRedraw(ServiceCall& call, int withdrawalAmount) {
  const std::int64_t id = call.account.id;
  // The details a real service pays to; the stand-in checks they are there and keeps none of them.
  for (const char* member : {"payNumber", "phoneNumber", "name"}) {
    if (TextOf(call.request, member).empty()) {
      call.Fail(ServiceCodes::kBadRequest, std::string("missing ") + member);
      return;
    }
  }
  std::string order;
  call.db.InTransaction([&] {
    if (ReadAccount(call.db, id).total < withdrawalAmount) return;
    // Has to be asked before the insert below, or the new order would count as its own
    // predecessor. The first order gets the plain review state; one placed while another is
    // pending gets the AGAIN state.
    const int status = StatusOf(call.db, id) == BaseConfig::STATUS_RED_REACH_ING ? BaseConfig::STATUS_RED_REACH_ING_AGAIN
                                                                                 : BaseConfig::STATUS_RED_REACH_ING;
    auto pay = call.db.Prepare("UPDATE accounts SET total = total - ?2 WHERE id = ?1 AND total >= ?2");
    pay.Bind(1, id).Bind(2, std::int64_t{withdrawalAmount});
    pay.Run();
    // The six random hex digits keep orders of the same millisecond apart. Should a number still
    // repeat, the UNIQUE column makes the insert throw, and the rollback also undoes the debit
    // above.
    order = "R" + std::to_string(NowMs()) + RandomHex(3);
    auto add = call.db.Prepare(
        "INSERT INTO withdrawals (account, orderNo, amount, status, time) VALUES (?1, ?2, ?3, ?4, ?5)");
    add.Bind(1, id).Bind(2, order).Bind(3, std::int64_t{withdrawalAmount}).Bind(4, std::int64_t{status}).Bind(5, NowMs());
    add.Run();
  });
  if (order.empty()) {
    call.Fail(ServiceCodes::kNotAllowed, "the balance is below the withdrawal amount");
    return;
  }
  call.Reply(CashReply(call.db, id, 0, BaseConfig::TEXT_RED_REACH_ING));
}

void RedrawHistory(ServiceCall& call) {
  auto q = call.db.Prepare("SELECT orderNo, time FROM withdrawals WHERE account = ?1 ORDER BY id DESC");
  q.Bind(1, call.account.id);
  json list = json::array();
  while (q.Step()) list.push_back(RedrawHistoryData{q.Text(0), q.Int(1)});
  call.Reply(std::move(list));
}

}  // namespace

// Safe to run at each start, since existing tables are kept as they are. Because of IF NOT EXISTS,
// a column added here does not reach a database file that already has the table.
void CreateCashTables(ServiceDatabase& db) {
  db.Exec(
      "CREATE TABLE IF NOT EXISTS accounts ("
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
      "  device TEXT NOT NULL UNIQUE,"
      "  token TEXT NOT NULL UNIQUE,"
      "  total INTEGER NOT NULL DEFAULT 0,"
      "  offer INTEGER NOT NULL DEFAULT 0,"
      "  created INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS withdrawals ("
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
      "  account INTEGER NOT NULL REFERENCES accounts(id),"
      "  orderNo TEXT NOT NULL UNIQUE,"
      "  amount INTEGER NOT NULL,"
      "  status INTEGER NOT NULL,"
      "  time INTEGER NOT NULL);");
}

// With an amount of 1000, a balance of 0 gives 1000 / 4 = 250, 500 gives 500 / 10 = 50, and 900
// gives 100 / 50 = 2. The limits belong to the higher band, as 500 and 900 show. Comparing
// multiples in long long avoids both fractions and int overflow.
int OfferFor(int total, int withdrawalAmount) {
  const long long left = static_cast<long long>(withdrawalAmount) - total;
  if (left <= 0) return 0;
  const long long twice = 2LL * total, tenTimes = 10LL * total;
  const long long divisor = twice < withdrawalAmount ? 4 : (tenTimes < 9LL * withdrawalAmount ? 10 : 50);
  // Adding divisor - 1 rounds up, so the last cent can still be offered: 1 left gives (1 + 49) /
  // 50 = 1, where plain division would give 0 and the balance would never reach the amount.
  const long long offer = (left + divisor - 1) / divisor;
  return static_cast<int>(offer < 1 ? 1 : (offer > left ? left : offer));
}

// Login hands out the token, so it is added as an open operation; the other handlers rely on
// call.account being filled in. The amount is captured by value and stays fixed from here on.
void RegisterCashOperations(ServiceRouter& router, int withdrawalAmount) {
  router.AddOpen("user/start", [withdrawalAmount](ServiceCall& call) { Login(call, withdrawalAmount); });
  router.Add("award/wheel", [withdrawalAmount](ServiceCall& call) { QueryReward(call, withdrawalAmount); });
  router.Add("credit/wheel", [withdrawalAmount](ServiceCall& call) { PerformReward(call, withdrawalAmount); });
  router.Add("user/redraw", [withdrawalAmount](ServiceCall& call) { PerformRedraw(call, withdrawalAmount); });
  router.Add("user/history", [](ServiceCall& call) { RedrawHistory(call); });
}

std::optional<ServiceAccount> FindAccountByToken(ServiceDatabase& db, const std::string& token) {
  if (token.empty()) return std::nullopt;
  auto q = db.Prepare("SELECT id FROM accounts WHERE token = ?1");
  q.Bind(1, token);
  if (!q.Step()) return std::nullopt;
  return ServiceAccount{q.Int(0), token};
}

std::optional<int> ApplyCashControl(ServiceDatabase& db, const std::string& key, const std::string& value,
                                    std::string& error) {
  if (key == "redraw_done") {
    const bool all = value == "all";
    auto q = db.Prepare(all ? "UPDATE withdrawals SET status = ?1 WHERE status IN (?2, ?3)"
                            : "UPDATE withdrawals SET status = ?1 WHERE status IN (?2, ?3) AND orderNo = ?4");
    q.Bind(1, std::int64_t{BaseConfig::STATUS_RED_REACH_FINISH})
        .Bind(2, std::int64_t{BaseConfig::STATUS_RED_REACH_ING})
        .Bind(3, std::int64_t{BaseConfig::STATUS_RED_REACH_ING_AGAIN});
    // The statement for "all" has no fourth parameter, and binding one would throw.
    if (!all) q.Bind(4, value);
    q.Run();
    const int changed = db.Changes();
    // A named order that is unknown or already finished is an error, while "all" with nothing
    // under review succeeds with 0.
    if (!all && changed == 0) {
      error = "no withdrawal under review with order number \"" + value + "\"";
      return std::nullopt;
    }
    return changed;
  }
  if (key == "set_total") {
    const auto colon = value.find(':');
    long long id = 0, cents = -1;
    char tail = 0;
    if (colon == std::string::npos ||
        std::sscanf(value.c_str(), "%lld:%lld%c", &id, &cents, &tail) != 2 || cents < 0 || cents > 100000000) {
      error = "set_total wants ACCOUNT:CENTS (0 to 100000000), not \"" + value + "\"";
      return std::nullopt;
    }
    auto q = db.Prepare("UPDATE accounts SET total = ?2 WHERE id = ?1");
    q.Bind(1, id).Bind(2, cents);
    q.Run();
    // SQLite counts a matched row even if it already held this total, so 0 can only mean an
    // unknown account.
    if (db.Changes() == 0) {
      error = "no account " + std::to_string(id);
      return std::nullopt;
    }
    return 1;
  }
  error = "unknown key \"" + key + "\" (redraw_done, set_total)";
  return std::nullopt;
}

// Lists both tables oldest first, with amounts and statuses as the stored numbers.
json DescribeCash(ServiceDatabase& db) {
  json accounts = json::array();
  auto a = db.Prepare("SELECT id, total, offer FROM accounts ORDER BY id");
  while (a.Step()) accounts.push_back({{"id", a.Int(0)}, {"total", a.Int(1)}, {"offer", a.Int(2)}});
  json withdrawals = json::array();
  auto w = db.Prepare("SELECT account, orderNo, amount, status, time FROM withdrawals ORDER BY id");
  while (w.Step())
    withdrawals.push_back(
        {{"account", w.Int(0)}, {"order", w.Text(1)}, {"amount", w.Int(2)}, {"status", w.Int(3)}, {"time", w.Int(4)}});
  return {{"accounts", accounts}, {"withdrawals", withdrawals}};
}

}  // namespace devserver
