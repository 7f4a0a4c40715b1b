#pragma once
// Calling a widget's listeners: each listener of a snapshot runs guarded, so one that throws
// is logged and the others still run.

#include <string_view>

#include "platform/core/Delegate.h"
#include "platform/core/Guard.h"

namespace engine {

template <class... Args>
void InvokeListeners(std::string_view what, const MulticastDelegate<void(Args...)>& listeners, Args... args) {
  auto snapshot = listeners.Items();
  for (const auto& listener : snapshot) Guarded(what, [&] { listener(args...); });
}

}  // namespace engine
