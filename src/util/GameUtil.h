#pragma once
// GameUtil: formatting into one shared buffer, logging, time stamps and time texts, guarded
// callbacks, stream copying, random identifiers, reachability, key/value JSON, the safe
// area, rotation about an axis and MD5. Main thread only (Format shares its buffer).

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Math.h"

// One argument of a composite format: "{0}", "{1,-5}", "{0:D2}", "{0:F1}", "{0:X}".
class FormatArg {
public:
  FormatArg(bool v) : value_(v) {}
  FormatArg(char v) : value_(std::string(1, v)) {}
  FormatArg(int v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(long long v) : value_(static_cast<std::int64_t>(v)) {}
  FormatArg(unsigned v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(unsigned long v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(unsigned long long v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(float v) : value_(static_cast<double>(v)), isFloat_(true) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(const char* v) : value_(v ? std::string(v) : std::string()) {}
  FormatArg(std::string_view v) : value_(std::string(v)) {}
  FormatArg(const std::string& v) : value_(v) {}

  using Value = std::variant<bool, std::int64_t, std::uint64_t, double, std::string>;
  const Value& value() const { return value_; }
  bool isFloat() const { return isFloat_; }  // single precision: printed with fewer digits

private:
  Value value_;
  bool isFloat_ = false;
};

class GameUtil {
public:
  // Composite formatting into the shared builder (cleared before each use). A null format,
  // or a null argument list, gives the empty string. A malformed format or an index past
  // the arguments raises std::invalid_argument.
  static std::string Format(const char* format, const std::vector<FormatArg>* args);
  static std::string Format(const std::string& format, const std::vector<FormatArg>& args);
  static std::string Format(const char* format, FormatArg a0);
  static std::string Format(const char* format, FormatArg a0, FormatArg a1);
  static std::string Format(const char* format, FormatArg a0, FormatArg a1, FormatArg a2);
  static std::string Format(const std::string& format, FormatArg a0) { return Format(format.c_str(), a0); }
  static std::string Format(const std::string& format, FormatArg a0, FormatArg a1) {
    return Format(format.c_str(), a0, a1);
  }
  static std::string Format(const std::string& format, FormatArg a0, FormatArg a1, FormatArg a2) {
    return Format(format.c_str(), a0, a1, a2);
  }

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogException(const std::exception& e);
  template <class... A>
  static void LogFormat(const char* format, A&&... args) {
    Log(Format(format, std::forward<A>(args)...));
  }
  template <class... A>
  static void LogWarningFormat(const char* format, A&&... args) {
    LogWarning(Format(format, std::forward<A>(args)...));
  }
  template <class... A>
  static void LogErrorFormat(const char* format, A&&... args) {
    LogError(Format(format, std::forward<A>(args)...));
  }
  template <class... A>
  static void LogExceptionFormat(const char* format, A&&... args) {
    LogExceptionText(Format(format, std::forward<A>(args)...));
  }
  static void LogExceptionText(std::string_view message);

  // Time stamps count from 1970-01-01 00:00:00, to the nearest whole second or millisecond.
  struct Time {
    static std::int64_t GetTimeStampByUtcNow();
    static std::int64_t GetMillisecondsByUtcNow();
    // Reads the date-time's own clock value, without any zone conversion.
    static std::int64_t GetTimeStampByDateTime(const engine::DateTime& time);
    // A Utc date-time; seconds whose milliseconds do not fit raise std::out_of_range.
    static engine::DateTime GetDateTimeByTimeStamp(std::int64_t timeStamp, bool isMilliseconds = false);
    // Texts of a count of seconds: "01:15", "100:00"; "0:59", "10:00", "1 小时", "1 天". A
    // negative count (a countdown past zero) shows as zero.
    static std::string GetTimeStrToMMSS(std::int64_t t);
    static std::string GetTimeStr(std::int64_t t);
  };

  // Runs callback; an exception (of any type) is logged as an error and its message passed
  // to failCallBack. The log line's "stackTrace" is the exception's type name.
  static void TryCatchAction(const std::function<void()>& callback,
                             const std::function<void(const std::string&)>& failCallBack = {});

  // Copies in chunks of at most 2000 bytes until the input ends or, when totalLength > 0,
  // until that many bytes are copied; then flushes the output. Returns the bytes copied.
  static std::int64_t CopyStream(std::istream& input, std::ostream& output, std::int64_t totalLength = 0);

  static std::string GetUUID();  // 8-4-4-4-12 lower-case hexadecimal
  static bool IsNetworkReachability();

  // key1, value1, key2, value2, ... → {"key1":"value1",...} in that order; "" for an empty
  // or odd-length list; a repeated key raises std::invalid_argument.
  static std::string ConvertKeyValue2Json(const std::vector<std::string>& infos);

  static engine::Rect GetSafeArea();  // (0, 0, screen width, screen height)

  // point + R(origin - point), R the rotation by angle degrees about axis.
  static engine::Vector3 V3RotateAround(engine::Vector3 origin, float angle, engine::Vector3 point,
                                        engine::Vector3 axis);
  // About the zero point and the screen normal.
  static engine::Vector3 V3RotateAround(engine::Vector3 origin, float angle);

  struct MD5Util {
    enum class Encoding { UTF8, ASCII, Unicode };  // Unicode: UTF-16 little-endian
    // None for an empty input; else the 16-byte digest of the input in that encoding (the
    // input text itself is UTF-8).
    static std::optional<std::vector<std::uint8_t>> MD5Byte(std::string_view input, Encoding encoding);
  };
};
