/*
 * Each test runs against a real server on the loopback address, started by the fixture over a
 * freshly written content folder, and speaks to it through an HTTP client. Faults are switched on
 * in the running server by posting settings to its control path, and the next requests show their
 * effect. Start replaces server and client together, so a test that needs other options calls it
 * again. The last test needs no server and checks the command line parser alone.
 */
#include "devserver/DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "TestHost.h"
#include "devserver/ContentServer.h"
#include "devserver/Options.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace {

namespace fs = std::filesystem;
using namespace devserver;

// Literals in the tests depend on this size: the range starting at 199990 expects ten bytes, and
// the cut at 70000 must fall well before the end.
constexpr std::size_t kBundleSize = 200000;  // a few chunks of streaming

// Multiplying by 7 alone would repeat every 256 bytes; i / 251 breaks that repetition. Bytes 0 and
// 256 come out as 0 and 1, so a body sent from a wrong offset does not compare equal.
std::string Pattern(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = char((i * 7 + i / 251) & 0xff);
  return bytes;
}

// ASSERT_TRUE needs a function that returns void, so the result is checked here and not handed
// back.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(engine::WriteFileAtomically(file, text)) << file;
}

// A content set like the one lumora-levelgen writes, a secret beside it, and links.
class DevServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    root_ = dir_.path() / "content";
    Write(root_ / "Linux/app/v1/g1", Pattern(kBundleSize));
    Write(root_ / "Linux/app/v1/versions.txt", "g1:2\n");
    Write(root_ / "assets/Lumoras/android_config_new.json", R"({"intAdTimeDt": 60})");
    Write(dir_.path() / "secret", "not for the network");
    // The target exists, so a refusal of /leak comes from where the link leads and not from a
    // missing file.
    fs::create_symlink(dir_.path() / "secret", root_ / "leak");
    fs::create_symlink(root_ / "Linux/app/v1/versions.txt", root_ / "inner");
    Start({});
  }

  // Takes the options by value and fills in the content folder on that copy, so the caller's own
  // options keep whatever content they had. A running server is stopped before it is replaced.
  void Start(DevServerOptions options) {
    if (server_) server_->Stop();
    options.content = root_;
    server_ = MakeDevServer(options);
    const std::optional<int> port = server_->Start(0);
    ASSERT_TRUE(port.has_value());
    // The port comes from Start's result, so the client has to be rebuilt with every server.
    client_ = std::make_unique<httplib::Client>("127.0.0.1", *port);
    client_->set_connection_timeout(2);
    client_->set_read_timeout(10);
  }

  httplib::Client& Client() { return *client_; }

  // Changes the misbehaviour through the control path; the status of the answer.
  int Control(const std::string& query) {
    auto res = Client().Post(("/_control?" + query).c_str(), "", "text/plain");
    // -1 stands for no answer at all. It equals no HTTP status, so the caller's comparison fails
    // without reading an empty result.
    return res ? res->status : -1;
  }

  testsupport::TempDir dir_;
  fs::path root_;
  std::unique_ptr<DevServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

const char* kBundle = "/Linux/app/v1/g1";

TEST_F(DevServerTest, HeadGivesTheLengthWithoutABody) {
  auto res = Client().Head(kBundle);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(kBundleSize));
  EXPECT_EQ(res->get_header_value("Accept-Ranges"), "bytes");
  EXPECT_TRUE(res->body.empty());

  auto get = Client().Get(kBundle);
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);
  // Comparing inside EXPECT_TRUE keeps a failure from printing two bodies of 200000 bytes.
  EXPECT_TRUE(get->body == Pattern(kBundleSize));
}

TEST_F(DevServerTest, RangesGiveTheirBytesAndARangePastTheEndIsRefused) {
  const std::string all = Pattern(kBundleSize);
  const std::int64_t size = kBundleSize;
  // Both ends of a range are inclusive and an end past the last byte is clamped: 100000-200000
  // stops at byte 199999 and gives 100000 bytes. A start equal to the size has no byte to give and
  // is refused.
  struct Case {
    std::string range;
    int status;
    std::int64_t first, length;  // of the body, for 200 and 206
  } cases[] = {
      {"bytes=10-19", 206, 10, 10},
      {"bytes=199990-", 206, 199990, 10},
      {"bytes=-5", 206, size - 5, 5},
      {"bytes=100000-" + std::to_string(size), 206, 100000, size - 100000},  // the updater asks up to the length
      {"bytes=0-0", 206, 0, 1},
      {"bytes=" + std::to_string(size) + "-", 416, 0, 0},
      {"bytes=300000-400000", 416, 0, 0},
      {"bytes=-0", 416, 0, 0},
      {"bytes=0-1,5-6", 200, 0, size},  // several ranges: the whole file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    auto res = Client().Get(kBundle, {{"Range", c.range}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.status == 416) {
      EXPECT_EQ(res->get_header_value("Content-Range"), "bytes */" + std::to_string(size));
      continue;
    }
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(c.length));
    EXPECT_TRUE(res->body == all.substr(std::size_t(c.first), std::size_t(c.length)));
    if (c.status == 206) {
      // The last position is inclusive, hence the - 1: first 10 and length 10 give bytes
      // 10-19/200000.
      EXPECT_EQ(res->get_header_value("Content-Range"), "bytes " + std::to_string(c.first) + "-" +
                                                            std::to_string(c.first + c.length - 1) + "/" +
                                                            std::to_string(size));
    }
  }
}

