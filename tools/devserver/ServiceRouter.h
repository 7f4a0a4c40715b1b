#pragma once
// The routing of the service stand-in: each operation is a handler at its path under the API
// base ("/next/api/app/fc/" + "user/start", ...). Before a handler runs, the router has
// decrypted the body (the cipher and key of the shared settings), parsed it as a JSON
// object and checked the "token" header against the accounts; a request that fails any of
// that is answered by the router. Handlers run one at a time (a lock around each), so they
// may use the database freely.
//
// A handler answers with call.Reply(data) (envelope code 200) or call.Fail(code, msg); the
// router encrypts the envelope and sends it as a JSON string (the Base64 text in double
// quotes), HTTP status 200. A handler that answers neither replies {code 200, data null}.
//
//   router.Add("world/heart", [](ServiceCall& call) {
//     call.Reply({{"status", 10}, {"text", ""}, {"name", ""}, {"credit", 0}});
//   });

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/ServiceDatabase.h"

namespace devserver {

// Envelope codes of the stand-in's refusals.
struct ServiceCodes {
  static constexpr int kOk = 200;
  static constexpr int kBadRequest = 400;    // body not decryptable, not a JSON object, bad members
  static constexpr int kBadToken = 401;      // "token" header missing or unknown
  static constexpr int kNotAllowed = 403;    // e.g. a withdrawal below the withdrawal amount
  static constexpr int kConflict = 409;      // e.g. banking what was not offered, or twice
};

// The account a checked token belongs to.
struct ServiceAccount {
  std::int64_t id = 0;
  std::string token;
};

// One request to a handler.
class ServiceCall {
public:
  ServiceCall(const ServiceAccount& account, const nlohmann::json& request, ServiceDatabase& db)
      : account(account), request(request), db(db) {}

  const ServiceAccount& account;   // the account of the checked token
  const nlohmann::json& request;   // the decrypted request, a JSON object
  ServiceDatabase& db;

  void Reply(nlohmann::json data);
  void Fail(int code, std::string msg);

  // What the router sends: the envelope {code, msg, data}.
  const nlohmann::json& envelope() const { return envelope_; }

private:
  nlohmann::json envelope_ = {{"code", ServiceCodes::kOk}, {"msg", ""}, {"data", nullptr}};
};

using ServiceHandler = std::function<void(ServiceCall& call)>;

// The accounts table, for handlers that move money (balances never go below 0).
class ServiceAccounts {
public:
  explicit ServiceAccounts(ServiceDatabase& db) : db_(db) {}
  int Total(std::int64_t accountId) const;
  // Adds delta (may be negative) and returns the new total, clamped at 0.
  int AddToTotal(std::int64_t accountId, int delta);

private:
  ServiceDatabase& db_;
};

class ServiceRouter {
public:
  explicit ServiceRouter(ServiceDatabase& db) : db_(db), accounts_(db) {}

  // A handler for the path under the API base; the token is checked before it runs. Adding
  // a path twice replaces the handler.
  void Add(const std::string& path, ServiceHandler handler);
  // The login path: no token is needed (account is empty; id 0).
  void AddOpen(const std::string& path, ServiceHandler handler);

  ServiceDatabase& database() { return db_; }
  ServiceAccounts& accounts() { return accounts_; }

  struct Route {
    ServiceHandler handler;
    bool needsToken = true;
  };
  const std::map<std::string, Route>& routes() const { return routes_; }

private:
  ServiceDatabase& db_;
  ServiceAccounts accounts_;
  std::map<std::string, Route> routes_;
};

}  // namespace devserver
