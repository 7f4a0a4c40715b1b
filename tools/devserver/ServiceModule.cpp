/*
 * Serves the operations over HTTP: a request body is decrypted, parsed and passed to the handler
 * its path names, and the resulting envelope is encrypted again for the answer. Handle does this
 * without touching HTTP types, while Register connects it and the control endpoints to the server.
 * One mutex covers operations and control commands, because they share a database connection that
 * is not thread-safe.
 */
#include "devserver/ServiceModule.h"

#include <stdexcept>
#include <utility>

#include "devserver/ServiceBattle.h"
#include "devserver/ServiceCash.h"
#include "platform/core/Log.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Settings.h"
#include "service/AesUtil.h"
#include "service/TavikDefine.h"

namespace devserver {

namespace {

// Called from the constructor's initializer list, so a bad key or IV throws before a directory or
// database file is created. The IV has to fill one AES block of 16 bytes.
std::filesystem::path OpenDatabasePath(const ServiceOptions& options) {
  if (options.key.empty()) throw std::runtime_error("service: the key (setting \"serviceKey\") is empty");
  if (options.iv.size() != 16) throw std::runtime_error("service: the IV (setting \"serviceIv\") must be 16 characters");
  if (options.database != ":memory:" && options.database.has_parent_path())
    std::filesystem::create_directories(options.database.parent_path());
  return options.database;
}

// The answer for a failure outside a handler's own replies; data is present but null.
nlohmann::json Envelope(int code, std::string msg) {
  return {{"code", code}, {"msg", std::move(msg)}, {"data", nullptr}};
}

}  // namespace

ServiceOptions ServiceOptions::FromSettings(const std::filesystem::path& dataDir) {
  ServiceOptions options;
  // Without a data directory the default database of ServiceOptions stays.
  if (!dataDir.empty()) options.database = dataDir / "service.sqlite3";
  options.key = engine::Settings::GetString(TavikDefine::kKeySetting);
  options.iv = engine::Settings::GetString(TavikDefine::kIvSetting);
  return options;
}

ServiceModule::ServiceModule(ServiceOptions options)
    : options_(std::move(options)), db_(OpenDatabasePath(options_)), router_(db_) {
  CreateCashTables(db_);
  RegisterCashOperations(router_, options_.withdrawalAmount);
  RegisterBattleOperations(router_);
}

ServiceModule::~ServiceModule() = default;

std::string ServiceModule::Encrypt(const nlohmann::json& envelope) const {
  return AesUtil::encryptWithAES(options_.key, envelope.dump(), options_.iv);
}

// Returns nothing for an unknown path only; other failures come back as an envelope with a code.
// The token is checked before the body is decrypted. The lock is held through the handler, so a
// handler must not call back into Handle or Control.
std::optional<nlohmann::json> ServiceModule::Handle(const std::string& path, const std::string& token,
                                                    const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto route = router_.routes().find(path);
  if (route == router_.routes().end()) return std::nullopt;
  ServiceAccount account;
  if (route->second.needsToken) {
    if (token.empty()) return Envelope(ServiceCodes::kBadToken, "token missing");
    const std::optional<ServiceAccount> found = FindAccountByToken(db_, token);
    if (!found) return Envelope(ServiceCodes::kBadToken, "unknown token");
    account = *found;
  }
  const std::optional<std::string> plain = AesUtil::decryptWithAES(options_.key, body, options_.iv);
  if (!plain) return Envelope(ServiceCodes::kBadRequest, "the body cannot be decrypted");
  const nlohmann::json request = engine::TryParseJson(*plain);
  if (!request.is_object()) return Envelope(ServiceCodes::kBadRequest, "the body is not a JSON object");
  ServiceCall call(account, request, db_);
  try {
    route->second.handler(call);
  } catch (const std::exception& e) {
    engine::Log::Error("devserver: service " + path + " failed: " + e.what());
    // The exception text goes to the log and the client gets a general message. Work inside
    // InTransaction has been rolled back by now, but statements run outside one stay.
    return Envelope(500, "the service failed");
  }
  return call.envelope();
}

// Applies the parameters one by one. A bad one stops with 400, and those before it stay applied.
// The count adds 1 for a battle switch and the changed rows for a cash command, so
// "redraw_done=all" with three pending orders adds 3.
void ServiceModule::Control(const httplib::Request& req, httplib::Response& res) {
  std::lock_guard<std::mutex> lock(mutex_);
  int changed = 0;
  for (const auto& [key, value] : req.params) {
    std::string error;
    if (BattleControl::Owns(key)) {  // the battle side's switches (a forced robbery, ...)
      if (!BattleControl::Instance().Apply(key, value, error)) {
        res.status = 400;
        res.set_content(error + "\n", "text/plain");
        return;
      }
      ++changed;
      engine::Log::Info("devserver: battle control " + key + "=" + value);
      continue;
    }
    const std::optional<int> n = ApplyCashControl(db_, key, value, error);
    if (!n) {
      res.status = 400;
      res.set_content(error + "\n", "text/plain");
      return;
    }
    changed += *n;
    engine::Log::Info("devserver: service control " + key + "=" + value + ", " + std::to_string(*n) + " changed");
  }
  res.set_content(nlohmann::json{{"changed", changed}}.dump() + "\n", "application/json");
}

void ServiceModule::Register(DevServer& server) {
  // The group also matches slashes, so "user/start" arrives in Handle as one path.
  const std::string pattern = std::string(TavikDefine::kApiPath) + "(.+)";
  // The handlers capture this, so the module must outlive the server's use of them.
  server.http().Post(pattern, [this](const httplib::Request& req, httplib::Response& res) {
    const std::optional<nlohmann::json> envelope =
        Handle(req.matches[1].str(), req.get_header_value("token"), req.body);
    if (!envelope) {
      res.status = 404;
      res.set_content("no such operation\n", "text/plain");
      return;
    }
    // Puts the result code where it can be read without decrypting the body.
    res.set_header("X-Service-Code", std::to_string(envelope->value("code", 0)));
    // The service answers with a JSON string: the Base64 text in double quotes.
    res.set_content("\"" + Encrypt(*envelope) + "\"", "application/json");
  });
  server.http().Post(kServiceControlPath,
                     [this](const httplib::Request& req, httplib::Response& res) { Control(req, res); });
  server.http().Get(kServiceControlPath, [this](const httplib::Request&, httplib::Response& res) {
    // Takes the same lock as Handle, so the two lists come from one state between operations.
    std::lock_guard<std::mutex> lock(mutex_);
    res.set_content(DescribeCash(db_).dump() + "\n", "application/json");
  });
}

}  // namespace devserver
