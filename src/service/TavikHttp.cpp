/*
 * Carries a request from JSON text to an encrypted POST and its reply back to a handler. SendPost
 * checks, records and encrypts at once, then leaves the sending to a coroutine that waits for the
 * end of the frame; Complete decrypts the answer, opens the envelope and dispatches the data or
 * posts a failure. The handler table must be filled by Init before a reply can be delivered.
 * SendGet is a separate, plain path that shares only the table and the CA file.
 */
#include "service/TavikHttp.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "analytics/AnalyticsTool.h"
#include "platform/core/Clock.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/io/JsonRead.h"
#include "service/AesUtil.h"
#include "service/TavikRecords.h"
#include "service/UserSetting.h"
#include "ui/TipsManager.h"
#include "util/GameUtil.h"

namespace {

constexpr const char* kReceiverName = "TavikHttp";
// Keys are compared exactly, including case, and a match drops the member with its whole value. A
// new personal member of a record has to be added here before it is sent.
constexpr std::string_view kPersonalMembers[] = {"token", "payNumber", "phoneNumber", "name", "alipay"};

// The CA bundle of the request, where the HTTP layer offers one (HttpRequest::caFile).
template <class Request>
void SetCaFile(Request& request, const std::string& caFile) {
  // The requires test is settled at compile time, so this builds whether or not HttpRequest has a
  // caFile member. It has to be a template: only then is the branch that does not apply left
  // uncompiled.
  if constexpr (requires { request.caFile = caFile; }) {
    request.caFile = caFile;
  } else if (!caFile.empty()) {
    GameUtil::LogWarning("TavikHttp: this HTTP layer cannot use a CA file; \"serviceCaFile\" is ignored");
  }
}

void Record(const std::string& event, const std::vector<std::string>& params) {
  AnalyticsTool::Instance().EventBuild(event, params);
}

std::string EventName(OPERATION op, const char* suffix) { return std::string(OperationName(op)) + suffix; }

// A coroutine that resumes after SendPost has returned. The URL, body and callback are therefore
// taken by value and live in the coroutine's frame; references to the caller's locals would
// dangle.
engine::Sequence PostSequence(TavikHttp* self, OPERATION op, std::string url, std::string body,
                              std::function<void(OPERATION, const engine::HttpResponse&)> complete) {
  // Everything below runs at the end of the frame, including SetRequestHeader, so the token sent
  // is the one stored then, not the one at the SendPost call.
  co_await engine::EndOfFrame();
  engine::HttpRequest request = engine::HttpRequest::Post(std::move(url), std::move(body), TavikHttp::SetRequestHeader());
  request.timeoutSeconds = TavikHttp::kPostTimeoutSeconds;
  SetCaFile(request, TavikDefine::CaFile());
  // Taken after the wait, so the logged time leaves out the rest of the frame.
  const double started = engine::Time::realtimeSinceStartup();
  engine::Http::Send(std::move(request), self->Handle(),
                     [op, started, complete](const engine::HttpResponse& response) {
                       GameUtil::Log(std::string("TavikHttp: ") + OperationName(op) + " answered after " +
                                     std::to_string(engine::Time::realtimeSinceStartup() - started) + " s");
                       complete(op, response);
                     });
}

}  // namespace

void TavikHttp::Init() {
  // Entries written straight into the table are lost here; those given to AddHandler come back
  // through RegisterMsg.
  handlers.clear();
  TavikHandler::RegisterMsg(handlers);
}

engine::HttpHeaders TavikHttp::SetRequestHeader() {
  return {{"User-Agent", "Android Client"},
          {"Content-Type", "application/json;charset=utf-8"},
          {"token", UserSetting::Token()},
          {"salt", ""}};
}

// Rebuilds the value recursively and leaves the argument untouched.
// {"code":200,"data":{"token":"x","total":5}} gives {"code":200,"data":{"total":5}}; arrays keep
// their length and order.
nlohmann::json TavikHttp::Redacted(const nlohmann::json& record) {
  if (record.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : record) out.push_back(Redacted(item));
    return out;
  }
  if (!record.is_object()) return record;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : record.items()) {
    if (std::find(std::begin(kPersonalMembers), std::end(kPersonalMembers), key) != std::end(kPersonalMembers)) continue;
    out[key] = Redacted(value);
  }
  return out;
}

std::string TavikHttp::RedactedText(const std::string& jsonText) {
  // TryParseJson reports bad text through a discarded value instead of throwing, so the result
  // must be tested before use.
  const nlohmann::json parsed = engine::TryParseJson(jsonText);
  // Text that is not JSON may hold anything: none of it is recorded.
  if (parsed.is_discarded()) return "";
  return Redacted(parsed).dump();
}

void TavikHttp::SendPost(OPERATION op, const std::string& postData) {
  const std::string url = TavikDefine::Url(op);
  // The failure is posted even though nothing was sent, so whoever waits for this operation still
  // gets an answer.
  if (url.empty()) {
    GameUtil::LogWarning(std::string("TavikHttp: no service URL (setting \"") + TavikDefine::kBaseUrlSetting +
                         "\"), " + OperationName(op) + " not sent");
    TavikHandler::PostFailure(op);
    return;
  }
  Record(EventName(op, "_SEND"), {"data", RedactedText(postData)});
  std::string body = AesUtil::encryptWithAES(TavikDefine::KEY(), postData);
  // An empty result is how a failed encryption shows. Returning here, before the counter is
  // raised, keeps InFlight balanced, since Complete will not run for this request.
  if (body.empty()) {
    GameUtil::LogError(std::string("TavikHttp: ") + OperationName(op) +
                       " cannot be encrypted (settings \"serviceKey\" and a 16-character \"serviceIv\" are needed)");
    TavikHandler::PostFailure(op);
    return;
  }
  // Counted from here on, so a request still waiting for the end of the frame is in flight too.
  // Complete takes it off again.
  ++inFlight_;
  // The time against caches is taken now; the request goes out at the end of the frame.
  std::string timedUrl = url + "?" + std::to_string(engine::Clock::UtcNowMilliseconds());
  engine::Sequences::Start(Handle(), PostSequence(this, op, std::move(timedUrl), std::move(body),
                                                  [this](OPERATION o, const engine::HttpResponse& r) { Complete(o, r); }));
}

