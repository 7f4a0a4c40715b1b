#pragma once
// Guarded calls: everything the host runs on behalf of game code (updates, timers, sequence
// steps, tween callbacks, input handlers, network completions) goes through Guarded, so an
// escaping exception is logged and the frame goes on.

#include <exception>
#include <string_view>
#include <utility>

#include "platform/core/Log.h"

namespace engine {

// Runs f; an exception is logged with `what` as context. Returns false when f threw.
template <class F>
bool Guarded(std::string_view what, F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    Log::Exception(e, what);
  } catch (...) {
    Log::Write(LogLevel::Exception, std::string(what) + ": unknown exception");
  }
  return false;
}

}  // namespace engine
