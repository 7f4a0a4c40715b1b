// The remote settings: every member optional with its default, a broken file installs the
// defaults, and the download from a loopback server calls back once whatever happens.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestHost.h"
#include "analytics/BattleConfig.h"
#include "analytics/RemoteConfig.h"
#include "analytics/RemoteHelper.h"
#include "analytics/TavikConfig.h"
#include "analytics/ThirdInnerSdk.h"
#include "platform/core/Log.h"
#include "platform/core/Owner.h"
#include "platform/core/Sequence.h"
#include "platform/io/Settings.h"

namespace {

// The seed is fixed, so each run gets the same bytes and a failure can be repeated.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(11);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random() & 0xFF);
  return out;
}

// Checks the defaults, leaving out intAdTimeDt when the caller names it as changed. Any other
// name, such as "tavik" or an empty one, leaves every check in place.
void ExpectDefaultsBesides(const RemoteConfig& config, const std::string& changed) {
  EXPECT_FLOAT_EQ(config.APP_RESUME_TIME_AD, 5.0f);
  if (changed != "intAdTimeDt") {
    EXPECT_EQ(config.intAdTimeDt, 180);
  }
  EXPECT_TRUE(config.isEnableRP);
  EXPECT_FALSE(config.isEnableH5);
  EXPECT_EQ(config.levelLimitFinishLevelRed, 50);
  EXPECT_FALSE(config.isInited);
}

class RemoteConfigTest : public testsupport::HostTest {};

