/*
 * Checks the log's path from a message to its receivers: a file that rotates by size, and sinks
 * that get the bare text. The log is global, so a test that silences stderr or opens a file puts
 * this back before its first fatal check. A failed assertion then leaves nothing changed for the
 * next test.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "TestHost.h"
#include "platform/core/Clock.h"
#include "platform/io/Files.h"

namespace {

TEST(LogTest, LinesReachTheFileAndRotateBelowTheLimit) {
  testsupport::TempDir dir;
  auto file = dir / "logs/lumora.log";
  engine::Log::SetStderr(false);
  engine::Log::SetFile(file, 1000);
  // A line takes about 58 bytes with its time and level, so some 17 fit into 1000 and the file
  // rotates several times.
  for (int i = 0; i < 100; ++i) engine::Log::Info("line " + std::to_string(i) + " of the rotation test");
  // Closed before reading, so that the last lines are on disk.
  engine::Log::CloseFile();
  engine::Log::SetStderr(true);

  auto current = engine::ReadFile(file).value();
  auto old = engine::ReadFile(file.string() + ".1").value();
  EXPECT_LE(current.size(), 1000u);
  EXPECT_LE(old.size(), 1000u);
  EXPECT_NE(current.find("[I] line 99 of the rotation test\n"), std::string::npos);
  // The newest line may be only in the current file; rotation moves older lines to ".1" and must
  // not copy them.
  EXPECT_EQ(old.find("line 99 "), std::string::npos);
}

TEST(LogTest, FileLinesCarryTheUtcTimeOfTheRealClockAndSinksThePlainMessage) {
  testsupport::TempDir dir;
  auto file = dir / "lumora.log";
  engine::LogCapture capture;
  engine::Clock::SetUtcMilliseconds(0);  // a test's game clock: not the time of the log
  engine::Log::SetStderr(false);
  engine::Log::SetFile(file);
  // Cut to whole milliseconds like the stamp in the file. Otherwise a start at .1237 s would seem
  // later than a line stamped .123.
  const auto before = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  engine::Log::Warning("disk nearly full");
  const auto after = std::chrono::system_clock::now();
  engine::Log::CloseFile();
  engine::Log::SetStderr(true);
  engine::Clock::UseSystem();

  // Must be a named string, as the match results point into it.
  const std::string text = engine::ReadFile(file).value();
  std::smatch m;
  const std::regex line(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})\.(\d{3})Z \[W\] disk nearly full\n$)");
  ASSERT_TRUE(std::regex_match(text, m, line)) << text;
  using namespace std::chrono;
  const auto day = sys_days{year{std::stoi(m[1])} / std::stoi(m[2]) / std::stoi(m[3])};
  const auto stamp = day + hours{std::stoi(m[4])} + minutes{std::stoi(m[5])} + seconds{std::stoi(m[6])} +
                     milliseconds{std::stoi(m[7])};
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);

  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Warning);
  // No time and no "[W]" here: those belong to the file's format, and sinks get the level as a
  // separate value.
  EXPECT_EQ(capture.Lines()[0].text, "disk nearly full");
}

TEST(LogTest, ExceptionsNameTheirTypeAndContext) {
  engine::LogCapture capture;
  engine::Log::Exception(std::out_of_range("index 5"), "timer completion");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Exception);
  // The order is context, type, then message, with the type's readable C++ name.
  EXPECT_EQ(capture.Lines()[0].text, "timer completion: std::out_of_range: index 5");
}

TEST(LogTest, AFailingReceiverDoesNotStopTheOthers) {
  // Registered before the capture, so that its exception could keep the line from reaching the
  // capture.
  int bad = engine::Log::AddSink([](engine::LogLevel, const std::string&) { throw std::runtime_error("sink"); });
  engine::LogCapture capture;
  engine::Log::Warning("still logged");
  // Sinks outlive the test unless removed, and this one would throw on later messages too.
  engine::Log::RemoveSink(bad);
  EXPECT_TRUE(capture.Contains("still logged"));
}

}  // namespace
