// GameUtil::Time: time stamps from the engine clock and the short time texts of the screens.
// Stamps round half away from zero to the whole second. The time texts take a count of
// seconds; a negative count (a countdown that ran past zero) shows as zero.

#include <limits>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "util/GameUtil.h"

namespace {

// Milliseconds to the nearest whole second, halves away from zero.
std::int64_t nearestSecond(std::int64_t ms) {
  std::int64_t seconds = ms / 1000, rest = ms % 1000;
  if (rest >= 500) ++seconds;
  if (rest <= -500) --seconds;
  return seconds;
}

}  // namespace

std::int64_t GameUtil::Time::GetTimeStampByUtcNow() { return nearestSecond(engine::Clock::UtcNowMilliseconds()); }

std::int64_t GameUtil::Time::GetMillisecondsByUtcNow() { return engine::Clock::UtcNowMilliseconds(); }

std::int64_t GameUtil::Time::GetTimeStampByDateTime(const engine::DateTime& time) { return nearestSecond(time.ms); }

engine::DateTime GameUtil::Time::GetDateTimeByTimeStamp(std::int64_t timeStamp, bool isMilliseconds) {
  std::int64_t ms = timeStamp;
  if (!isMilliseconds && __builtin_mul_overflow(timeStamp, std::int64_t{1000}, &ms)) {
    throw std::out_of_range("GetDateTimeByTimeStamp: " + std::to_string(timeStamp) + " seconds is out of range");
  }
  return {ms, engine::DateTimeKind::Utc};
}

std::string GameUtil::Time::GetTimeStrToMMSS(std::int64_t t) {
  if (t < 0) t = 0;
  std::vector<FormatArg> args{t / 600, (t % 600) / 60, (t % 60) / 10, t % 10};
  return Format("{0}{1}:{2}{3}", &args);
}

std::string GameUtil::Time::GetTimeStr(std::int64_t t) {
  if (t < 0) t = 0;
  if (t > 86400) return Format("{0} 天", t / 86400);
  if (t >= 3600) return Format("{0} 小时", t / 3600);
  if (t >= 600) return GetTimeStrToMMSS(t);
  std::vector<FormatArg> args{t / 60, (t % 60) / 10, t % 10};
  return Format("{0}:{1}{2}", &args);
}
