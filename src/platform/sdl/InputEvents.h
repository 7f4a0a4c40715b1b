#pragma once
// SDL events to engine input. The left mouse button is finger 0; SDL's touch fingers take
// the lowest finger ids free when they go down (the touches SDL also reports as mouse
// events are taken from the finger events only). A left-button drag with Ctrl held is a
// two-finger pinch: finger 0 under the mouse, finger 1 mirrored about the pinch centre (a
// point the game gives, the screen centre unless it does). A mouse moving with no button held
// moves Input::mousePosition only. The wheel gives zoom steps (Input::mouseScrollDelta, with
// mousePosition where it turned); '+', '=', '-' and the keypad's plus and minus are passed on
// as the zoom keys (KeyCode Plus, Equals, Minus, KeypadPlus, KeypadMinus),
// Escape and Backspace the back key (Backspace goes to the focused input field instead
// while one has focus), typed text goes to input fields, and the editing keys are passed on.
// SDL's text input runs only while an input field has focus.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "platform/core/Math.h"
#include "platform/sdl/WindowLayout.h"

namespace engine {

class SdlInput {
public:
  // True when the event was input (and has been handed to engine::Input).
  bool HandleEvent(const SDL_Event& event, const WindowMetrics& metrics);
  // Every finger held goes up as cancelled (the window lost focus).
  void CancelAll();
  // Starts or stops SDL's text input to match the engine's focused input field.
  void SyncTextInput();

  // The pinch centre in screen pixels, asked when a pinch starts; nullptr: the screen centre.
  void SetPinchCentre(std::function<Vector2()> centre) { pinchCentre_ = std::move(centre); }

  bool pinching() const { return pinching_; }

private:
  void MouseDown(Vector2 position, const WindowMetrics& metrics);
  void MouseMove(Vector2 position);
  void MouseUp(Vector2 position);
  bool Key(const SDL_KeyboardEvent& key);
  int FreeFingerId() const;
  Vector2 Mirror(Vector2 position) const { return pinchPivot_ * 2.0f - position; }

  std::function<Vector2()> pinchCentre_;
  bool mouseDown_ = false;
  bool pinching_ = false;
  bool ctrlKey_ = false;  // from key events, as SDL's modifier state misses pushed events
  Vector2 mouse_{};
  Vector2 pinchPivot_{};
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::pair<int, Vector2>> fingers_;  // engine id, last position
};

}  // namespace engine