void TavikHttp::Complete(OPERATION op, const engine::HttpResponse& response) {
  // Complete is public and may be called without a SendPost before it; the counter is unsigned and
  // would wrap from 0 to a huge number.
  if (inFlight_ > 0) --inFlight_;
  // A transport error carries its own text; with none, the status is named instead, as in "HTTP
  // status 503".
  if (!response.ok()) {
    const std::string error =
        !response.error.empty() ? response.error : "HTTP status " + std::to_string(response.status);
    Record(EventName(op, "_NET_FAIL"), {"error", error});
    GameUtil::LogWarning("Http 请求失败 " + std::string(OperationName(op)) + ": " + error);
    TipsManager::HintNetError(error);
    TavikHandler::PostFailure(op);
    return;
  }
  std::string text = response.body;
  // The cipher text may arrive as a JSON string, so "abc" is reduced to abc before decryption.
  // This removes the quotes wherever they stand.
  std::erase(text, '"');
  const std::optional<std::string> decrypted = AesUtil::decryptWithAES(TavikDefine::KEY(), text);
  HttpPackage package;
  // Doubles as the flag: while it is empty the envelope counts as read. The three ways to fail
  // only set their reason and share one exit below.
  std::string unreadable;
  if (!decrypted) {
    unreadable = "it cannot be decrypted";
  } else {
    std::string parseError;
    const nlohmann::json envelope = engine::TryParseJson(*decrypted, &parseError);
    if (envelope.is_discarded()) {
      unreadable = "it is not JSON: " + parseError;
    } else {
      try {
        package = envelope.get<HttpPackage>();
      } catch (const std::exception& e) {
        unreadable = std::string("it is no envelope: ") + e.what();
      }
    }
  }
  if (!unreadable.empty()) {
    GameUtil::LogError(std::string("TavikHttp: the reply of ") + OperationName(op) + " is refused, " + unreadable +
                       " (" + std::to_string(response.body.size()) + " bytes)");
    TipsManager::HintNetError("");
    TavikHandler::PostFailure(op);
    return;
  }
  // Recorded once the envelope is read and before its code is looked at, so a reply with code 500
  // leaves both a _SUCC and a _SERVER_FAIL record.
  Record(EventName(op, "_SUCC"), {"code", std::to_string(package.code), "data", RedactedText(*decrypted)});
  // An envelope without data holds a null, which is passed on as the text "null"; the record
  // parsers refuse it, and the operation is posted without payload.
  if (package.code == HttpPackage::kSuccess) {
    // A service may send the payload as JSON or as a JSON text inside a string.
    Dispatch(op, package.data.is_string() ? package.data.get<std::string>() : package.data.dump());
    return;
  }
  const std::string error = "[" + std::to_string(package.code) + "]: " + package.msg;
  GameUtil::LogWarning("Http 请求失败: " + error);
  Record(EventName(op, "_SERVER_FAIL"), {"code", std::to_string(package.code), "error", package.msg});
  TipsManager::HintNetError(error);
  TavikHandler::PostFailure(op);
}

void TavikHttp::Dispatch(OPERATION op, const std::string& dataText) {
  const auto it = handlers.find(op);
  // An entry can exist and still hold an empty function; calling that would throw
  // std::bad_function_call.
  if (it == handlers.end() || !it->second) {
    GameUtil::LogWarning(std::string("TavikHttp: no handler for ") + OperationName(op) + ", its reply is dropped");
    TavikHandler::PostFailure(op);
    return;
  }
  it->second(kReceiverName, dataText);
}

// Sends no encrypted body, is not counted in InFlight, and posts no message itself: on failure the
// handler is simply not called.
void TavikHttp::SendGet(OPERATION op, const std::string& name) {
  const std::string url = TavikDefine::Url(op);
  if (url.empty()) return;
  engine::HttpRequest request = engine::HttpRequest::Get(url + "/" + name);
  request.timeoutSeconds = kGetTimeoutSeconds;
  SetCaFile(request, TavikDefine::CaFile());
  request.onProgress = [this](std::int64_t received, std::int64_t total) {
    // A total of 0 or less means the length is unknown and reads as no progress; 250 of 1000 bytes
    // gives 0.25.
    getProgress_ = total > 0 ? static_cast<float>(received) / static_cast<float>(total) : 0.0f;
  };
  getRunning_ = true;
  getProgress_ = 0;
  engine::Http::Send(std::move(request), Handle(), [this, op, name](const engine::HttpResponse& response) {
    getRunning_ = false;
    getProgress_ = 0;
    if (!response.ok()) {
      GameUtil::LogWarning(std::string("TavikHttp: GET of ") + OperationName(op) + " failed: " +
                           (response.error.empty() ? "HTTP status " + std::to_string(response.status) : response.error));
      return;
    }
    const auto it = handlers.find(op);
    if (it != handlers.end() && it->second) it->second(name, response.body);
  });
}

float TavikHttp::GetProgress() const { return getRunning_ ? getProgress_ : 0.0f; }
