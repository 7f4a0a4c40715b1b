#pragma once
// The one source of wall-clock time. UTC now and the local date and time come from here and
// nowhere else, so tests can set and advance them. The monotonic reading paces the frame
// loop only.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar reading: milliseconds since 1970-01-01 00:00:00 of its own clock (UTC for Utc,
// the local wall clock for Local). Comparisons and arithmetic use the reading as it is.
struct DateTime {
  std::int64_t ms = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Unspecified);

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 = Sunday
  int DayOfYear() const;  // 1..366
  DateTime Date() const;  // the same day at 00:00
  DateTime AddMilliseconds(std::int64_t v) const { return {ms + v, kind}; }
  DateTime AddSeconds(double v) const { return {ms + static_cast<std::int64_t>(v * 1000.0), kind}; }
  DateTime AddDays(int days) const { return {ms + std::int64_t{days} * 86400000, kind}; }
  std::string ToIso() const;  // "2026-12-23T04:44:06.000" (+ "Z" for Utc)

  static int DaysInMonth(int year, int month);
  static bool IsLeapYear(int year);

  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ms == b.ms; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ms <=> b.ms; }
};

class Clock {
public:
  static std::int64_t UtcNowMilliseconds();
  static std::int64_t UtcNowSeconds();  // whole seconds, rounded down
  static DateTime UtcNow();
  static DateTime LocalNow();
  static DateTime Today();                     // local date at 00:00
  static std::int64_t LocalOffsetSecondsAt(std::int64_t utcMs);

  // Test and tool controls. Setting the time switches the clock to manual: it then moves
  // only through Advance (the headless frame loop advances it by each frame's real time).
  static void SetUtcMilliseconds(std::int64_t utcMs);
  static void Advance(double seconds);
  static void AdvanceMilliseconds(std::int64_t ms);
  static bool IsManual();
  // A fixed local offset instead of the system zone; nullopt returns to the system zone.
  static void SetLocalOffset(std::optional<std::int64_t> seconds);
  static void UseSystem();  // system time and zone again

  // Seconds on a steady clock; only the frame loop uses it.
  static double MonotonicSeconds();

  // "2026-12-23T10:00:00Z", "2026-12-23T10:00:00+08:00", "2026-12-23 10:00" (local),
  // "2026-12-23" (local midnight). Returns UTC milliseconds, or nullopt when malformed.
  static std::optional<std::int64_t> ParseIso8601(std::string_view text);
};

}  // namespace engine
