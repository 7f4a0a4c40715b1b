#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "TestHost.h"
#include "platform/io/Files.h"

namespace {

TEST(LogTest, LinesReachTheFileAndRotateBelowTheLimit) {
  testsupport::TempDir dir;
  auto file = dir / "logs/lumora.log";
  engine::Log::SetStderr(false);
  engine::Log::SetFile(file, 1000);
  for (int i = 0; i < 100; ++i) engine::Log::Info("line " + std::to_string(i) + " of the rotation test");
  engine::Log::CloseFile();
  engine::Log::SetStderr(true);

  auto current = engine::ReadFile(file).value();
  auto old = engine::ReadFile(file.string() + ".1").value();
  EXPECT_LE(current.size(), 1000u);
  EXPECT_LE(old.size(), 1000u);
  EXPECT_NE(current.find("[I] line 99 of the rotation test\n"), std::string::npos);
  EXPECT_EQ(old.find("line 99 "), std::string::npos);
}

TEST(LogTest, ExceptionsNameTheirTypeAndContext) {
  engine::LogCapture capture;
  engine::Log::Exception(std::out_of_range("index 5"), "timer completion");
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Exception);
  EXPECT_EQ(capture.Lines()[0].text, "timer completion: std::out_of_range: index 5");
}

TEST(LogTest, AFailingReceiverDoesNotStopTheOthers) {
  int bad = engine::Log::AddSink([](engine::LogLevel, const std::string&) { throw std::runtime_error("sink"); });
  engine::LogCapture capture;
  engine::Log::Warning("still logged");
  engine::Log::RemoveSink(bad);
  EXPECT_TRUE(capture.Contains("still logged"));
}

}  // namespace
