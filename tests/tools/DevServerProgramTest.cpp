// The built lumora-devserver program: the port line a script reads, and a clean stop on
// the signals a script or a terminal sends.

#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestHost.h"
#include "platform/io/Files.h"

// Runs the built server as a child process, reads the port from the first line it prints, talks to
// it over HTTP and checks how it ends. Program owns the child and the reading end of its output
// pipe; a test calls FirstLine before it connects and Exit after it has sent the signal. Both
// waits have a time limit, and the destructor kills a child that was not seen to end. POSIX leaves
// the declaration of environ to the program; it hands the child this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program with its standard output on a pipe.
class Program {
public:
  explicit Program(std::vector<std::string> args) {
    args.insert(args.begin(), LUMORA_DEVSERVER_EXE);
    int fds[2];
    // pid_ is still -1 here, so started() reports the failure.
    if (::pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The pointers lead into the strings of args, which must not change until the spawn has
    // returned. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns an error number instead of setting errno; pid_ is put back to -1 because
    // its value is then unspecified.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    // A child already waited for must not be signalled: its process id may belong to another
    // process by now.
    if (pid_ > 0 && !exit_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // The first line of standard output, waiting at most `seconds`.
  std::optional<std::string> FirstLine(int seconds) {
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{out_, POLLIN, 0};
      // Waits in slices of 100 ms, so a silent child cannot hold the loop far past the deadline.
      if (::poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      // Reads one character at a time to take nothing beyond the line break. A result of 0 means
      // the child closed its output, which shows only because the constructor closed the parent's
      // writing end.
      if (::read(out_, &c, 1) != 1) return std::nullopt;
      if (c == '\n') return line;
      line += c;
    }
    return std::nullopt;
  }

  // The exit status, waiting at most `seconds`; nothing when it has not ended (or was
  // ended by a signal).
  std::optional<int> Exit(int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      // WNOHANG returns 0 while the child still runs, so the loop can keep an eye on the deadline.
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // Set before the status is looked at, since a child ended by a signal has been collected
        // as well.
        exit_ = true;
        if (!WIFEXITED(status)) return std::nullopt;
        return WEXITSTATUS(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exit_ = false;
};

class DevServerProgramTest : public ::testing::TestWithParam<int> {};

TEST_P(DevServerProgramTest, PrintsItsPortServesAndStopsCleanlyOnTheSignal) {
  testsupport::TempDir dir;
  fs::create_directories(dir.path() / "Linux");
  ASSERT_TRUE(engine::WriteFileAtomically(dir.path() / "Linux" / "versions.txt", "data:1\n"));
  Program program({"--content", dir.path().string(), "--port", "0"});
  ASSERT_TRUE(program.started());
  const std::optional<std::string> line = program.FirstLine(20);
  ASSERT_TRUE(line.has_value());
  const std::string prefix = "listening on 127.0.0.1:";
  // rfind with position 0 matches only at the start of the line.
  ASSERT_EQ(line->rfind(prefix, 0), 0u) << *line;
  const int port = std::stoi(line->substr(prefix.size()));
  ASSERT_GT(port, 0);

  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(2);
  client.set_read_timeout(5);
  auto res = client.Get("/Linux/versions.txt");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body, "data:1\n");

  ASSERT_EQ(::kill(program.pid(), GetParam()), 0);
  // A child killed by the signal itself would give no value here, so 0 shows that it handled the
  // signal and returned normally.
  EXPECT_EQ(program.Exit(15), std::optional<int>(0));
  EXPECT_FALSE(client.Get("/Linux/versions.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, DevServerProgramTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // The names become part of the test names, where only letters, digits
                           // and underscores may stand.
                           return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

TEST(DevServerProgram, AMissingContentFolderEndsWithAnError) {
  testsupport::TempDir dir;
  Program program({"--content", (dir.path() / "absent").string()});
  ASSERT_TRUE(program.started());
  // 1 stands for a content folder that does not exist, 2 for a command line without --content.
  EXPECT_EQ(program.Exit(15), std::optional<int>(1));
  Program usage({"--port", "0"});
  EXPECT_EQ(usage.Exit(15), std::optional<int>(2));
}

}  // namespace
