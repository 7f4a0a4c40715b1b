// A service round trip over loopback against the dev server's stand-in of the maker's service,
// in the same process: the request record's JSON encrypted, POSTed on a reused connection,
// the reply decrypted, its envelope and record parsed and the record posted on the message
// bus. Headless frames are stepped back to back; the figure is the wall time from SendPost to
// the message, whose median should stay under 1 ms. A second figure adds what the SDK does
// with a red packet reply (the account stored).
//
//   build/test/bench/lumora_bench_service_roundtrip [round trips]

#include <unistd.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/ServiceModule.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Host.h"
#include "platform/io/Paths.h"
#include "platform/io/Settings.h"
#include "service/TavikHttp.h"
#include "service/TavikRecords.h"
#include "service/TavikSDK.h"
#include "service/UserSetting.h"
#include "ui/Message.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames back to back until `count` messages of op have come (at most 5 s).
std::size_t frames = 0;
bool StepUntil(const std::size_t& seen, std::size_t count) {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (seen < count) {
    if (Clock::now() > until) return false;
    engine::FrameLoop::StepFrame(1.0 / 60);
    ++frames;
  }
  return true;
}

struct Figures {
  double median, p90, best;
};

Figures Summarise(std::vector<double> us) {
  std::sort(us.begin(), us.end());
  return {us[us.size() / 2], us[us.size() * 9 / 10], us.front()};
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
  const auto root = std::filesystem::temp_directory_path() / ("lumora-bench-service-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  engine::ResetHost();
  engine::Paths::SetPersistentDataPath(root / "data");

  devserver::ServiceOptions options;
  options.key = "benchKey000001";
  options.iv = "benchIv000000001";
  devserver::DevServer server;
  server.Add(std::make_unique<devserver::ServiceModule>(options));
  if (!server.Start(0)) {
    std::fprintf(stderr, "cannot start the stand-in\n");
    return 1;
  }
  engine::Settings::SetValues({{"serviceBaseUrl", server.BaseUrl() + "/next/api/app/fc/"},
                               {"serviceKey", options.key},
                               {"serviceIv", options.iv},
                               {"appVersion", "1.0.12"}});

  std::size_t logins = 0, rewards = 0;
  Message::AddListener(OPERATION::START_USER_ACCOUNT, Message::Listener([&](const std::any& p) {
                         if (const auto* a = std::any_cast<UserAccountSettings>(&p)) UserSetting::SetToken(a->token);
                         ++logins;
                       }));
  Message::AddListener(OPERATION::QUERY_REWARD, Message::Listener([&](const std::any& p) {
                         if (std::any_cast<BaseResponseInfo>(&p)) ++rewards;
                       }));
  TavikHttp::inst().Init();
  TavikHttp::inst().SendPost(OPERATION::START_USER_ACCOUNT, R"({"uuid":"bench","advertisingId":"bench"})");
  if (!StepUntil(logins, 1) || UserSetting::Token().empty()) {
    std::fprintf(stderr, "no login\n");
    return 1;
  }

  const std::string body = nlohmann::json(PostRewardInfo{{1012}, "zh"}).dump();
  std::vector<double> transport;
  frames = 0;
  for (int i = 0; i < rounds + 20; ++i) {
    const auto start = Clock::now();
    TavikHttp::inst().SendPost(OPERATION::QUERY_REWARD, body);
    if (!StepUntil(rewards, rewards + 1)) {
      std::fprintf(stderr, "round trip %d did not complete\n", i);
      return 1;
    }
    // The first rounds open the connection and warm up.
    if (i >= 20) transport.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }

  const double framesPerTrip = static_cast<double>(frames) / (rounds + 20);
  TavikSDK::inst().Init(true);
  std::vector<double> sdk;
  for (int i = 0; i < rounds / 4 + 5; ++i) {
    const auto start = Clock::now();
    TavikSDK::inst().QueryReward();
    if (!StepUntil(rewards, rewards + 1)) return 1;
    if (i >= 5) sdk.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }

  const Figures t = Summarise(transport), s = Summarise(sdk);
  std::printf("service round trip (SendPost to message), %zu rounds: median %.0f us, p90 %.0f us, best %.0f us\n",
              transport.size(), t.median, t.p90, t.best);
  std::printf("frames stepped per round trip: %.1f\n", framesPerTrip);
  std::printf("with the SDK storing the account, %zu rounds: median %.0f us, p90 %.0f us\n", sdk.size(), s.median,
              s.p90);
  std::printf("goal: median under 1000 us: %s\n", t.median < 1000 ? "met" : "NOT met");

  engine::ResetHost();
  server.Stop();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return t.median < 1000 ? 0 : 2;
}
