#pragma once
// What the service tests share: a host with the service settings, the dev server's service
// stand-in (or a scripted server that answers whatever a test says) on 127.0.0.1, frames
// stepped until a reply has come, and an inbox for the reply messages.

#include <httplib.h>

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestHost.h"
#include "devserver/DevServer.h"
#include "devserver/ServiceModule.h"
#include "platform/Engine.h"
#include "platform/io/Settings.h"
#include "service/AesUtil.h"
#include "service/TavikDefine.h"
#include "service/TavikHandler.h"
#include "service/TavikSDK.h"
#include "ui/DialogViews.h"
#include "ui/Message.h"
#include "ui/UIComponents.h"

namespace servicetest {

inline constexpr const char* kKey = "k3yOfTheTests1";
inline constexpr const char* kIv = "iv0123456789abcd";

// The payloads of every message of one operation, in order.
struct Inbox {
  std::vector<std::any> got;
  template <class T>
  const T* Last() const {
    return got.empty() ? nullptr : std::any_cast<T>(&got.back());
  }
};

// An HTTP server on 127.0.0.1 answering every POST with reply(request).
class ScriptedServer {
public:
  using Reply = std::function<void(const httplib::Request&, httplib::Response&)>;
  explicit ScriptedServer(Reply reply) {
    server_.set_keep_alive_timeout(1);
    server_.Post(".*", [reply = std::move(reply)](const httplib::Request& req, httplib::Response& res) { reply(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }

  // The body the service sends for an envelope: the encrypted text in double quotes.
  static std::string Body(const nlohmann::json& envelope, bool quoted = true) {
    const std::string cipher = AesUtil::encryptWithAES(kKey, envelope.dump(), kIv);
    return quoted ? "\"" + cipher + "\"" : cipher;
  }

private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

class ServiceTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // The tips of failures are shown for real.
    engine::RegisterBuiltInComponents();
    RegisterUIComponents();
    RegisterDialogViews();
    TavikSDK::ResetHooks();
    TavikHandler::ClearAddedHandlers();
  }
  void TearDown() override {
    // The client goes first, so no request is left waiting on a server that is gone.
    HostTest::TearDown();
    standIn_.reset();
    TavikSDK::ResetHooks();
    TavikHandler::ClearAddedHandlers();
  }

  // The settings of the client, with the service at `baseUrl` (empty: none).
  static void UseService(const std::string& baseUrl, nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json values = {{"serviceBaseUrl", baseUrl}, {"serviceKey", kKey}, {"serviceIv", kIv},
                             {"appVersion", "1.0.12"}};
    values.update(extra);
    engine::Settings::SetValues(values);
  }
  static std::string BaseUrlOf(int port) {
    return "http://127.0.0.1:" + std::to_string(port) + TavikDefine::kApiPath;
  }

  // The dev server's stand-in of the service (accounts in memory) and the client pointed at it.
  devserver::ServiceModule& StartStandIn(int withdrawalAmount = 10000) {
    standIn_ = std::make_unique<devserver::DevServer>();
    devserver::ServiceOptions options;
    options.key = kKey;
    options.iv = kIv;
    options.withdrawalAmount = withdrawalAmount;
    auto module = std::make_unique<devserver::ServiceModule>(options);
    devserver::ServiceModule& ref = *module;
    standIn_->Add(std::move(module));
    const auto port = standIn_->Start(0);
    EXPECT_TRUE(port.has_value());
    UseService(BaseUrlOf(port.value_or(0)));
    return ref;
  }
  std::string StandInUrl() const { return standIn_ ? standIn_->BaseUrl() : ""; }

  // Frames until `done` holds, at most `seconds` of wall time; whether it held.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
      Frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  // Collects the messages of op from now on.
  std::shared_ptr<Inbox> Listen(OPERATION op) {
    auto inbox = std::make_shared<Inbox>();
    Message::AddListener(op, Message::Listener([inbox](const std::any& payload) { inbox->got.push_back(payload); }));
    return inbox;
  }

  // The whole service up: enabled, initialised and logged in against the stand-in.
  void LoggedIn() {
    TavikSDK::inst().Init(true);
    auto login = Listen(OPERATION::START_USER_ACCOUNT);
    TavikSDK::inst().Login();
    ASSERT_TRUE(PumpUntil([&] { return !login->got.empty(); }));
    ASSERT_TRUE(TavikSDK::inst().isLogin);
  }

private:
  std::unique_ptr<devserver::DevServer> standIn_;
};

}  // namespace servicetest
