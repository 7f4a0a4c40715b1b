// SDL events to engine input: the mouse as finger 0, Ctrl-drag as a pinch, touch fingers,
// the wheel, the back key, editing keys and typed text for input fields.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestHost.h"
#include "platform/device/Device.h"
#include "platform/scene/Node.h"
#include "platform/sdl/InputEvents.h"
#include "platform/sdl/Window.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/input/Input.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// Positions are window points counted from the top-left corner. A which of SDL_TOUCH_MOUSEID marks
// a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL sends a held key as further key-down events with repeat set; there is no separate event type
// for it.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Unlike mouse events, finger positions are fractions of the window from 0 to 1, with y still
// growing downwards. All fingers share one touch device and differ by fingerId.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 7;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

void ExpectAt(const engine::Touch& t, Vector2 at, const std::string& what) {
  EXPECT_FLOAT_EQ(t.position.x, at.x) << what;
  EXPECT_FLOAT_EQ(t.position.y, at.y) << what;
}

// Events pushed into SDL's queue and read by the window in the poll phase of a frame.
class InputEventsTest : public testsupport::HostTest {
protected:
  void SetUp() override {
    HostTest::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    ASSERT_TRUE(window.Open({"test", {360, 640}, true}, &error)) << error;
    // The tests' expected positions count on one pixel per point and a height of 640, so a window
    // of another size stops the test here.
    ASSERT_EQ(window.Metrics().drawable, (engine::WindowSize{360, 640}));
    // Takes the events that opening the window left in the queue, before the window is attached
    // and a test starts counting touches.
    window.PollEvents();
    window.Attach();
    Frames(1);
  }
  void TearDown() override {
    window.Close();
    HostTest::TearDown();
  }
  // Pushes the events and runs the frame that reads and handles them.
  void Push(const std::vector<SDL_Event>& events) {
    // SDL_PushEvent wants a non-const pointer, hence the copy. It returns 1 only for a queued
    // event: 0 means an event filter dropped it. Everything in one call is handled in the same
    // frame.
    for (SDL_Event e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Frames(1);
  }
  // Looks up by finger id, not by place in the list, and gives null when that finger is absent.
  // The pointer leads into Input's own list, so ask again after each Push.
  const engine::Touch* TouchOf(int finger) {
    for (const auto& t : Input::touches())
      if (t.fingerId == finger) return &t;
    return nullptr;
  }

  engine::SdlWindow window;
};

TEST_F(InputEventsTest, TheMouseIsFingerZeroInScreenPixels) {
  // The offscreen window has as many pixels as points; the engine's y grows upwards.
  Push({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // 200 points from the top of a 640-pixel screen is y 440 from the bottom.
  ExpectAt(Input::GetTouch(0), {100, 440}, "down");
  Push({MouseMotion(150, 260)});
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  ExpectAt(Input::GetTouch(0), {150, 380}, "moved");
  // The pointer went 60 points down the window, from y 440 to 380, so the delta is negative.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaPosition.y, -60);
  Push({MouseButton(SDL_MOUSEBUTTONUP, 150, 260)});
  // A released touch is still listed for the frame of its release, which lets the game see the
  // Ended phase.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Push({MouseMotion(10, 10)});  // moving with no button held is no touch
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputEventsTest, WindowPointsAreScaledToTheDrawablesPixels) {
  // A high-DPI window: 540 × 960 points drawn on 1080 × 1920 pixels.
  engine::SdlInput input;
  // Called directly on an input of its own, since the fixture's window has no scaling. The factor
  // here is 2: the mouse at (100, 200) lands at x 200 and y 1920 - 400 = 1520. The finger's
  // fractions apply to the drawable: 0.25 of 1920 is 480, so y is 1440.
  engine::WindowMetrics metrics{{540, 960}, {1080, 1920}};
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), metrics);
  input.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f), metrics);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  ExpectAt(*TouchOf(0), {200, 1520}, "mouse");
  // SDL's finger 3 becomes engine finger 1, because the mouse already holds 0.
  ExpectAt(*TouchOf(1), {540, 1440}, "finger");
}

