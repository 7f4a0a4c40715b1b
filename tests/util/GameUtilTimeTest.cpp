/*
 * Pins how GameUtil::Time turns second counts into display text and converts between the engine
 * clock, DateTime values and timestamps. The two text tests walk tables of inputs and touch no
 * engine state. The timestamp tests run on the host fixture; the first sets the engine's UTC clock
 * itself, the second works on fixed DateTime values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/core/Clock.h"
#include "util/GameUtil.h"

namespace {

using Time = GameUtil::Time;

struct TextCase {
  std::int64_t seconds;
  std::string expected;
};

TEST(UtilTime, MinutesAndSecondsText) {
  // Minutes are not carried into hours, so 6000 seconds read "100:00"; they are padded to two
  // digits, which GetTimeStr does not do.
  const std::vector<TextCase> cases = {
      {75, "01:15"},   {5, "00:05"},   {6000, "100:00"}, {0, "00:00"},
      {599, "09:59"},  {600, "10:00"}, {3599, "59:59"},  {-5, "00:00"},  // below zero shows zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Time::GetTimeStrToMMSS(c.seconds), c.expected);
  }
}

TEST(UtilTime, TimeTextAtItsBoundaries) {
  // Below an hour the text is minutes and seconds, then whole hours, then whole days, both rounded
  // down: 7199 is still one hour and 172799 one day. Exactly 86400 still reads as 24 hours; days
  // begin one second later.
  const std::vector<TextCase> cases = {
      {0, "0:00"},         {59, "0:59"},          {599, "9:59"},          {600, "10:00"},
      {3599, "59:59"},     {3600, "1 小时"},      {7199, "1 小时"},       {86400, "24 小时"},
      {86401, "1 天"},     {172799, "1 天"},      {172800, "2 天"},       {-1, "0:00"},
      {std::numeric_limits<std::int64_t>::min(), "0:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Time::GetTimeStr(c.seconds), c.expected);
  }
}

class UtilTimeStamps : public testsupport::HostTest {};

TEST_F(UtilTimeStamps, NowFromTheEngineClockToTheNearestSecond) {
  struct Case {
    std::int64_t ms;
    std::int64_t seconds;
  };
  const std::int64_t base = testsupport::kTestEpochMs;
  // Halves round away from zero on both sides of the epoch. Adding 500 and dividing by 1000 would
  // pass the positive rows but give -1 for -1500, where -2 is expected.
  const std::vector<Case> cases = {
      {base, base / 1000},          {base + 499, base / 1000}, {base + 500, base / 1000 + 1},
      {base + 999, base / 1000 + 1}, {-1499, -1},              {-1500, -2},
      {0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    engine::Clock::SetUtcMilliseconds(c.ms);
    EXPECT_EQ(Time::GetTimeStampByUtcNow(), c.seconds);
    EXPECT_EQ(Time::GetMillisecondsByUtcNow(), c.ms);
  }
  // The last row left the clock at 0, so it is set again before advancing. Advance counts in
  // seconds: 90.0 moves the timestamp by 90.
  engine::Clock::SetUtcMilliseconds(base);
  engine::Clock::Advance(90.0);
  EXPECT_EQ(Time::GetTimeStampByUtcNow(), base / 1000 + 90);
}

TEST_F(UtilTimeStamps, DateTimeStampsReadTheClockValueAsItIs) {
  using engine::DateTime;
  using engine::DateTimeKind;
  // 2026-03-01 12:00:00 is the test epoch; the kind does not shift the reading.
  EXPECT_EQ(Time::GetTimeStampByDateTime(DateTime::FromParts(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc)),
            testsupport::kTestEpochMs / 1000);
  EXPECT_EQ(Time::GetTimeStampByDateTime(DateTime::FromParts(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Local)),
            testsupport::kTestEpochMs / 1000);
  // The 500 ms round up to the next second, the same rule as for the clock reading.
  EXPECT_EQ(Time::GetTimeStampByDateTime(DateTime::FromParts(2026, 3, 1, 12, 0, 0, 500)),
            testsupport::kTestEpochMs / 1000 + 1);
  EXPECT_EQ(Time::GetTimeStampByDateTime(DateTime::FromParts(1970, 1, 1)), 0);

  DateTime fromSeconds = Time::GetDateTimeByTimeStamp(testsupport::kTestEpochMs / 1000);
  EXPECT_EQ(fromSeconds.ms, testsupport::kTestEpochMs);
  EXPECT_EQ(fromSeconds.Year(), 2026);
  EXPECT_EQ(fromSeconds.Month(), 3);
  EXPECT_EQ(fromSeconds.Day(), 1);
  EXPECT_EQ(fromSeconds.Hour(), 12);
  // With true as second argument the value is taken as milliseconds, so the odd 250 survive.
  EXPECT_EQ(Time::GetDateTimeByTimeStamp(testsupport::kTestEpochMs + 250, true).ms, testsupport::kTestEpochMs + 250);
  EXPECT_EQ(Time::GetDateTimeByTimeStamp(-86400).ToIso().substr(0, 10), "1969-12-31");
  EXPECT_EQ(Time::GetTimeStampByDateTime(Time::GetDateTimeByTimeStamp(123456789)), 123456789);
  // This many seconds do not fit in 64 bits as milliseconds; an exception is expected, not a
  // wrapped date.
  EXPECT_THROW(Time::GetDateTimeByTimeStamp(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
}

}  // namespace
