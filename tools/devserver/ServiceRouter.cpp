/*
 * Builds reply envelopes, keeps account totals through SQL and files each handler under its path,
 * with a flag for whether it needs a token. Reply and Fail replace the whole envelope, so the last
 * call wins.
 */
#include "devserver/ServiceRouter.h"

#include <algorithm>
#include <utility>

namespace devserver {

void ServiceCall::Reply(nlohmann::json data) {
  envelope_ = {{"code", ServiceCodes::kOk}, {"msg", ""}, {"data", std::move(data)}};
}

void ServiceCall::Fail(int code, std::string msg) {
  envelope_ = {{"code", code}, {"msg", std::move(msg)}, {"data", nullptr}};
}

int ServiceAccounts::Total(std::int64_t accountId) const {
  auto q = db_.Prepare("SELECT total FROM accounts WHERE id = ?1");
  q.Bind(1, accountId);
  return q.Step() ? static_cast<int>(q.Int(0)) : 0;
}

int ServiceAccounts::AddToTotal(std::int64_t accountId, int delta) {
  // The clamp is part of the UPDATE: total 30 with delta -50 becomes 0. An unknown id changes no
  // row.
  auto update = db_.Prepare("UPDATE accounts SET total = MAX(0, total + ?2) WHERE id = ?1");
  update.Bind(1, accountId).Bind(2, std::int64_t{delta});
  update.Run();
  return Total(accountId);
}

void ServiceRouter::Add(const std::string& path, ServiceHandler handler) {
  routes_[path] = Route{std::move(handler), true};
}

void ServiceRouter::AddOpen(const std::string& path, ServiceHandler handler) {
  routes_[path] = Route{std::move(handler), false};
}

}  // namespace devserver