TEST_F(DevServerTest, PathsOutOfTheContentFolderAreRefused) {
  struct Case {
    const char* path;
    int status;
  } cases[] = {
      {"/../secret", 403},
      {"/Linux/../../secret", 403},
      {"/Linux/%2e%2e/%2E%2E/secret", 403},  // decoded before the check
      {"/Linux/app/v1/..%2f..%2f..%2f..%2fsecret", 403},
      {"/leak", 403},                          // a link that leads out
      {"/Linux%5c..%5c..%5csecret", 403},      // back slashes
      {"/Linux", 404},                         // a folder
      {"/Linux/app/v1/missing", 404},
      {"//etc/passwd", 404},
      {"/inner", 200},                         // a link that stays inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto res = Client().Get(c.path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    // Checked for every row whatever its status, so an error page that quoted the secret would
    // fail too.
    EXPECT_EQ(res->body.find("not for the network"), std::string::npos);
    auto head = Client().Head(c.path);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, c.status);
  }
}

TEST_F(DevServerTest, RemoteSettingsAreServedAtTheirPathWithTheCacheBreakingQuery) {
  // The number after the question mark must play no part in finding the file.
  auto res = Client().Get((std::string(kRemoteSettingsPath) + "?1772366400000").c_str());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, R"({"intAdTimeDt": 60})");
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");

  // A file of its own replaces the content set's.
  Write(dir_.path() / "remote.json", R"({"isEnableRP": false})");
  DevServerOptions options;
  options.remoteSettings = dir_.path() / "remote.json";
  Start(options);
  res = Client().Get(kRemoteSettingsPath);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, R"({"isEnableRP": false})");

  options.remoteSettings = dir_.path() / "absent.json";
  // Start set the content folder on its own copy, so it is still unset here. With it filled in,
  // the absent settings file is what remains to make MakeDevServer throw.
  options.content = root_;
  EXPECT_THROW(MakeDevServer(options), std::runtime_error);
}

TEST_F(DevServerTest, AnErrorStatusCanBeSwitchedOnForSomePathsAndSomeRequests) {
  ASSERT_EQ(Control("fail=500"), 200);
  EXPECT_EQ(Client().Get(kBundle)->status, 500);
  EXPECT_EQ(Client().Head(kBundle)->status, 500);
  // The control path has to answer 200 while fail=500 is active, otherwise the fault could not be
  // switched off again.
  ASSERT_EQ(Control("reset=1"), 200);
  EXPECT_EQ(Client().Get(kBundle)->status, 200);

  // Only versions.txt, and only twice.
  ASSERT_EQ(Control("fail=503&only=versions.txt&times=2"), 200);
  EXPECT_EQ(Client().Get(kBundle)->status, 200);
  EXPECT_EQ(Client().Get("/Linux/app/v1/versions.txt")->status, 503);
  EXPECT_EQ(Client().Get("/Linux/app/v1/versions.txt")->status, 503);
  EXPECT_EQ(Client().Get("/Linux/app/v1/versions.txt")->status, 200);
  // Once the turns are used up, the reported status is back to 0.
  EXPECT_EQ(Client().Get("/_control")->body.find("\"fail\":0") != std::string::npos, true);
}

TEST_F(DevServerTest, ACutBodyEndsTheConnectionShortOfTheAnnouncedLength) {
  ASSERT_EQ(Control("cut_after=70000"), 200);
  std::size_t received = 0;
  std::string length;
  // The overload with callbacks hands over headers and body as they arrive, so the bytes received
  // before the break can still be counted.
  auto res = Client().Get(
      kBundle, {},
      [&](const httplib::Response& r) {
        length = r.get_header_value("Content-Length");
        return true;
      },
      [&](const char*, std::size_t n) {
        received += n;
        return true;
      });
  EXPECT_FALSE(res);  // the client sees a broken transfer, not a short success
  EXPECT_EQ(length, std::to_string(kBundleSize));
  EXPECT_EQ(received, 70000u);

  // A range is cut the same way, counted from its own first byte.
  received = 0;
  // 199000 bytes remain from offset 1000, and again 70000 of them arrive, not 69000.
  res = Client().Get(kBundle, {{"Range", "bytes=1000-"}}, [&](const httplib::Response&) { return true; },
                     [&](const char*, std::size_t n) {
                       received += n;
                       return true;
                     });
  EXPECT_FALSE(res);
  EXPECT_EQ(received, 70000u);
  ASSERT_EQ(Control("cut_after=off"), 200);
  EXPECT_TRUE(Client().Get(kBundle));
}

