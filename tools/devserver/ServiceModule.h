#pragma once
// The maker's service, stood in: every operation of the game's service client at its path
// under /next/api/app/fc/, POST only, with the same envelope and cipher (key and IV of the
// shared settings). Accounts live in SQLite. See docs/devserver.md for the rules by which it
// decides amounts and outcomes.
//
//   POST /next/api/app/fc/<path>          an operation (body: Base64 of the encrypted JSON)
//   POST /_control/service?key=value      commands (ServiceControl keys, below)
//   GET  /_control/service                the accounts and withdrawals as JSON (no tokens)

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "devserver/DevServer.h"
#include "devserver/ServiceDatabase.h"
#include "devserver/ServiceOptions.h"
#include "devserver/ServiceRouter.h"

namespace devserver {

inline constexpr const char* kServiceControlPath = "/_control/service";

class ServiceModule : public Module {
public:
  // Throws std::runtime_error for an IV that is not 16 characters, an empty key or a
  // database that cannot be opened.
  explicit ServiceModule(ServiceOptions options);
  ~ServiceModule() override;

  void Register(DevServer& server) override;

  ServiceRouter& router() { return router_; }

  // The envelope for an encrypted request body and token header at a path under the API
  // base; none for a path without an operation (HTTP 404). The reply body is the
  // envelope's Encrypt in double quotes.
  std::optional<nlohmann::json> Handle(const std::string& path, const std::string& token, const std::string& body);
  std::string Encrypt(const nlohmann::json& envelope) const;

private:
  void Control(const httplib::Request& req, httplib::Response& res);

  ServiceOptions options_;
  ServiceDatabase db_;
  ServiceRouter router_;
  std::mutex mutex_;
};

}  // namespace devserver
