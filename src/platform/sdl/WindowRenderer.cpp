#include "platform/sdl/WindowRenderer.h"

#include "platform/core/Log.h"

namespace engine {

SdlWindowRenderer::~SdlWindowRenderer() { Close(); }

bool SdlWindowRenderer::Open(SdlWindow& window, bool softwareOnly, std::string* error) {
  Close();
  if (!window.handle()) {
    if (error) *error = "the window is not open";
    return false;
  }
  if (!softwareOnly) target_ = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_ACCELERATED);
  accelerated_ = target_ != nullptr;
  if (!target_) {
    if (!softwareOnly) Log::Info(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
    // The software renderer draws into the window's own framebuffer; without this SDL would
    // try to back that framebuffer with a hardware renderer first.
    const char* previous = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    std::string kept = previous ? previous : "";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    target_ = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE);
    if (previous) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, kept.c_str());
    else SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
  if (!target_) {
    if (error) *error = std::string("SDL renderer: ") + SDL_GetError();
    return false;
  }
  renderer_ = std::make_unique<Renderer>(target_);
  window_ = &window;
  window.SetPresenter([this] { Present(); });
  return true;
}

void SdlWindowRenderer::Close() {
  if (window_) window_->SetPresenter(nullptr);
  window_ = nullptr;
  renderer_.reset();
  if (target_) SDL_DestroyRenderer(target_);
  target_ = nullptr;
  accelerated_ = false;
}

void SdlWindowRenderer::Present() {
  if (!renderer_ || !window_) return;
  PixelRect screen = window_->Metrics().screen();
  renderer_->SetViewport(SDL_Rect{screen.x, screen.y, screen.width, screen.height});
  // A still screen is left as it is shown: nothing drawn, nothing presented.
  if (renderer_->RenderFrameIfChanged()) SDL_RenderPresent(target_);
}

}  // namespace engine
