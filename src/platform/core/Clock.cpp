/*
 * Converts between millisecond counts and calendar fields, and supplies the current time from
 * either the system clock or a manual value. One mutex-guarded state holds the manual time and an
 * optional fixed local offset; readers consult it first and fall back to the system. Local time is
 * UTC plus the offset looked up for that instant, and the ISO parser uses the same lookup in
 * reverse to turn a local reading into UTC. Setting or advancing the time makes the clock manual
 * until the system is selected again.
 */
#include "platform/core/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "platform/core/Ticks.h"

namespace engine {
namespace {

using namespace std::chrono;

struct ClockState {
  std::mutex mutex;
  bool manual = false;
  std::int64_t manualMs = 0;
  // What Advance moved on by beyond whole milliseconds, in ticks (0 .. one millisecond): a
  // frame of 1/30 s moves the clock 33 or 34 ms so that 30 frames make exactly one second.
  std::int64_t manualRestTicks = 0;
  // Seconds added to UTC to get local time; while empty, the system zone decides.
  std::optional<std::int64_t> fixedOffset;
};

ClockState& state() {
  static ClockState s;
  return s;
}

// Rounds toward negative infinity, where plain division rounds toward zero, so that times before
// 1970 fall on the right day: -1 / 86400000 gives 0 with a remainder and differing signs, so the
// result becomes day -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

year_month_day civil(std::int64_t ms) {
  return year_month_day{sys_days{days{floorDiv(ms, 86400000)}}};
}

// Stays within 0..86399999 even before 1970: -1 ms gives -1 + 86400000 = 86399999, the last
// millisecond of the previous day.
std::int64_t msOfDay(std::int64_t ms) { return ms - floorDiv(ms, 86400000) * 86400000; }

std::int64_t systemOffsetAt(std::int64_t utcMs) {
  std::time_t t = static_cast<std::time_t>(floorDiv(utcMs, 1000));
  std::tm local{};
  // A time that cannot be converted is treated as having no offset.
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace

DateTime DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, int milli, DateTimeKind kind) {
  // Nothing is validated here, so the caller must pass a real date. The chrono type needs its full
  // name because the variable being declared already hides it inside its own initializer.
  sys_days day{year{y} / month{static_cast<unsigned>(mo)} / ::std::chrono::day{static_cast<unsigned>(d)}};
  // Days and hours are widened before multiplying, since a day count times 86400000 soon exceeds
  // an int. 1970-01-02 01:00 gives 86400000 + 3600000 = 90000000.
  std::int64_t ms = std::int64_t{day.time_since_epoch().count()} * 86400000 +
                    ((std::int64_t{h} * 60 + mi) * 60 + s) * 1000 + milli;
  return {ms, kind};
}

int DateTime::Year() const { return static_cast<int>(civil(ms).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(civil(ms).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(civil(ms).day())); }
int DateTime::Hour() const { return static_cast<int>(msOfDay(ms) / 3600000); }
int DateTime::Minute() const { return static_cast<int>(msOfDay(ms) / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>(msOfDay(ms) / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>(msOfDay(ms) % 1000); }

int DateTime::DayOfWeek() const {
  return static_cast<int>(weekday{sys_days{days{floorDiv(ms, 86400000)}}}.c_encoding());
}

int DateTime::DayOfYear() const {
  auto ymd = civil(ms);
  sys_days first{ymd.year() / January / 1};
  return static_cast<int>((sys_days{ymd} - first).count()) + 1;
}

DateTime DateTime::Date() const { return {floorDiv(ms, 86400000) * 86400000, kind}; }

std::string DateTime::ToIso() const {
  char buf[48];
  // Only a Utc reading gets the "Z"; Local and Unspecified ones look alike, and ParseIso8601 takes
  // both as local time.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", Year(), Month(), Day(), Hour(), Minute(),
                Second(), Millisecond(), kind == DateTimeKind::Utc ? "Z" : "");
  return buf;
}

bool DateTime::IsLeapYear(int y) { return year{y}.is_leap(); }

int DateTime::DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

std::int64_t Clock::UtcNowMilliseconds() {
  ClockState& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.manual) return s.manualMs;
  }
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Clock::UtcNowSeconds() { return floorDiv(UtcNowMilliseconds(), 1000); }

DateTime Clock::UtcNow() { return {UtcNowMilliseconds(), DateTimeKind::Utc}; }

std::int64_t Clock::LocalOffsetSecondsAt(std::int64_t utcMs) {
  ClockState& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (s.fixedOffset) return *s.fixedOffset;
  }
  return systemOffsetAt(utcMs);
}

DateTime Clock::LocalNow() {
  // The time is read once, so the offset belongs to the same instant it is added to.
  std::int64_t utc = UtcNowMilliseconds();
  return {utc + LocalOffsetSecondsAt(utc) * 1000, DateTimeKind::Local};
}

DateTime Clock::Today() { return LocalNow().Date(); }

void Clock::SetUtcMilliseconds(std::int64_t utcMs) {
  ClockState& s = state();
  std::lock_guard lock(s.mutex);
  s.manual = true;
  s.manualMs = utcMs;
  // Drops the fraction left by earlier advances, so the clock stands exactly at the given time.
  s.manualRestTicks = 0;
}

namespace {

void advance(ClockState& s, std::int64_t ms, std::int64_t ticks) {
  std::lock_guard lock(s.mutex);
  // Advancing a clock that still follows the system first freezes it at the present time, then
  // moves it from there.
  if (!s.manual) {
    s.manual = true;
    s.manualMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    s.manualRestTicks = 0;
  }
  std::int64_t rest = s.manualRestTicks + ticks;
  // Flooring keeps the rest between zero and one millisecond in both directions. A rest of 0.6 ms
  // plus 0.7 ms moves the clock 1 ms and leaves 0.3; a rest of 0.2 ms minus 0.5 ms moves it back 1
  // ms and leaves 0.7.
  std::int64_t wholeMs = floorDiv(rest, kTicksPerMillisecond);
  s.manualMs += ms + wholeMs;
  s.manualRestTicks = rest - wholeMs * kTicksPerMillisecond;
}

}  // namespace

void Clock::Advance(double seconds) { advance(state(), 0, SecondsToTicks(seconds)); }

void Clock::AdvanceMilliseconds(std::int64_t ms) { advance(state(), ms, 0); }

bool Clock::IsManual() {
  ClockState& s = state();
  std::lock_guard lock(s.mutex);
  return s.manual;
}

void Clock::SetLocalOffset(std::optional<std::int64_t> seconds) {
  ClockState& s = state();
  std::lock_guard lock(s.mutex);
  s.fixedOffset = seconds;
}

void Clock::UseSystem() {
  ClockState& s = state();
  std::lock_guard lock(s.mutex);
  // The manual time and its rest may stay stale: they are used only while manual is set, and both
  // ways of setting it overwrite them.
  s.manual = false;
  s.fixedOffset.reset();
}

double Clock::MonotonicSeconds() {
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::optional<std::int64_t> Clock::ParseIso8601(std::string_view text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, milli = 0;
  std::size_t i = 0;
  // Takes exactly count digits, or fails without moving the cursor; out may then hold a partial
  // number.
  auto digits = [&](int count, int& out) {
    if (i + count > text.size()) return false;
    out = 0;
    for (int k = 0; k < count; ++k) {
      char c = text[i + k];
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    i += count;
    return true;
  };
  auto expect = [&](char c) {
    if (i < text.size() && text[i] == c) {
      ++i;
      return true;
    }
    return false;
  };
  if (!digits(4, y) || !expect('-') || !digits(2, mo) || !expect('-') || !digits(2, d)) return std::nullopt;
  // Must come before FromParts, which relies on a real date. 2023-02-29 stops here because that
  // February has 28 days.
  if (mo < 1 || mo > 12 || d < 1 || d > DateTime::DaysInMonth(y, mo)) return std::nullopt;
  if (i < text.size() && (text[i] == 'T' || text[i] == ' ')) {
    ++i;
    if (!digits(2, h) || !expect(':') || !digits(2, mi)) return std::nullopt;
    if (expect(':')) {
      if (!digits(2, sec)) return std::nullopt;
      if (expect('.')) {
        int frac = 0, n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
          // Digits past the third are consumed but dropped, so the fraction is cut, not rounded:
          // ".9996" gives 999.
          if (n < 3) frac = frac * 10 + (text[i] - '0');
          ++n;
          ++i;
        }
        if (n == 0) return std::nullopt;
        // Pads short fractions to milliseconds: ".5" has n = 1, so 5 is multiplied by ten twice
        // and becomes 500.
        for (int k = n; k < 3; ++k) frac *= 10;
        milli = frac;
      }
    }
    if (h > 23 || mi > 59 || sec > 59) return std::nullopt;
  }
  std::int64_t reading = DateTime::FromParts(y, mo, d, h, mi, sec, milli).ms;
  if (i == text.size()) {
    // Local wall-clock reading: find the UTC instant whose local offset matches.
    std::int64_t guess = reading - LocalOffsetSecondsAt(reading) * 1000;
    return reading - LocalOffsetSecondsAt(guess) * 1000;
  }
  if (expect('Z')) return i == text.size() ? std::optional<std::int64_t>(reading) : std::nullopt;
  // A character is present here: the end of the text was handled above, and a failed expect leaves
  // the cursor in place.
  char sign = text[i];
  if (sign != '+' && sign != '-') return std::nullopt;
  ++i;
  int oh = 0, om = 0;
  if (!digits(2, oh)) return std::nullopt;
  // The result is ignored because the colon is optional: "+08:00" and "+0800" both pass.
  expect(':');
  if (!digits(2, om) || i != text.size() || oh > 23 || om > 59) return std::nullopt;
  std::int64_t offset = (std::int64_t{oh} * 60 + om) * 60000;
  // A zone ahead of UTC is subtracted: 10:00+08:00 is 02:00 UTC.
  return sign == '+' ? reading - offset : reading + offset;
}

}  // namespace engine
