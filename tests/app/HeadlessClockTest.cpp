// The wall clock of a headless run: frames of a delta that is not a whole number of
// milliseconds move it on by exactly frames x delta over a long run, never backwards.

#include <gtest/gtest.h>

#include <cstdint>

#include "TestHost.h"
#include "app/GameBoot.h"
#include "platform/core/Clock.h"

namespace {

class HeadlessClockTest : public testsupport::HostTest {};

TEST_F(HeadlessClockTest, LongRunsKeepTheExactTimeOfTheirFrames) {
  struct Case {
    double dt;
    int frames;
    std::int64_t elapsedMs;
  };
  const Case cases[] = {
      {1.0 / 30, 30 * 600, 600'000},  // ten minutes at 30 fps
      {1.0 / 60, 60 * 60, 60'000},
      {0.0155, 1000, 15'500},         // rounds up to 16 ms a frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    engine::Clock::SetUtcMilliseconds(testsupport::kTestEpochMs);
    std::int64_t last = engine::Clock::UtcNowMilliseconds();
    for (int i = 1; i <= c.frames; ++i) {
      app::StepHeadlessFrame(c.dt);
      const std::int64_t now = engine::Clock::UtcNowMilliseconds();
      ASSERT_GT(now, last) << "frame " << i;
      ASSERT_LE(std::abs(static_cast<double>(now - testsupport::kTestEpochMs) - i * c.dt * 1000), 0.999) << "frame " << i;
      last = now;
    }
    EXPECT_EQ(last - testsupport::kTestEpochMs, c.elapsedMs);
  }
}

TEST_F(HeadlessClockTest, AClockMovedBetweenFramesIsTakenAsItStands) {
  engine::Clock::SetUtcMilliseconds(testsupport::kTestEpochMs);
  for (int i = 0; i < 10; ++i) app::StepHeadlessFrame(1.0 / 30);
  engine::Clock::AdvanceMilliseconds(3'600'000);  // a script's "clock +3600"
  const std::int64_t moved = engine::Clock::UtcNowMilliseconds();
  for (int i = 0; i < 3; ++i) app::StepHeadlessFrame(1.0 / 30);
  EXPECT_EQ(engine::Clock::UtcNowMilliseconds() - moved, 100);
}

}  // namespace
