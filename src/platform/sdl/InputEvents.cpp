/*
 * Translates SDL events into calls on Input, holding the state needed to pair presses with
 * releases. HandleEvent converts window positions to screen positions and passes them to the mouse
 * methods or the finger table, while Key handles the keyboard. The mouse and the touches share one
 * set of finger ids, so MouseDown looks at fingers_ and FreeFingerId looks at the mouse state. A
 * press sets mouseDown_, pinching_ and, for a pinch, the pivot, which the moves, the release and
 * CancelAll then rely on.
 */
#include "platform/sdl/InputEvents.h"

#include <set>
#include <string>

#include "platform/widgets/InputField.h"
#include "platform/widgets/input/Input.h"

namespace engine {
namespace {

constexpr int kMouseFinger = 0;
constexpr int kPinchFinger = 1;

// The keys passed on to input fields and game code.
KeyCode EngineKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return KeyCode::LeftControl;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return KeyCode::LeftShift;
    case SDLK_PLUS: return KeyCode::Plus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    default: return KeyCode::None;
  }
}

bool IsCtrl(SDL_Keycode key) { return key == SDLK_LCTRL || key == SDLK_RCTRL; }

}  // namespace

bool SdlInput::HandleEvent(const SDL_Event& event, const WindowMetrics& metrics) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events dropped here still return true: they count as input although nothing is
      // injected.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      MouseDown(metrics.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)), metrics);
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      MouseMove(metrics.ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return true;
      MouseUp(metrics.ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // Where the wheel turned, for zooming about the pointer.
      if (!mouseDown_)
        Input::InjectMouseHover(
            metrics.ToScreen(static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)));
      // preciseY carries fractions of a step, such as 0.25 while y is still 0; y is the fallback
      // when preciseY is 0. A flipped wheel reports the opposite sign, so it is negated to keep
      // one zoom direction.
      float steps = event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps != 0) Input::InjectWheel(steps);
      return true;
    }
    case SDL_FINGERDOWN: {
      auto key = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
      // A second down for a finger already held would take a new id and leave the old one without
      // its Up, so it is dropped.
      if (fingers_.count(key)) return true;
      Vector2 at = metrics.NormalizedToScreen(event.tfinger.x, event.tfinger.y);
      int id = FreeFingerId();
      fingers_[key] = {id, at};
      Input::InjectPointer(id, PointerPhase::Down, at);
      return true;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      auto it = fingers_.find(std::make_pair(event.tfinger.touchId, event.tfinger.fingerId));
      // A motion or release for a finger not in the table, for example after CancelAll emptied it,
      // has no Down to match and is dropped.
      if (it == fingers_.end()) return true;
      Vector2 at = metrics.NormalizedToScreen(event.tfinger.x, event.tfinger.y);
      it->second.second = at;
      bool up = event.type == SDL_FINGERUP;
      Input::InjectPointer(it->second.first, up ? PointerPhase::Up : PointerPhase::Move, at);
      // Erased after the Up is sent, as the entry holds the id; that id is then free for the next
      // touch.
      if (up) fingers_.erase(it);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: return Key(event.key);
    case SDL_TEXTINPUT:
      Input::InjectText(event.text.text);
      return true;
    default: return false;
  }
}

bool SdlInput::Key(const SDL_KeyboardEvent& key) {
  bool down = key.type == SDL_KEYDOWN;
  SDL_Keycode sym = key.keysym.sym;
  if (IsCtrl(sym)) ctrlKey_ = down;
  bool backspaceToField = sym == SDLK_BACKSPACE && InputField::focused() != nullptr;
  if ((sym == SDLK_ESCAPE || sym == SDLK_BACKSPACE || sym == SDLK_AC_BACK) && !backspaceToField) {
    // The back key is injected once per press. Repeats and the release are swallowed, so holding
    // Escape does not go back several times.
    if (down && !key.repeat) Input::InjectBackKey();
    return true;
  }
  KeyCode code = EngineKey(sym);
  if (code == KeyCode::None) return true;
  // Held keys repeat as further presses, so held Backspace keeps deleting in a field.
  if (down && key.repeat) Input::InjectKey(code, false);
  Input::InjectKey(code, down);
  return true;
}

void SdlInput::MouseDown(Vector2 position, const WindowMetrics& metrics) {
  if (mouseDown_) return;
  for (const auto& [key, finger] : fingers_)
    if (finger.first == kMouseFinger) return;  // a touch holds finger 0
  mouseDown_ = true;
  mouse_ = position;
  // Decided at the press: pressing or letting go of Ctrl during the drag neither starts nor ends a
  // pinch.
  pinching_ = ctrlKey_ || (SDL_GetModState() & KMOD_CTRL) != 0;
  Input::InjectPointer(kMouseFinger, PointerPhase::Down, position);
  if (!pinching_) return;
  // The pivot must be set before Mirror is called, and it stays put for the whole drag. With the
  // pivot at (640, 360) and the mouse at (700, 400), finger 1 is at (2 * 640 - 700, 2 * 360 - 400)
  // = (580, 320).
  pinchPivot_ = pinchCentre_ ? pinchCentre_()
                             : Vector2(static_cast<float>(metrics.screen().width) / 2,
                                       static_cast<float>(metrics.screen().height) / 2);
  Input::InjectPointer(kPinchFinger, PointerPhase::Down, Mirror(position));
}

void SdlInput::MouseMove(Vector2 position) {
  if (!mouseDown_) {
    Input::InjectMouseHover(position);
    return;
  }
  mouse_ = position;
  Input::InjectPointer(kMouseFinger, PointerPhase::Move, position);
  if (pinching_) Input::InjectPointer(kPinchFinger, PointerPhase::Move, Mirror(position));
}

void SdlInput::MouseUp(Vector2 position) {
  if (!mouseDown_) return;
  mouseDown_ = false;
  mouse_ = position;
  Input::InjectPointer(kMouseFinger, PointerPhase::Up, position);
  // pinching_ is cleared after this test, so that finger 1 gets its Up as well.
  if (pinching_) Input::InjectPointer(kPinchFinger, PointerPhase::Up, Mirror(position));
  pinching_ = false;
}

void SdlInput::CancelAll() {
  if (mouseDown_) {
    // No event supplies a position here, so the last known ones are sent.
    Input::InjectPointer(kMouseFinger, PointerPhase::Cancel, mouse_);
    if (pinching_) Input::InjectPointer(kPinchFinger, PointerPhase::Cancel, Mirror(mouse_));
  }
  mouseDown_ = pinching_ = false;
  // The release of Ctrl may go to another window, so a held Ctrl is forgotten; otherwise the next
  // plain drag could start as a pinch.
  ctrlKey_ = false;
  for (const auto& [key, finger] : fingers_) Input::InjectPointer(finger.first, PointerPhase::Cancel, finger.second);
  fingers_.clear();
}

void SdlInput::SyncTextInput() {
  bool want = InputField::focused() != nullptr;
  // SDL is called on a difference alone, so repeated calls do not restart text input.
  if (want != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (want) SDL_StartTextInput();
    else SDL_StopTextInput();
  }
}

int SdlInput::FreeFingerId() const {
  // With touches 0 and 1 held and 0 then lifted, the next touch gets 0 again, not 2. While the
  // mouse is down, 0 is taken, and during a pinch 1 is too.
  std::set<int> used;
  if (mouseDown_) used.insert(kMouseFinger);
  if (pinching_) used.insert(kPinchFinger);
  for (const auto& [key, finger] : fingers_) used.insert(finger.first);
  int id = 0;
  while (used.count(id)) ++id;
  return id;
}

}  // namespace engine
