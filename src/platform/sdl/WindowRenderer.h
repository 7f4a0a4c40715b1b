#pragma once
// Draws the engine's frames into a window: an accelerated SDL renderer where the system has
// one, SDL's software renderer otherwise, with the canvas Renderer drawing the draw list onto
// it. Opening it makes it the window's presenter: every render phase draws and shows the
// frame, in the window's design-shaped screen rectangle with bars of the clear colour around
// it, when it would look different from the frame on show (or a redraw was asked for); a
// still screen is neither drawn nor presented again. No vertical sync: the frame loop paces
// the frames.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace engine {

class SdlWindowRenderer {
public:
  SdlWindowRenderer() = default;
  ~SdlWindowRenderer();
  SdlWindowRenderer(const SdlWindowRenderer&) = delete;
  SdlWindowRenderer& operator=(const SdlWindowRenderer&) = delete;

  // `softwareOnly` skips the accelerated renderer. False with the reason in `error` when
  // neither can be made for the window. The window must stay open while this is.
  bool Open(SdlWindow& window, bool softwareOnly = false, std::string* error = nullptr);
  void Close();
  bool isOpen() const { return target_ != nullptr; }
  bool accelerated() const { return accelerated_; }

  // Draws the frame and shows it, when it changed.
  void Present();

  Renderer* renderer() const { return renderer_.get(); }
  SDL_Renderer* target() const { return target_; }

private:
  SdlWindow* window_ = nullptr;
  SDL_Renderer* target_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  bool accelerated_ = false;
};

}  // namespace engine
