/*
 * Queues injected pointer, key, text, wheel and hover events and plays them back in order in the
 * input phase. RunInputPhase first ages the state left by the last frame, then applies the events
 * to one shared InputState, passing pointer events on to the current EventSystem and keys and text
 * to InputField. The query functions read that same state, so down, up and wheel values last until
 * the next phase begins.
 */
#include "platform/widgets/input/Input.h"

#include <algorithm>
#include <set>
#include <variant>

#include "platform/core/Guard.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/WidgetRuntime.h"
#include "platform/widgets/input/EventSystem.h"

namespace engine {
namespace {

struct PointerEvent {
  int fingerId;
  PointerPhase phase;
  Vector2 position;
};
struct KeyEvent {
  KeyCode key;
  bool down;
};
struct TextEvent {
  std::string text;
};
struct WheelEvent {
  float steps;
};
struct HoverEvent {
  Vector2 position;
};
using Event = std::variant<PointerEvent, KeyEvent, TextEvent, WheelEvent, HoverEvent>;

struct InputState {
  std::vector<Event> queue;
  std::vector<Touch> touches;
  std::set<KeyCode> held, down, up;
  float wheel = 0;
  Vector2 mousePosition{};
  bool mouseHeld = false, mouseDown = false, mouseUp = false;
};

InputState& state() {
  static auto* s = new InputState();
  return *s;
}

Touch* findTouch(InputState& s, int fingerId) {
  for (auto& t : s.touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

// An ended touch stays in the list until the next phase so that it can be polled, but it takes no
// more moves.
bool live(const Touch& t) { return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled; }

void updateTouch(InputState& s, const PointerEvent& e) {
  Touch* t = findTouch(s, e.fingerId);
  switch (e.phase) {
    case PointerPhase::Down:
      // A finger that comes down again in the frame it was lifted reuses its entry, so the list
      // holds one touch per finger.
      if (t) *t = Touch{e.fingerId, e.position, {}, e.position, TouchPhase::Began};
      else s.touches.push_back({e.fingerId, e.position, {}, e.position, TouchPhase::Began});
      break;
    case PointerPhase::Move:
      // Leaves the function, so a move without a live touch does not shift the mouse position
      // below either.
      if (!t || !live(*t)) return;
      // Adds up over the frame: moves from x = 10 to 13 and then to 15 give a delta of 5.
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A move in the first frame keeps Began, or code polling after the phase would miss the
      // start of the touch.
      if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!t || !live(*t)) return;
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = e.phase == PointerPhase::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      break;
  }
  // Finger 0 doubles as the mouse and its button 0.
  if (e.fingerId == 0) {
    s.mousePosition = e.position;
    if (e.phase == PointerPhase::Down) {
      s.mouseHeld = true;
      s.mouseDown = true;
    } else if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) {
      if (s.mouseHeld) s.mouseUp = true;
      s.mouseHeld = false;
    }
  }
}

void queue(Event e) {
  // Without the module hooked in, no input phase would empty the queue.
  WidgetRuntime::EnsureHooked();
  state().queue.push_back(std::move(e));
}

}  // namespace

void Input::InjectPointer(int fingerId, PointerPhase phase, Vector2 screenPosition) {
  queue(PointerEvent{fingerId, phase, screenPosition});
}

void Input::InjectKey(KeyCode key, bool down) { queue(KeyEvent{key, down}); }

// Both halves land in the same phase: for a key not held before, GetKeyDown and GetKeyUp are true
// in that frame while GetKey is already false.
void Input::InjectBackKey() {
  InjectKey(KeyCode::Escape, true);
  InjectKey(KeyCode::Escape, false);
}

void Input::InjectText(std::string utf8) { queue(TextEvent{std::move(utf8)}); }

void Input::InjectWheel(float steps) { queue(WheelEvent{steps}); }

void Input::InjectMouseHover(Vector2 screenPosition) { queue(HoverEvent{screenPosition}); }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& t = state().touches;
  // An index out of range gives a default Touch.
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

// Refers to the live list, which the next phase edits in place; copy it to keep one frame's
// touches.
const std::vector<Touch>& Input::touches() { return state().touches; }

bool Input::GetKeyDown(KeyCode key) { return state().down.count(key) > 0; }
bool Input::GetKey(KeyCode key) { return state().held.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return state().up.count(key) > 0; }
Vector2 Input::mouseScrollDelta() { return {0, state().wheel}; }
Vector2 Input::mousePosition() { return state().mousePosition; }
bool Input::GetMouseButton(int button) { return button == 0 && state().mouseHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state().mouseUp; }

void Input::RunInputPhase() {
  InputState& s = state();
  // Last frame's ended touches go; the others stand still until they move.
  std::erase_if(s.touches, [](const Touch& t) { return !live(t); });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.down.clear();
  s.up.clear();
  s.wheel = 0;
  s.mouseDown = s.mouseUp = false;

  std::vector<Event> events;
  events.swap(s.queue);  // what handlers inject now waits for the next frame
  for (auto& event : events) {
    if (auto* p = std::get_if<PointerEvent>(&event)) {
      // The state comes first, so a handler that polls Input sees this event applied, but not the
      // later ones in the queue.
      updateTouch(s, *p);
      // Looked up for each event, since a handler may have switched event systems. With none
      // current, the polled state is still kept up to date.
      if (EventSystem* es = EventSystem::current()) {
        PointerEvent e = *p;
        Guarded("pointer event", [&] { es->ProcessPointer(e.fingerId, e.phase, e.position); });
      }
    } else if (auto* k = std::get_if<KeyEvent>(&event)) {
      if (k->down) {
        // A repeated down for a held key is not inserted again, so GetKeyDown does not fire twice,
        // but the key is still delivered below.
        if (s.held.insert(k->key).second) s.down.insert(k->key);
        KeyCode key = k->key;
        Guarded("key event", [&] { InputField::DeliverKey(key); });
      } else if (s.held.erase(k->key) > 0) {
        s.up.insert(k->key);
      }
    } else if (auto* t = std::get_if<TextEvent>(&event)) {
      std::string text = t->text;
      Guarded("text event", [&] { InputField::DeliverText(text); });
    } else if (auto* w = std::get_if<WheelEvent>(&event)) {
      // Steps add up within a frame: 1 and then 2 read as 3.
      s.wheel += w->steps;
    } else if (auto* h = std::get_if<HoverEvent>(&event)) {
      if (!s.mouseHeld) s.mousePosition = h->position;  // a held mouse is finger 0's to move
    }
  }
}

// Assigns into the existing object, so references from state() stay valid; events still queued are
// dropped.
void Input::Reset() { state() = InputState{}; }

}  // namespace engine
