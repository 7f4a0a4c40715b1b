// A fresh player's service login during the launch, end to end: the whole game in the test
// process against the built lumora-devserver (content server, remote settings and the
// maker's service in one process) on 127.0.0.1. The launch's remote settings step starts the
// service and the red packets, whose start logs the device in; the account and token arrive
// while the tutorial level opens.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "AnalyticsRecords.h"
#include "fixtures/WholeGame.h"
#include "platform/io/JsonRead.h"
#include "platform/io/Paths.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/io/Settings.h"

extern char** environ;

namespace wholegame {
namespace {

#ifdef LUMORA_PROGRAM_PATH
// The dev server the build makes beside the game: <build>/tools/lumora-devserver.
std::filesystem::path DevServerProgram() {
  return std::filesystem::path(LUMORA_PROGRAM_PATH).parent_path().parent_path().parent_path() / "tools" /
         "lumora-devserver";
}

class WholeGameServiceTest : public WholeGameTest {
protected:
  void SetUp() override {
    WholeGameTest::SetUp();
    ASSERT_TRUE(std::filesystem::is_regular_file(DevServerProgram()))
        << DevServerProgram() << " is missing: build the lumora-devserver target";
    nlohmann::json settings = engine::ParseJson(ReadText(testsupport::ContentPackagePath() / "settings.json"));
    const std::filesystem::path settingsFile = DataDir() / "settings.json";
    std::ofstream(settingsFile) << settings.dump();
    Spawn({DevServerProgram().string(), "--content", (testsupport::ContentPackagePath().parent_path() / "server").string(),
           "--port", "0", "--settings", settingsFile.string(), "--data-dir", (DataDir() / "server").string()});
    const int port = ReadPort();
    ASSERT_GT(port, 0) << "the dev server did not start: " << ReadText(DataDir() / "devserver.err");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    settings["contentServerUrl"] = base;
    settings["remoteConfigUrl"] = base;
    settings["serviceBaseUrl"] = base + "/next/api/app/fc/";
    engine::Settings::SetValues(settings);
  }

  void TearDown() override {
    WholeGameTest::TearDown();
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      pid_t done = 0;
      for (int i = 0; i < 500 && (done = waitpid(pid_, &status, WNOHANG)) == 0; ++i) usleep(10000);
      if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        ADD_FAILURE() << "the dev server did not stop on SIGTERM";
      }
    }
  }

  void Spawn(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (DataDir() / "devserver.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (DataDir() / "devserver.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      pid_ = 0;
      ADD_FAILURE() << "cannot start " << raw[0] << ": " << std::strerror(spawned);
    }
  }

  // The port of the "listening on 127.0.0.1:PORT" line, waiting up to 10 s.
  int ReadPort() {
    for (int i = 0; i < 1000 && pid_ > 0; ++i) {
      const std::string out = ReadText(DataDir() / "devserver.out");
      const auto at = out.find("listening on 127.0.0.1:");
      if (at != std::string::npos && out.find('\n', at) != std::string::npos)
        return std::atoi(out.c_str() + at + std::strlen("listening on 127.0.0.1:"));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  // Frames with a short real-time pause each (the server answers in real time), at most
  // `maxSeconds` of real time.
  bool StepReal(const std::function<bool(const nlohmann::json&)>& ready, double maxSeconds = 60) {
    const auto start = std::chrono::steady_clock::now();
    for (double t = 0; t <= 10 * maxSeconds; t += kFrame) {
      if (ready(Dump())) return true;
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(maxSeconds)) return false;
      app::StepHeadlessFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
  }

  pid_t pid_ = 0;
};

TEST_F(WholeGameServiceTest, FreshPlayerIsLoggedInDuringTheLaunch) {
  ASSERT_TRUE(StepReal([](const nlohmann::json& s) { return s["sections"]["service"]["isLogin"] == true; }))
      << Dump()["sections"].dump(2) << "\n" << ReadText(DataDir() / "devserver.err");
  const nlohmann::json service = Dump()["sections"]["service"];
  EXPECT_TRUE(service["isEnable"].get<bool>());
  EXPECT_TRUE(service["hasToken"].get<bool>());
  EXPECT_EQ(service["totalCash"], 0);
  EXPECT_EQ(service["redrawCash"], 10000);
  // The launch goes on into the tutorial level as before.
  ASSERT_TRUE(StepReal(IsPlaying)) << Dump().dump(2);

  const std::string token = engine::PlayerPrefs::GetString("KEY_USER_TOKEN");
  ASSERT_EQ(token.size(), 32u);
  const auto sent = testsupport::AnalyticsEvents("TalkingData", "START_USER_ACCOUNT_SEND");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(testsupport::AnalyticsEvents("TalkingData", "START_USER_ACCOUNT_SUCC").size(), 1u);
  const std::string records = ReadText(engine::Paths::PersistentDataPath() / "analytics.jsonl");
  EXPECT_EQ(records.find(token), std::string::npos) << "the token reached analytics";
  // The stand-in keeps the account in its data folder.
  EXPECT_TRUE(std::filesystem::is_regular_file(DataDir() / "server" / "service.sqlite3"));
}
#endif

}  // namespace
}  // namespace wholegame