TEST_F(RemoteConfigTest, EveryMemberIsOptionalAndABrokenFileInstallsTheDefaults) {
  // The read flag is the result expected from Init, and changed names the part of the settings
  // that the text overrides.
  struct Case {
    const char* name;
    std::string text;
    bool read;
    std::string changed;
  };
  // Empty text counts as read although it sets nothing, while an array or a string in place of a
  // number counts as not read. In all of these the defaults are what remains.
  const std::vector<Case> cases = {
      {"only intAdTimeDt", R"({"intAdTimeDt": 60})", true, "intAdTimeDt"},
      {"only a tavikConfig with ControlStep1Lv", R"({"tavikConfig": {"ControlStep1Lv": 10}})", true, "tavik"},
      {"empty text", "", true, ""},
      {"random bytes", RandomBytes(512), false, ""},
      {"not an object", "[1, 2, 3]", false, ""},
      {"a member of the wrong kind", R"({"intAdTimeDt": "soon"})", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither 1 here nor the 1 below is a default, so a value left over from before Init would
    // fail the checks that follow, even when Init returns false.
    RemoteConfig::Instance().intAdTimeDt = 1;  // settings of an earlier file are replaced
    TavikConfig::inst().ControlStep2Lv = 1;
    EXPECT_EQ(RemoteConfig::Init(c.text), c.read);
    const RemoteConfig& config = RemoteConfig::Instance();
    ExpectDefaultsBesides(config, c.changed);
    if (c.changed == "intAdTimeDt") {
      EXPECT_EQ(config.intAdTimeDt, 60);
    }
    TavikConfig& tavik = TavikConfig::inst();
    // In the tavik case only the first step changes to 10. The second and third keep 98 and 99, so
    // a partly filled nested object does not lose its other defaults.
    EXPECT_EQ(tavik.ControlStep1Lv, c.changed == "tavik" ? 10 : 96);
    EXPECT_EQ(tavik.ControlStep2Lv, 98);
    EXPECT_EQ(tavik.ControlStep3Lv, 99);
    // These are the floats 0.2, 0.1 and 0.05 widened to double. The comparison is exact, so
    // writing 0.2 here would fail.
    EXPECT_EQ(tavik.ControlStep1Value, 0.20000000298023224);
    EXPECT_EQ(tavik.ControlStep2Value, 0.10000000149011612);
    EXPECT_EQ(tavik.ControlStep3Value, 0.05000000074505806);
    EXPECT_TRUE(tavik.ActiveNotice);
    EXPECT_EQ(tavik.RedPackMinValue, 100);
    EXPECT_EQ(tavik.RedPackMaxValue, 100);
    // Made on first use and attached to the current settings.
    EXPECT_EQ(BattleConfig::inst().HEART_DT_MIN, 540);
    // The check above has already called BattleConfig::inst(), so the pointer is set by now
    // whichever argument is evaluated first.
    EXPECT_EQ(RemoteConfig::Instance().battleConfig.get(), &BattleConfig::inst());
  }
}

TEST_F(RemoteConfigTest, TheInnerServiceHolderNeverHasAValue) {
  ThirdInnerSdk::RemoteConfig inner;
  inner.SetRemoteConfig({{"a", "1"}});
  inner.AddRemoteConfig("b", "2");
  inner.Init();
  inner.FetchRemoteConfig();
  EXPECT_TRUE(inner.isInited);
  EXPECT_TRUE(inner.isFetched);
  // One entry came from the set call and one from the add call. Both are stored, yet looking up
  // "a" still finds nothing.
  EXPECT_EQ(inner.defaults.size(), 2u);
  EXPECT_FALSE(inner.HasRemoteConfig());
  EXPECT_EQ(inner.GetRemoteConfigValue("a"), std::nullopt);
}

// Serves the settings file on 127.0.0.1; bounded to a few requests.
class SettingsServer {
public:
  SettingsServer() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      // Keeps the path and the name of the first query parameter. A bare query such as "?123"
      // parses as a parameter named "123" with no value, so the number itself is what gets
      // recorded.
      targets_.push_back(req.path + "?" + (req.params.empty() ? "" : req.params.begin()->first));
      // The request is recorded before this test, so the first 50 can be served and the 51st gets
      // a 404. That ends a client that keeps retrying.
      if (targets_.size() > 50 || req.path != RemoteHelper::FILE_PATH) {
        res.status = 404;
        return;
      }
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    server_.set_read_timeout(1, 0);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SettingsServer() {
    server_.stop();
    thread_.join();
  }
  // May be called while the server runs: the handler reads the status and body under the same
  // mutex.
  void Serve(int status, std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
  int status_ = 200;
  std::string body_;
};

class RemoteHelperTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    // Takes the place of the real service start and notes the flag of each call, so a test can see
    // both whether the service was started and with what value.
    RemoteHelper::SetServiceStarter([this](bool isEnableRP) { started.push_back(isEnableRP); });
  }
  void TearDown() override {
    HostTest::TearDown();  // closes the kept-alive connection before the server stops
    server_.reset();
  }
  void UseServer(const std::string& base) { engine::Settings::SetValues({{RemoteHelper::SERVER_SETTING, base}}); }
  // Runs the request sequence until its callback; how many times it was called.
  int Request() {
    // The download runs in real time while the sequence advances by frames, so the loop alternates
    // one frame with a millisecond's sleep. If the callback does not come within 2000 rounds the
    // result is 0, and the test fails instead of hanging.
    int calls = 0;
    engine::Owner owner;
    engine::Sequences::Start(owner.Handle(), RemoteHelper::inst().RequestRemoteConfig([&] { ++calls; }));
    for (int i = 0; i < 2000 && calls == 0; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A few more frames give a second, unwanted callback the chance to be counted.
    Frames(3);
    return calls;
  }

  // Held by pointer so that a test can shut the server down halfway and leave its port closed.
  std::unique_ptr<SettingsServer> server_ = std::make_unique<SettingsServer>();
  std::vector<bool> started;
};

TEST_F(RemoteHelperTest, AFetchedFileIsInstalledAndStartsTheService) {
  server_->Serve(200, R"({"intAdTimeDt": 60, "isEnableRP": false})");
  // The base address ends in a slash here and has none in the other tests. Both must lead to the
  // same path, because the server answers 404 to any other.
  UseServer(server_->Url() + "/");
  EXPECT_EQ(Request(), 1);
  EXPECT_EQ(RemoteConfig::Instance().intAdTimeDt, 60);
  EXPECT_EQ(started, std::vector<bool>{false});
  auto targets = server_->Targets();
  ASSERT_EQ(targets.size(), 1u);
  // The path of the file, and the time as a query that defeats caches.
  EXPECT_EQ(targets[0].rfind(std::string(RemoteHelper::FILE_PATH) + "?17723664", 0), 0u) << targets[0];
}

TEST_F(RemoteHelperTest, ABrokenFileInstallsTheDefaultsAndStillStartsTheService) {
  RemoteConfig::Instance().intAdTimeDt = 7;
  server_->Serve(200, RandomBytes(300));
  UseServer(server_->Url());
  // Status 200 with an unreadable body is not a failed request: the 7 set above gives way to the
  // defaults, and the service starts with true, the default of isEnableRP.
  EXPECT_EQ(Request(), 1);
  ExpectDefaultsBesides(RemoteConfig::Instance(), "");
  EXPECT_EQ(started, std::vector<bool>{true});
}

TEST_F(RemoteHelperTest, AFailedRequestAppliesNothingAndCallsBackOnce) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  // The order matters: the second case destroys the server, so the case that needs it running
  // comes first and the last one does without it.
  const std::vector<Case> cases = {
      {"missing file", [&] {
         server_->Serve(404, "{}");
         UseServer(server_->Url());
       }},
      {"unreachable server", [&] {
         const std::string url = server_->Url();
         server_.reset();  // nothing listens on the port any more
         UseServer(url);
       }},
      {"no server in the settings", [&] { UseServer(""); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    started.clear();
    // 77 differs from the default 180, so the check below would notice the defaults being
    // installed as well as a downloaded value.
    RemoteConfig::Instance().intAdTimeDt = 77;  // the settings in use stay
    EXPECT_EQ(Request(), 1);
    EXPECT_EQ(RemoteConfig::Instance().intAdTimeDt, 77);
    EXPECT_TRUE(started.empty());
  }
}

}  // namespace