TEST_F(InputEventsTest, CtrlDragIsAPinchSymmetricAboutTheCentre) {
  struct Case {
    bool givenCentre;
    Vector2 centre;
  };
  // The first case uses the default centre, the middle of the 360 × 640 window. It has to run
  // first, because a centre set on the window stays for the rest of the test.
  for (const Case& c : {Case{false, {180, 320}}, Case{true, {200, 300}}}) {
    if (c.givenCentre) window.input().SetPinchCentre([centre = c.centre] { return centre; });
    // Ctrl goes before the button in the batch, so it is already held when the press is handled.
    Push({KeyEvent(SDL_KEYDOWN, SDLK_LCTRL), MouseButton(SDL_MOUSEBUTTONDOWN, 200, 400)});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(window.input().pinching());
    for (auto [x, y] : {std::pair{200, 400}, std::pair{100, 300}, std::pair{50, 420}}) {
      // The first position is that of the press itself, so no motion is pushed for it.
      if (x != 200) Push({MouseMotion(x, y)});
      const engine::Touch* a = TouchOf(0);
      const engine::Touch* b = TouchOf(1);
      ASSERT_TRUE(a && b);
      ExpectAt(*a, {static_cast<float>(x), 640.0f - y}, "finger 0");
      // Finger 1 is finger 0 reflected through the centre: with (180, 320) and finger 0 at (200,
      // 240), it is at (160, 400).
      ExpectAt(*b, c.centre * 2 - a->position, "finger 1 mirrors finger 0");
    }
    Push({MouseButton(SDL_MOUSEBUTTONUP, 50, 420), KeyEvent(SDL_KEYUP, SDLK_LCTRL)});
    EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Ended);
    // The ended touches are listed for one frame, so another has to pass before the count is zero.
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(window.input().pinching());
  }
  // Without Ctrl the same drag is one finger.
  Push({MouseButton(SDL_MOUSEBUTTONDOWN, 200, 400)});
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputEventsTest, TouchFingersTakeTheLowestFreeIds) {
  Push({Finger(SDL_FINGERDOWN, 101, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 102, 0.25f, 0.75f)});
  ASSERT_EQ(Input::touchCount(), 2);
  ExpectAt(*TouchOf(0), {180, 320}, "first finger");
  ExpectAt(*TouchOf(1), {90, 160}, "second finger");
  // One finger lifts while the other moves in the same frame. The one that stays keeps id 1 even
  // though 0 becomes free, so a touch never changes its id midway.
  Push({Finger(SDL_FINGERUP, 101, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 102, 0.5f, 0.0f)});
  EXPECT_EQ(TouchOf(0)->phase, TouchPhase::Ended);
  EXPECT_EQ(TouchOf(1)->phase, TouchPhase::Moved);
  ExpectAt(*TouchOf(1), {180, 640}, "second finger moved");
  Push({Finger(SDL_FINGERDOWN, 103, 0.1f, 0.1f)});
  ASSERT_NE(TouchOf(0), nullptr);
  // 0.1 of 360 is 36, and 640 less 0.1 of 640 is 576.
  ExpectAt(*TouchOf(0), {36, 576}, "a new finger takes the freed id");
  // The mouse events SDL makes from touches are not a second touch.
  Push({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID)});
  // The two are SDL's fingers 102 and 103, both still down.
  EXPECT_EQ(Input::touchCount(), 2);
}

// No button-up or finger-up is pushed: losing the focus must end both touches by itself. The phase
// is Canceled and not Ended, so a game can tell it from a real release.
TEST_F(InputEventsTest, FocusLossCancelsHeldFingers) {
  Push({MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
  ASSERT_EQ(Input::touchCount(), 2);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.windowID = SDL_GetWindowID(window.handle());
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push({lost});
  for (const auto& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Canceled) << t.fingerId;
}

TEST_F(InputEventsTest, WheelStepsFollowTheWheelsDirection) {
  struct Case {
    int y;
    Uint32 direction;
    float steps;
  };
  // For a flipped wheel SDL reports the values reversed, so 3 becomes -3 steps. The delta belongs
  // to one frame: after 2, the next step reads -1, not 1.
  for (const Case& c : {Case{2, SDL_MOUSEWHEEL_NORMAL, 2}, Case{-1, SDL_MOUSEWHEEL_NORMAL, -1},
                        Case{3, SDL_MOUSEWHEEL_FLIPPED, -3}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = c.y;
    e.wheel.direction = c.direction;
    Push({e});
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, c.steps) << c.y;
  }
}

// Zooming by wheel is about the pointer: the position where the wheel turned, hovering or
// not, is the mouse position of that frame, and a hover presses nothing.
TEST_F(InputEventsTest, TheWheelAndAHoveringMouseGiveTheMousePosition) {
  Push({MouseMotion(90, 160)});
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 90);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 640 - 160);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  // The wheel event carries its own pointer position, which replaces the earlier hover at (90,
  // 480): (200, 100) from the top becomes (200, 540).
  wheel.wheel.mouseX = 200;
  wheel.wheel.mouseY = 100;
  Push({wheel});
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 1);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 200);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 540);
  // While the button is held, the mouse position is finger 0's.
  Push({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseMotion(30, 40)});
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 30);
  Push({MouseButton(SDL_MOUSEBUTTONUP, 30, 40)});
}

