/*
 * Turns each message into a timestamped line for standard error and an optional file, then passes
 * the plain message to the registered sinks. The level helpers end in Write, which does its output
 * under the state's mutex but calls the sinks after releasing it. File rotation relies on a byte
 * count kept beside the open stream. LogCapture is itself a sink that gathers messages in a state
 * of its own until it is destroyed.
 */
#include "platform/core/Log.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <typeinfo>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  std::filesystem::path file;
  std::ofstream out;
  // Bytes in the current log file, including what it held when it was opened; compared with
  // maxBytes before each write.
  std::size_t size = 0;
  std::size_t maxBytes = Log::kDefaultMaxBytes;
  int nextSinkId = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& state() {
  static LogState* s = new LogState();  // never destroyed: logging works during shutdown
  return *s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[I] ";
    case LogLevel::Warning: return "[W] ";
    case LogLevel::Error: return "[E] ";
    case LogLevel::Exception: return "[X] ";
  }
  return "";
}

// "2026-12-25T14:03:07.123Z " from the real clock (never a test's manual game clock): the
// log tells when a line was written.
std::string timestampNow() {
  using namespace std::chrono;
  const auto now = time_point_cast<milliseconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> time{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

// The caller must hold the mutex. The stream is closed before the rename so that the reopened one
// writes to a new file under the original name. A failed rename is ignored, and truncation still
// starts the file at zero, in step with size.
void rotateLocked(LogState& s) {
  s.out.close();
  std::error_code ec;
  std::filesystem::path old = s.file;
  old += ".1";
  std::filesystem::rename(s.file, old, ec);
  s.out.open(s.file, std::ios::out | std::ios::trunc | std::ios::binary);
  s.size = 0;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Exception(const std::exception& e, std::string_view context) {
  std::string text;
  if (!context.empty()) {
    text.append(context);
    text.append(": ");
  }
  // With the context "quit handler", a std::runtime_error saying "x" is logged as "quit handler:
  // std::runtime_error: x".
  text.append(ExceptionTypeName(e));
  text.append(": ");
  text.append(e.what());
  Write(LogLevel::Exception, text);
}

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = state();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    std::string line = timestampNow();
    line.append(prefix(level));
    line.append(message);
    line.push_back('\n');
    if (s.toStderr) {
      std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (s.out.is_open()) {
      // With a limit of 100 and 90 bytes written, a 20-byte line would reach 110, so the file
      // rotates first. The test for a non-empty file lets a line longer than the limit be written
      // without rotating an empty file.
      if (s.size + line.size() > s.maxBytes && s.size > 0) rotateLocked(s);
      s.out.write(line.data(), static_cast<std::streamsize>(line.size()));
      // Flushed line by line, so the latest lines are not left in the stream's buffer if the
      // process dies.
      s.out.flush();
      s.size += line.size();
    }
    // Copied so that the sinks run without the lock: a sink may then add or remove sinks, or log,
    // without blocking on a mutex its own thread holds. A sink removed meanwhile can still receive
    // this one message.
    sinks = s.sinks;
  }
  std::string text(message);
  for (auto& [id, sink] : sinks) {
    try {
      sink(level, text);
    } catch (...) {
      // A failing receiver must not take the log down with it.
    }
  }
}

void Log::SetFile(const std::filesystem::path& file, std::size_t maxBytes) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.out.close();
  std::error_code ec;
  // An error here is not reported by itself; it shows up below when the file cannot be opened.
  std::filesystem::create_directories(file.parent_path(), ec);
  s.file = file;
  s.maxBytes = maxBytes;
  s.out.open(file, std::ios::out | std::ios::app | std::ios::binary);
  // Appending keeps earlier lines, so the count must start from the existing size or the file
  // would outgrow its limit.
  s.size = std::filesystem::exists(file, ec) ? static_cast<std::size_t>(std::filesystem::file_size(file, ec)) : 0;
  if (!s.out.is_open()) {
    // Written directly because the mutex is held here, and Log::Error would try to lock it again.
    std::fprintf(stderr, "%s[E] cannot open log file %s\n", timestampNow().c_str(), file.string().c_str());
  }
}

void Log::CloseFile() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.out.close();
  s.file.clear();
  s.size = 0;
}

std::filesystem::path Log::File() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return s.file;
}

void Log::SetStderr(bool enabled) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

int Log::AddSink(Sink sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextSinkId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

std::string ExceptionTypeName(const std::exception& e) {
  // The reference is to a polymorphic type, so typeid gives the thrown object's actual class, not
  // std::exception.
  const char* mangled = typeid(e).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  // The demangler allocates its result with malloc, so it is freed here, after name has copied it;
  // freeing null does nothing.
  std::free(demangled);
  return name;
}

// Has its own mutex because sinks are called outside the log's lock, so several threads may append
// while another reads.
struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
  // The sink holds only a weak reference: a Write that copied the sinks before the destructor
  // removed this one may still call it, and then finds no state and drops the message.
  std::weak_ptr<State> weak = state_;
  id_ = Log::AddSink([weak](LogLevel level, const std::string& text) {
    if (auto s = weak.lock()) {
      std::lock_guard lock(s->mutex);
      s->lines.push_back({level, text});
    }
  });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
  std::lock_guard lock(state_->mutex);
  return state_->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line containing the fragment twice adds one. The search covers
// the plain message, without timestamp or level.
std::size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(state_->mutex);
  std::size_t n = 0;
  for (const auto& line : state_->lines) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(state_->mutex);
  state_->lines.clear();
}

}  // namespace engine
