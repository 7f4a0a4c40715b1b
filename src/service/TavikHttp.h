#pragma once
// TavikHttp: the transport of the maker's service. SendPost encrypts the request's JSON
// text, POSTs it to the operation's URL (with "?<UTC milliseconds>" against caches), and
// hands the decrypted reply to the operation's handler (TavikHandler); every failure ends in
// the operation's message with no payload. Each request is its own step sequence on the
// main thread, so several may be in flight; connections to the service are reused.
//
// Analytics records per request, <op> the operation's name: <op>_SEND ("data": the request
// text), then <op>_SUCC ("code", "data": the decrypted envelope), <op>_SERVER_FAIL ("code",
// "error") or <op>_NET_FAIL ("error"). The token and the player's payment account, phone
// number and name are removed from every "data" before it is recorded or logged.
//
// HTTPS verifies the service's certificate; the setting "serviceCaFile" names a CA bundle
// to trust instead of the system's.

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Owner.h"
#include "platform/io/Http.h"
#include "service/TavikDefine.h"
#include "service/TavikHandler.h"
#include "util/Singleton.h"

class TavikHttp : public Singleton<TavikHttp>, public engine::Owner {
public:
  static constexpr double kPostTimeoutSeconds = 20;
  static constexpr double kGetTimeoutSeconds = 30;

  static TavikHttp& inst() { return Instance(); }

  // Empties the handler table and has TavikHandler::RegisterMsg fill it.
  void Init();
  // POSTs postData (the request record's JSON text) for op; nothing when the service URL
  // is not set.
  void SendPost(OPERATION op, const std::string& postData);
  // GET of the operation's URL + "/" + name (30 s); a good reply's text goes unchanged to
  // the operation's handler as (name, text); failures are only logged. Unused by the game.
  void SendGet(OPERATION op, const std::string& name);
  // Download progress (0 to 1) of the running GET, else 0.
  float GetProgress() const;
  // Requests of this transport not yet answered.
  std::size_t InFlight() const { return inFlight_; }

  // "User-Agent", "Content-Type", "token" (UserSetting's, empty before the first login),
  // "salt" (empty).
  static engine::HttpHeaders SetRequestHeader();

  // A copy of a request or envelope fit for logs and analytics: the members "token",
  // "payNumber", "phoneNumber", "name" and "alipay" are removed at every depth.
  static nlohmann::json Redacted(const nlohmann::json& record);
  static std::string RedactedText(const std::string& jsonText);

  // What a finished POST of op does with its response: the envelope read, the handler
  // called or the failure recorded, shown and posted. Exactly one message of op follows
  // (for a handler of the account operations), whatever the response holds.
  void Complete(OPERATION op, const engine::HttpResponse& response);

  TavikHandler::Table handlers;

private:
  void Dispatch(OPERATION op, const std::string& dataText);

  std::size_t inFlight_ = 0;
  float getProgress_ = 0;
  bool getRunning_ = false;
};
