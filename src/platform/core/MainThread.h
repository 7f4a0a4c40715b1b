#pragma once
// The main-thread queue: any thread may post work; the frame loop drains it on the main
// thread once a frame, in post order (so in post order per posting thread). Work posted
// while the queue drains runs in the next frame.

#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
  static void Post(std::function<void()> work);
  static void Drain();  // main thread only; each item runs guarded
  static std::size_t Pending();
  static bool IsMainThread();
  static void BindToCurrentThread();
  static void Clear();
};

}  // namespace engine
