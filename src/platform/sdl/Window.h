#pragma once
// The desktop window: phone-shaped (portrait, the design's shape, 540 × 960 unless asked
// otherwise, shrunk to fit the display), resizable and high-DPI aware. The engine's screen
// is the design-shaped part of the window's drawable in pixels (WindowLayout) and follows
// every resize. Attached to the frame loop,
// the window reads SDL's events in the poll phase (input to engine::Input, closing to the
// loop's quit, focus loss and minimising to the loop's pause handlers) and presents the
// frame in the render phase through the presenter it was given (not while minimised). A
// resize and the window shown or uncovered ask for a redraw (Redraw).

#include <SDL.h>

#include <functional>
#include <string>

#include "platform/sdl/InputEvents.h"
#include "platform/sdl/WindowLayout.h"

namespace engine {

class SdlWindow {
public:
  struct Options {
    std::string title = "Lumora";
    WindowSize size = kDefaultWindowSize;  // in points, before fitting to the display
    bool hidden = false;
  };

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window (and SDL's video) and sets the engine's screen size; false with the
  // reason in `error` when SDL cannot.
  bool Open(const Options& options, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* handle() const { return window_; }

  WindowMetrics Metrics() const;
  SdlInput& input() { return input_; }

  // The render-phase step that draws and shows a frame (the renderer's).
  void SetPresenter(std::function<void()> present) { present_ = std::move(present); }

  // Hooks the poll and render steps into the frame loop (Detach, closing or destroying the
  // window removes them).
  void Attach();
  void Detach();

  // Drains SDL's event queue; what the poll phase runs.
  void PollEvents();
  // Handles one event; false when it was neither a window event nor input.
  bool HandleEvent(const SDL_Event& event);

private:
  void SyncScreenSize();
  void UpdatePause();

  SDL_Window* window_ = nullptr;
  SdlInput input_;
  std::function<void()> present_;
  int pollHandler_ = 0;
  int renderHandler_ = 0;
  bool focused_ = true;
  bool minimized_ = false;
};

}  // namespace engine
