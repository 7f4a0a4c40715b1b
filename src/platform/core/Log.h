#pragma once
// The platform log: every line goes to standard error and, once a file is set, to a log
// file that rotates before it grows past a few megabytes. Safe to call from any thread.
// Those lines read "2026-12-25T14:03:07.123Z [I] text": the UTC time of the real clock to
// the millisecond, the level, the message. Sinks get the level and the plain message.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <memory>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

class Log {
public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  // "<type>: <what>" of the exception, with the context in front when one is given.
  static void Exception(const std::exception& e, std::string_view context = {});
  static void Write(LogLevel level, std::string_view message);

  // Starts (or moves) the log file. The file is rotated to "<name>.1" once it would pass
  // maxBytes, so the two files together stay below twice that size.
  static void SetFile(const std::filesystem::path& file, std::size_t maxBytes = kDefaultMaxBytes);
  static void CloseFile();
  static std::filesystem::path File();
  static void SetStderr(bool enabled);

  // Extra receivers of every line (tests capture the log this way). Returns an id for
  // RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  static constexpr std::size_t kDefaultMaxBytes = 2 * 1024 * 1024;
};

// Name of the dynamic type of an exception, demangled.
std::string ExceptionTypeName(const std::exception& e);

// Collects log lines while alive; for tests and diagnostics.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> Lines() const;
  bool Contains(std::string_view fragment) const;
  std::size_t Count(std::string_view fragment) const;
  void Clear();

private:
  struct State;
  std::shared_ptr<State> state_;
  int id_;
};

}  // namespace engine