TEST_F(DevServerTest, WithoutContentLengthTheBodyRunsUntilTheConnectionCloses) {
  ASSERT_EQ(Control("no_length=1"), 200);
  auto head = Client().Head(kBundle);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_FALSE(head->has_header("Content-Length"));
  auto get = Client().Get(kBundle);
  // With no length announced, the closing connection is a normal end for the client, so just the
  // comparison of the whole body can reveal a loss.
  ASSERT_TRUE(get);
  EXPECT_FALSE(get->has_header("Content-Length"));
  EXPECT_TRUE(get->body == Pattern(kBundleSize));
}

TEST_F(DevServerTest, ADelayHoldsEachAnswerAndStopDoesNotWaitForIt) {
  ASSERT_EQ(Control("delay_ms=300"), 200);
  const auto start = std::chrono::steady_clock::now();
  auto res = Client().Head(kBundle);
  ASSERT_TRUE(res);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(res->get_header_value("X-Devserver-Misbehaviour"), "delay_ms=300");

  // A request held for a minute does not hold up stopping.
  ASSERT_EQ(Control("delay_ms=60000"), 200);
  // The answer is ignored, since stopping the server may break the request off.
  std::thread waiting([this] { Client().Get(kBundle); });
  // Gives the request time to reach the server and be held there before Stop is called.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto stopping = std::chrono::steady_clock::now();
  server_->Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(10));
  // The thread uses the fixture's client, so it must end before the fixture is torn down.
  waiting.join();
}

TEST_F(DevServerTest, BadControlSettingsChangeNothing) {
  ASSERT_EQ(Control("fail=500&only=g1"), 200);
  // Each query starts with a valid reset=1. Were settings applied one at a time, the reset would
  // take effect before the bad one was met, and the bundle would no longer answer 500 below.
  for (const char* bad : {"fail=200", "fail=abc", "delay_ms=-1", "times=x", "no_length=2", "colour=red",
                          "cut_after=-5"}) {
    EXPECT_EQ(Control(std::string("reset=1&") + bad), 400) << bad;
  }
  EXPECT_EQ(Client().Get(kBundle)->status, 500);
  EXPECT_EQ(Client().Get("/Linux/app/v1/versions.txt")->status, 200);
}

TEST_F(DevServerTest, OneLogLinePerRequest) {
  // Must exist before the requests, or their lines would not be captured.
  engine::LogCapture log;
  Client().Get(kBundle, {{"Range", "bytes=0-9"}});
  Client().Get("/../secret");
  // The line is written once the answer has gone out, so it may follow the answer a little.
  for (int i = 0; i < 200 && log.Count("devserver: GET /../secret 403") == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(log.Count("devserver: GET /Linux/app/v1/g1 206 range bytes=0-9 length 10"), 1u);
  EXPECT_EQ(log.Count("devserver: GET /../secret 403"), 1u);
}

TEST(DevServerCommandLine, FlagsSetTheSameSettingsAsTheControlPath) {
  const CommandLine ok = ParseCommandLine({"--content", "c", "--port", "8080", "--delay-ms", "50", "--cut-after", "9",
                                           "--fail", "502", "--no-length", "--only", "g3", "--times", "2"});
  ASSERT_EQ(ok.action, CommandLine::Action::Run) << ok.error;
  EXPECT_EQ(ok.options.content, fs::path("c"));
  EXPECT_EQ(ok.options.port, 8080);
  EXPECT_EQ(ok.options.misbehaviour.Describe(), "delay_ms=50 cut_after=9 fail=502 no_length=1 only=g3 times=2");

  // In order: no content folder, a flag without its value, a port above 65535, a status that is
  // not an error, and an unknown flag.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{}, {"--content"}, {"--content", "c", "--port", "70000"},
                                             {"--content", "c", "--fail", "302"}, {"--content", "c", "--bogus"}}) {
    EXPECT_EQ(ParseCommandLine(bad).action, CommandLine::Action::Error);
  }
  // Help is accepted without --content, which is otherwise required.
  EXPECT_EQ(ParseCommandLine({"--help"}).action, CommandLine::Action::Help);
}

}  // namespace
