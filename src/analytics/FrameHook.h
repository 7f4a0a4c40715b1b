#pragma once
// A frame-loop handler tied to the lifetime of the object that holds it. While the holder
// lives the function runs once a frame in its phase; once the holder is gone the handler
// removes itself on its next turn. A host reset clears every handler with the frame loop,
// so nothing registered here outlives a reset either.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/FrameLoop.h"

class FrameHook {
public:
  FrameHook(engine::FramePhase phase, std::string name, std::function<void()> fn);
  ~FrameHook();
  FrameHook(const FrameHook&) = delete;
  FrameHook& operator=(const FrameHook&) = delete;

private:
  std::shared_ptr<std::function<void()>> fn_;
};
