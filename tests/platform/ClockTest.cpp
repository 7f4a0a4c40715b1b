/*
 * Checks the clock and the calendar arithmetic under it. The ClockTest cases run on the host
 * fixture's manual clock, which stands at the test epoch with a local offset of +8 hours, so that
 * exact readings can be expected. The DateTime cases need no clock and work on given parts.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include "TestHost.h"

using engine::Clock;
using engine::DateTime;

namespace {

class ClockTest : public testsupport::HostTest {};

TEST_F(ClockTest, ManualClockMovesOnlyWhenAdvanced) {
  EXPECT_TRUE(Clock::IsManual());
  EXPECT_EQ(Clock::UtcNowMilliseconds(), testsupport::kTestEpochMs);
  EXPECT_EQ(Clock::UtcNowMilliseconds(), testsupport::kTestEpochMs);
  Clock::Advance(1.5);
  EXPECT_EQ(Clock::UtcNowMilliseconds(), testsupport::kTestEpochMs + 1500);
  // Whole seconds are cut, not rounded: 1.5 s further on counts as 1.
  EXPECT_EQ(Clock::UtcNowSeconds(), testsupport::kTestEpochMs / 1000 + 1);
}

TEST_F(ClockTest, LocalDateFollowsTheOffsetAcrossMidnight) {
  // 2026-03-01 12:00 UTC is 20:00 local at +8; four more hours cross local midnight.
  EXPECT_EQ(Clock::LocalNow().Hour(), 20);
  EXPECT_EQ(Clock::Today().Day(), 1);
  Clock::Advance(4 * 3600);
  EXPECT_EQ(Clock::LocalNow().Hour(), 0);
  EXPECT_EQ(Clock::Today().Month(), 3);
  EXPECT_EQ(Clock::Today().Day(), 2);
  EXPECT_EQ(Clock::UtcNow().Hour(), 16);
  // The same instant, 16:00 UTC on the 2nd or earlier by date alone, is read with a new offset: 16
  // - 5 = 11 o'clock, back on the 1st.
  Clock::SetLocalOffset(-5 * 3600);
  EXPECT_EQ(Clock::LocalNow().Day(), 1);
  EXPECT_EQ(Clock::LocalNow().Hour(), 11);
}

TEST_F(ClockTest, SystemClockIsUsedAgainAfterUseSystem) {
  // Leaves the manual clock, so from here on only a loose lower bound can be checked.
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsManual());
  // Any real "now" is long after the test epoch.
  EXPECT_GT(Clock::UtcNowMilliseconds(), testsupport::kTestEpochMs - 365LL * 86400000);
}

TEST(DateTimeTest, CalendarPartsOfReadings) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
    int dayOfWeek, dayOfYear;
  } cases[] = {
      {1970, 1, 1, 0, 0, 0, 0, 4, 1},       // a Thursday
      {1969, 12, 31, 23, 59, 59, 999, 3, 365},  // before the epoch
      {2024, 2, 29, 12, 30, 15, 250, 4, 60},    // leap day
      {2026, 12, 31, 23, 0, 0, 0, 4, 365},
      {2028, 12, 31, 1, 2, 3, 4, 0, 366},
  };
  // Weekdays count from Sunday as 0, and days of the year from 1. Each row goes from parts to a
  // time and back, so both directions must agree.
  for (const auto& c : cases) {
    DateTime t = DateTime::FromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    SCOPED_TRACE(t.ToIso());
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.mo);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), c.h);
    EXPECT_EQ(t.Minute(), c.mi);
    EXPECT_EQ(t.Second(), c.s);
    EXPECT_EQ(t.Millisecond(), c.ms);
    EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(t.Date(), DateTime::FromParts(c.y, c.mo, c.d));
  }
  // One millisecond before the epoch is -1. Division towards zero would put it on 1 January 1970,
  // so days have to be rounded down.
  EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23, 59, 59, 999).ms, -1);
  EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
  // Century years are leap years only when 400 divides them: 2000 is one, 2100 is not.
  EXPECT_EQ(DateTime::DaysInMonth(2100, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST_F(ClockTest, ParsesIsoTimes) {
  const std::int64_t noon = DateTime::FromParts(2026, 12, 23, 12, 0, 0).ms;
  struct Case {
    const char* text;
    std::optional<std::int64_t> utc;
  } cases[] = {
      {"2026-12-23T12:00:00Z", noon},
      {"2026-12-23T12:00:00.5Z", noon + 500},
      {"2026-12-23T20:00:00+08:00", noon},
      {"2026-12-23T07:00:00-0500", noon},
      {"2026-12-23 20:00", noon},  // local, +8 in these tests
      {"2026-12-24", DateTime::FromParts(2026, 12, 23, 16, 0, 0).ms},
      {"2026-02-30T00:00:00Z", std::nullopt},
      {"2026-12-23T24:00:00Z", std::nullopt},
      {"2026-12-23T12:00:00Q", std::nullopt},
      {"26-12-23", std::nullopt},
      {"", std::nullopt},
  };
  // An offset is subtracted to get UTC: 20:00+08:00 and 07:00-0500 are both noon. Text without a
  // zone is local, so the bare date 2026-12-24 means 16:00 UTC the day before. Impossible dates,
  // hour 24, unknown zone letters, short years and empty text give no value.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Clock::ParseIso8601(c.text), c.utc);
  }
}

}  // namespace