TEST_F(InputEventsTest, ThePlusAndMinusKeysReachTheGame) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  };
  // Each key keeps its own code: the equals key is not turned into plus, and the keypad's keys
  // stay apart from the main ones.
  for (const Case c : {Case{SDLK_PLUS, KeyCode::Plus}, Case{SDLK_EQUALS, KeyCode::Equals},
                       Case{SDLK_MINUS, KeyCode::Minus}, Case{SDLK_KP_PLUS, KeyCode::KeypadPlus},
                       Case{SDLK_KP_MINUS, KeyCode::KeypadMinus}}) {
    Push({KeyEvent(SDL_KEYDOWN, c.sdl)});
    EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sdl);
    EXPECT_TRUE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sdl);
    Push({KeyEvent(SDL_KEYUP, c.sdl)});
    EXPECT_TRUE(Input::GetKeyUp(c.key)) << SDL_GetKeyName(c.sdl);
    EXPECT_FALSE(Input::GetKey(c.key)) << SDL_GetKeyName(c.sdl);
  }
}

TEST_F(InputEventsTest, EscapeAndBackspaceAreTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE}) {
    Push({KeyEvent(SDL_KEYDOWN, key)});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << SDL_GetKeyName(key);
    Push({KeyEvent(SDL_KEYDOWN, key, /*repeat=*/true)});
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "a held key is one back press";
    // Released before the next round, because both keys stand for the same Escape and the second
    // must count as a fresh press.
    Push({KeyEvent(SDL_KEYUP, key)});
  }
  Push({KeyEvent(SDL_KEYDOWN, SDLK_a)});
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

class InputFieldEventsTest : public InputEventsTest {
protected:
  void SetUp() override {
    InputEventsTest::SetUp();
    node = engine::Node::Create("field");
    field = node->AddComponent<engine::InputField>();
  }
  engine::Node* node = nullptr;
  engine::InputField* field = nullptr;
};

TEST_F(InputFieldEventsTest, TextInputRunsOnlyWhileAFieldHasFocus) {
  EXPECT_FALSE(SDL_IsTextInputActive());
  field->ActivateInputField();
  // Focus is given first and SDL's text input follows when a frame runs, so the checks wait for
  // one.
  Frames(1);
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its UTF-8 text in a fixed array, and snprintf keeps within it and ends it with
  // a zero. The first character takes three bytes, the second one.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "猫a");
  Push({text});
  EXPECT_EQ(field->text(), "猫a");
  // Backspace edits the field instead of going back.
  Push({KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), KeyEvent(SDL_KEYUP, SDLK_BACKSPACE)});
  EXPECT_EQ(field->text(), "猫");
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  // A held Backspace keeps deleting as the keyboard repeats it.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "abc");
  Push({text});
  // One press and two repeats delete all three letters. Repeats count here, while for the back key
  // they are ignored.
  Push({KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true),
        KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE, true), KeyEvent(SDL_KEYUP, SDLK_BACKSPACE)});
  EXPECT_EQ(field->text(), "猫");
  // Return ends the edit, and SDL's text input with it.
  Push({KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyEvent(SDL_KEYUP, SDLK_RETURN)});
  EXPECT_FALSE(field->isFocused());
  // As with the start, SDL's text input stops only when a frame has run after the field lost
  // focus.
  Frames(1);
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
