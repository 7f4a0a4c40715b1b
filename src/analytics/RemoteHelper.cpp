/*
 * Downloads the settings text in a coroutine and passes it on to RemoteConfig and then to the
 * installed service starter. The response callback fills a shared answer, while the coroutine
 * polls its done flag and continues from there. The settings must be installed before the starter
 * runs, because it is given isEnableRP from them.
 */
#include "analytics/RemoteHelper.h"

#include <memory>

#include "analytics/RemoteConfig.h"
#include "platform/core/Clock.h"
#include "platform/core/Host.h"
#include "platform/core/Log.h"
#include "platform/io/Http.h"
#include "platform/io/Settings.h"

namespace {

// The flag makes the reset hook register only once. After a host reset the starter is empty until
// SetServiceStarter is called again.
RemoteHelper::ServiceStarter& Starter() {
  static RemoteHelper::ServiceStarter starter;
  static bool resetRegistered = false;
  if (!resetRegistered) {
    resetRegistered = true;
    engine::OnHostReset([] { starter = {}; });
  }
  return starter;
}

}  // namespace

void RemoteHelper::SetServiceStarter(ServiceStarter starter) { Starter() = std::move(starter); }

std::string RemoteHelper::FileUrl() {
  std::string base = engine::Settings::GetString(SERVER_SETTING);
  if (base.empty()) return "";
  while (!base.empty() && base.back() == '/') base.pop_back();
  // FILE_PATH begins with a slash, which is why the trailing slashes of the base are removed
  // first.
  return base + FILE_PATH;
}

engine::Sequence RemoteHelper::RequestRemoteConfig(std::function<void()> callback) {
  const std::string file = FileUrl();
  if (file.empty()) {
    engine::Log::Warning("RemoteHelper: no remote settings server (setting \"" + std::string(SERVER_SETTING) +
                         "\"); the defaults are kept");
  } else {
    struct Answer {
      bool done = false;
      engine::HttpResponse response;
    };
    // The response callback holds its own reference, so a response that arrives after the
    // coroutine was destroyed still writes to live memory.
    auto answer = std::make_shared<Answer>();
    engine::HttpRequest request =
        engine::HttpRequest::Get(file + "?" + std::to_string(engine::Clock::UtcNowMilliseconds()));
    request.timeoutSeconds = TIMEOUT_SECONDS;
    request.connectTimeoutSeconds = TIMEOUT_SECONDS;
    engine::Http::Send(std::move(request), engine::AppOwner(), [answer](const engine::HttpResponse& response) {
      answer->response = response;
      answer->done = true;
    });
    // A plain pointer in the predicate: the answer lives in this frame for the whole wait.
    const Answer* waiting = answer.get();
    co_await engine::WaitUntil([waiting] { return waiting->done; });
    const engine::HttpResponse& response = answer->response;
    if (response.ok()) {
      // The result is not looked at: a body that cannot be read installs the defaults, and the
      // starter then runs with the default isEnableRP, true.
      RemoteConfig::Init(response.body);
      if (Starter())
        Starter()(RemoteConfig::Instance().isEnableRP);
      else
        engine::Log::Warning("RemoteHelper: no service starter installed; the cash service is not started");
    } else {
      engine::Log::Warning("RemoteHelper: the remote settings could not be fetched (" +
                           (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error) +
                           "); the settings in use are kept");
    }
  }
  if (callback) callback();
}
