#pragma once
// Pointer, touch, key and wheel input. The backend (and tests) inject events at any time;
// they are queued and handled in the input phase of the next frame, in the order they came,
// against the transforms of the last frame: touches are updated, pointer events go to the
// current EventSystem, keys and typed text to the focused InputField.
//
// Touches: one record per finger that is down, or that went up this frame (phase Ended or
// Canceled, gone the next frame); positions in screen pixels with the movement of this
// frame as delta. The mouse is finger 0; mousePosition also follows a mouse that moves with no
// button held (where a wheel step zooms about). Keys: GetKeyDown/GetKeyUp hold for the frame
// the key went down/up, GetKey while it is held. The back key is Escape. The zoom keys are
// Plus and Equals (the key '+' shares with '='), Minus, and the keypad's KeypadPlus and
// KeypadMinus.

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{};
  Vector2 deltaPosition{};  // movement during this frame
  Vector2 pressPosition{};  // where the finger went down
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Delete = 127,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Home = 278,
  End = 279,
  LeftControl = 306,
  LeftShift = 304,
  Plus = 43,
  Minus = 45,
  Equals = 61,
  KeypadMinus = 269,
  KeypadPlus = 270,
};

class Input {
public:
  static void InjectPointer(int fingerId, PointerPhase phase, Vector2 screenPosition);
  static void InjectKey(KeyCode key, bool down);
  // The back key: Escape goes down and up.
  static void InjectBackKey();
  // Text typed on a keyboard (UTF-8), for the focused input field.
  static void InjectText(std::string utf8);
  // Mouse wheel steps (positive away from the user).
  static void InjectWheel(float steps);
  // The mouse moved with no button held: mousePosition follows, nothing is pressed.
  static void InjectMouseHover(Vector2 screenPosition);

  static int touchCount();
  static Touch GetTouch(int index);  // by position in touches(); a default Touch when out of range
  static const std::vector<Touch>& touches();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Wheel steps of this frame in y.
  static Vector2 mouseScrollDelta();
  // Finger 0 (the mouse): its last position (held or hovering) and button state.
  static Vector2 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);

  // Frame-loop side: the input phase.
  static void RunInputPhase();
  static void Reset();
};

}  // namespace engine
