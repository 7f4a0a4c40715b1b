// HTTPS to the service verifies the certificate: a server with a self-signed certificate (made
// here with the openssl command line) is refused, and trusted once "serviceCaFile" names it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "AnalyticsRecords.h"
#include "ServiceTestSupport.h"
#include "platform/io/Http.h"
#include "service/TavikHttp.h"

namespace servicetest {
namespace {

// Whether the HTTP layer can be given a CA bundle per request.
template <class Request>
constexpr bool HasCaFile() {
  // Because r depends on the template parameter, a request type without caFile makes this false
  // rather than failing to compile.
  return requires(Request r) { r.caFile = std::string(); };
}

// Runs a TLS server on its own thread, with a certificate made anew for each test. Its answer to a
// POST is the same good envelope with a total of 7, so the tests differ in whether the client
// trusts the certificate.
class ServiceHttpsTest : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
                                (dir_ / "key.pem").string() + "' -out '" + (dir_ / "cert.pem").string() +
                                "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    server_ = std::make_unique<httplib::SSLServer>((dir_ / "cert.pem").c_str(), (dir_ / "key.pem").c_str());
    ASSERT_TRUE(server_->is_valid());
    server_->set_keep_alive_timeout(1);
    server_->Post(".*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(ScriptedServer::Body({{"code", 200}, {"msg", ""}, {"data", {{"total", 7}}}}), "application/json");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waits up to about two seconds (2000 steps of 1 ms) for the accept loop, so a test does not
    // begin before the server runs.
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    ServiceTest::TearDown();
    // TearDown also runs after a failed assertion in SetUp, when the server may not exist and the
    // thread may not have started.
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  std::string HttpsUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + TavikDefine::kApiPath; }

  // Listens before sending, so the reply cannot come too early for the inbox. A timeout is a
  // non-fatal failure, since ASSERT macros cannot be used in a function that returns a value; the
  // callers check the inbox size themselves.
  std::shared_ptr<Inbox> Ask() {
    TavikHttp::inst().Init();
    auto inbox = Listen(OPERATION::QUERY_REWARD);
    TavikHttp::inst().SendPost(OPERATION::QUERY_REWARD, R"({"version":1012,"lang":"zh"})");
    EXPECT_TRUE(PumpUntil([&] { return !inbox->got.empty(); }, 10));
    return inbox;
  }

  testsupport::TempDir dir_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
};

TEST_F(ServiceHttpsTest, SelfSignedServerIsRefusedWithoutTheCaSetting) {
  UseService(HttpsUrl());
  const auto inbox = Ask();
  ASSERT_EQ(inbox->got.size(), 1u);
  EXPECT_FALSE(inbox->got[0].has_value());
  const auto fail = testsupport::AnalyticsEvents("TalkingData", "QUERY_REWARD_NET_FAIL");
  ASSERT_EQ(fail.size(), 1u);
  // The recorded reason must mention the certificate, otherwise a mere connection failure would
  // pass this test too.
  EXPECT_NE(fail[0]["params"]["error"].get<std::string>().find("certificate"), std::string::npos)
      << fail[0]["params"]["error"];
}

TEST_F(ServiceHttpsTest, SelfSignedServerIsTrustedWithTheCaSetting) {
  if constexpr (!HasCaFile<engine::HttpRequest>()) {
    GTEST_SKIP() << "engine::HttpRequest has no caFile member yet: \"serviceCaFile\" cannot reach libcurl";
  }
  // A self-signed certificate is its own issuer, so the file can serve as the CA bundle for
  // itself.
  UseService(HttpsUrl(), {{"serviceCaFile", (dir_ / "cert.pem").string()}});
  const auto inbox = Ask();
  ASSERT_EQ(inbox->got.size(), 1u);
  const auto* reply = inbox->Last<BaseResponseInfo>();
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->total, 7);
}

}  // namespace
}  // namespace servicetest
