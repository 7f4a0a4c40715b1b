#include "analytics/FrameHook.h"

FrameHook::FrameHook(engine::FramePhase phase, std::string name, std::function<void()> fn)
    : fn_(std::make_shared<std::function<void()>>(std::move(fn))) {
  // The handler's id is only known after registration; the handler reads it when it finds
  // its holder gone. Handler ids are never kept past a host reset, which renumbers them.
  auto id = std::make_shared<int>(0);
  std::weak_ptr<std::function<void()>> weak = fn_;
  *id = engine::FrameLoop::AddHandler(phase, std::move(name), [weak, id] {
    auto fn = weak.lock();
    if (!fn) {
      engine::FrameLoop::RemoveHandler(*id);
      return;
    }
    (*fn)();
  });
}

FrameHook::~FrameHook() = default;
