/*
 * Opens an SDL window, turns its events into input, pause, quit and redraw requests, and runs the
 * presenter in the render phase. Once attached, the poll handler drains the event queue through
 * HandleEvent, which keeps focused_ and minimized_ current for UpdatePause and the render handler.
 * A non-null window_ also means one SDL video initialisation is still to be undone, which Close
 * does after destroying the window.
 */
#include "platform/sdl/Window.h"

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/core/Redraw.h"
#include "platform/device/Device.h"

namespace engine {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const Options& options, std::string* error) {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  // Stays 0 × 0 when the display cannot be queried, which FitWindowSize takes as no limit.
  WindowSize bounds{};
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) bounds = {usable.w, usable.h};
  // The preferred size keeps the window's shape; it shrinks to the display, never grows.
  WindowSize size = FitWindowSize(options.size, bounds);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                             size.height, flags);
  if (!window_) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    // Undone here because Close returns early while window_ is null and would leave the subsystem
    // initialised.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  focused_ = true;
  minimized_ = false;
  SyncScreenSize();
  input_.SyncTextInput();
  WindowMetrics m = Metrics();
  Log::Info("window " + std::to_string(m.window.width) + "x" + std::to_string(m.window.height) + ", drawable " +
            std::to_string(m.drawable.width) + "x" + std::to_string(m.drawable.height) + ", screen " +
            std::to_string(m.screen().width) + "x" + std::to_string(m.screen().height));
  return true;
}

void SdlWindow::Close() {
  // Comes before the window test: Attach works without an open window, and its handlers capture
  // this, so they must go even when there is no window to destroy.
  Detach();
  if (!window_) return;
  input_.CancelAll();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

WindowMetrics SdlWindow::Metrics() const {
  WindowMetrics m;
  if (!window_) return m;
  SDL_GetWindowSize(window_, &m.window.width, &m.window.height);
  SDL_GetWindowSizeInPixels(window_, &m.drawable.width, &m.drawable.height);
  // Without a usable pixel size, one point counts as one pixel.
  if (m.drawable.width <= 0 || m.drawable.height <= 0) m.drawable = m.window;
  return m;
}

void SdlWindow::Attach() {
  // pollHandler_ doubles as the attached flag, so a second Attach does not register the handlers
  // twice.
  if (pollHandler_) return;
  pollHandler_ = FrameLoop::AddHandler(FramePhase::Poll, "window events", [this] { PollEvents(); });
  renderHandler_ = FrameLoop::AddHandler(FramePhase::Render, "present", [this] {
    if (present_ && window_ && !minimized_) present_();  // nothing to show while minimised
  });
}

void SdlWindow::Detach() {
  if (!pollHandler_) return;
  FrameLoop::RemoveHandler(pollHandler_);
  FrameLoop::RemoveHandler(renderHandler_);
  pollHandler_ = renderHandler_ = 0;
}

void SdlWindow::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  input_.SyncTextInput();
}

bool SdlWindow::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    Device::Quit();
    return true;
  }
  // What input changes on screen shows in the draw list; it needs no redraw of its own.
  if (event.type != SDL_WINDOWEVENT) return input_.HandleEvent(event, Metrics());
  // Window events that arrive after Close or carry another window's ID are left unhandled.
  if (!window_ || event.window.windowID != SDL_GetWindowID(window_)) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: Device::Quit(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: SyncScreenSize(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      input_.CancelAll();
      UpdatePause();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimized_ = true;
      input_.CancelAll();
      UpdatePause();
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      minimized_ = false;
      UpdatePause();
      Redraw::Request();
      break;
    case SDL_WINDOWEVENT_EXPOSED: Redraw::Request(); break;  // uncovered: its pixels may be gone
    default: break;
  }
  return true;
}

void SdlWindow::SyncScreenSize() {
  PixelRect screen = Metrics().screen();
  // An empty rectangle, as Metrics gives without a window, leaves the device's last screen size in
  // place.
  if (screen.width > 0 && screen.height > 0) Device::SetScreenSize(screen.width, screen.height);
  Redraw::Request();
}

// Both conditions must clear before the loop runs on: a window that is restored but still without
// focus stays paused.
void SdlWindow::UpdatePause() { FrameLoop::SetApplicationPaused(!focused_ || minimized_); }

}  // namespace engine
