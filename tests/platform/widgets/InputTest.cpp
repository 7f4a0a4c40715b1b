// Pointer dispatch: click versus drag, press capture, bubbling, scroll views taking over
// drags, several fingers, handlers that destroy things, keys and event systems.

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/core/Log.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/input/EventHandlers.h"
#include "platform/widgets/input/PointerEventData.h"

namespace widgettest {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::PointerEventData;
using engine::PointerPhase;

// Writes each event it gets as "<node>:<event>" and keeps the data of the last one.
class Probe : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerClickHandler,
              public engine::IPointerEnterHandler,
              public engine::IPointerExitHandler {
public:
  // Null is allowed and turns the recording off. Probes made by MakeProbe share the fixture's
  // list, so the order of events across nodes can be checked.
  std::vector<std::string>* log = nullptr;
  // A copy, so that tests can read the data after the dispatch is over.
  PointerEventData last;
  std::function<void(Probe&, const char*)> onEvent;

  void OnPointerDown(PointerEventData& e) override { Record("down", e); }
  void OnPointerUp(PointerEventData& e) override { Record("up", e); }
  void OnPointerClick(PointerEventData& e) override { Record("click", e); }
  void OnPointerEnter(PointerEventData& e) override { Record("enter", e); }
  void OnPointerExit(PointerEventData& e) override { Record("exit", e); }

protected:
  // The order matters: onEvent may destroy this probe's node, so the data and the name are taken
  // before it and no member is touched after it. It also lets a callback read the current event
  // from `last`.
  void Record(const char* what, PointerEventData& e) {
    last = e;
    if (log) log->push_back(name() + ":" + what);
    if (onEvent) onEvent(*this, what);
  }
};

// A probe that also takes drags.
class DragProbe : public Probe,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
  // A plain Probe lacks the drag interfaces, so a drag that starts on it is free to go to a parent
  // such as a ScrollRect. Use DragProbe where the node itself should take the drag.
  void OnBeginDrag(PointerEventData& e) override { Record("begin", e); }
  void OnDrag(PointerEventData& e) override { Record("drag", e); }
  void OnEndDrag(PointerEventData& e) override { Record("end", e); }
};

class InputTest : public WidgetTest {
protected:
  // The probe is put on an image's node, which gives the pointer something to hit.
  template <class P = Probe>
  P* MakeProbe(const std::string& name, Node* parent, Vector2 center, Vector2 size) {
    Node* n = MakeImage(name, parent, center, size)->node();
    auto* p = n->AddComponent<P>();
    p->log = &log;
    return p;
  }
  // Hands over the events so far and leaves the list empty, so the next check sees new events
  // alone. The list object itself stays in place, so the probes' pointers to it remain valid.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
};

using Events = std::vector<std::string>;

// The threshold is in screen pixels, whatever the canvas scale.
TEST_F(InputTest, PressThatMovesLessThanTheThresholdIsAClickAndMoreIsADrag) {
  struct Case {
    Vector2 move;
    bool click;
  };
  // The threshold lies between 9 and 11 pixels and is measured along the diagonal: (6.3, 6.3) is
  // about 8.9 long and stays a click, while (8, 8) is about 11.3 and drags, though neither axis
  // alone moves more than 8.
  const Case cases[] = {{{0, 0}, true},  {{9, 0}, true},    {{0, -9}, true},  {{6.3f, 6.3f}, true},
                        {{11, 0}, false}, {{0, 11}, false}, {{8, 8}, false},  {{-30, 5}, false}};
  // At scale 2 a move of 11 pixels is just 5.5 canvas units, so a threshold taken in canvas units
  // would turn some of the drags into clicks.
  for (float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << " move " << c.move.x << "," << c.move.y);
      Node* canvas = MakeCanvas("canvas");
      canvas->GetComponent<engine::Canvas>()->SetScaleFactor(scale);
      auto* probe = MakeProbe<DragProbe>("p", canvas, {0, 0}, {200, 200});
      int clicks = 0;
      // The button listens on the same node, so its click has to agree with the probe's.
      probe->node()->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
      Frames(1);
      Vector2 start{540, 960};
      Down(start);
      MoveTo(start + c.move * 0.5f);
      // The move comes in two halves, so an 11 pixel drag is still below the threshold after the
      // first and crosses it on the second.
      MoveTo(start + c.move);
      Up(start + c.move);
      Events got = Take();
      bool clicked = std::find(got.begin(), got.end(), "p:click") != got.end();
      bool dragged = std::find(got.begin(), got.end(), "p:begin") != got.end();
      EXPECT_EQ(clicked, c.click);
      EXPECT_EQ(clicks, c.click ? 1 : 0);
      EXPECT_EQ(dragged, !c.click);
      if (!c.click) {
        // The finger is still over the probe when it lifts, so the exit comes from the release
        // itself.
        EXPECT_EQ(got.back(), "p:exit");
      }
      Node::Destroy(canvas);
      Frames(1);
    }
  }
}

TEST_F(InputTest, DragEventsComeInOrderWithPositionsAndDeltas) {
  Node* canvas = MakeCanvas("canvas");
  auto* probe = MakeProbe<DragProbe>("p", canvas, {0, 0}, {400, 400});
  std::vector<Vector2> deltas;
  // Deltas are picked up as the events arrive, since `last` keeps just the newest.
  probe->onEvent = [&](Probe& p, const char* what) {
    if (std::string(what) == "drag") deltas.push_back(p.last.delta);
  };
  Drag({540, 960}, {540 + 40, 960}, 5);
  // Moves of 8 px: the drag starts on the second (16 px from the press), one drag per move.
  EXPECT_EQ(Take(), (Events{"p:enter", "p:down", "p:begin", "p:drag", "p:drag", "p:drag", "p:drag", "p:up", "p:end",
                            "p:exit"}));
  // The drags add up to 32 pixels although the finger moved 40: the 8 pixels before the drag began
  // are not added to the first delta.
  ASSERT_EQ(deltas.size(), 4u);
  for (Vector2 d : deltas) EXPECT_EQ(d, (Vector2{8, 0}));
  // `last` now holds the exit event's data, so the press position has lasted to the end of the
  // gesture.
  EXPECT_EQ(probe->last.pressPosition, (Vector2{540, 960}));
  EXPECT_EQ(probe->last.position, (Vector2{580, 960}));
}

TEST_F(InputTest, EventsBubbleToTheNearestHandler) {
  Node* canvas = MakeCanvas("canvas");
  auto* outer = MakeProbe("outer", canvas, {0, 0}, {400, 400});
  // A node without handlers between target and handler, so an event has to climb two levels to
  // reach `outer`.
  Node* middle = MakeRect("middle", outer->node(), {0, 0}, {300, 300});
  MakeImage("leaf", middle, {0, 0}, {100, 100});  // the hit target, without handlers
  Tap({540, 960});
  // Enter and exit go to every node from the target up; the others to the nearest handler.
  EXPECT_EQ(Take(), (Events{"outer:enter", "outer:down", "outer:up", "outer:click", "outer:exit"}));
}

TEST_F(InputTest, PressCapturesTheFingerUntilRelease) {
  Node* canvas = MakeCanvas("canvas");
  // On screen `a` covers x from 240 to 440 and `b` from 640 to 840, so the finger below goes from
  // the centre of one to the centre of the other.
  MakeProbe("a", canvas, {-200, 0}, {200, 200});
  MakeProbe("b", canvas, {200, 0}, {200, 200});
  Down({340, 960});
  MoveTo({740, 960});
  // Enter and exit follow the finger while the press stays with `a`, which is why `b` is entered
  // and left without an up of its own.
  Up({740, 960});
  // The release goes to the pressed node; neither node gets a click.
  EXPECT_EQ(Take(), (Events{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));
}

TEST_F(InputTest, ScrollViewTakesOverADragThatStartsOnItsButton) {
  Node* canvas = MakeCanvas("canvas");
  Node* view = MakeImage("view", canvas, {0, 0}, {400, 400})->node();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  Node* content = MakeRect("content", view, {0, 0}, {400, 1200});
  scroll->SetContent(content);
  // Free movement and no inertia make the final position exact: the content is neither held at a
  // limit nor carried on after the release.
  scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
  scroll->SetInertia(false);
  auto* probe = MakeProbe("button", content, {0, 0}, {200, 100});
  int clicks = 0;
  auto* button = probe->node()->AddComponent<engine::Button>();
  button->onClick.Add([&] { ++clicks; });
  Drag({540, 960}, {540, 1000}, 4);
  EXPECT_EQ(clicks, 0);
  Events got = Take();
  // The button is still told that the press is over, but gets no click, because the gesture became
  // the scroll view's.
  EXPECT_EQ(got, (Events{"button:enter", "button:down", "button:up", "button:exit"}));
  // Without that release the button would stay pressed after the scroll.
  EXPECT_FALSE(button->isPointerDown());
  // The content follows the full 40 pixels of the finger's travel.
  EXPECT_EQ(content->rect().anchoredPosition(), (Vector2{0, 40}));
  // A plain tap on the same button still clicks.
  Tap({540, 1000});
  // The button moved up by 40 with the content, so its centre is now at y = 1000, where the tap
  // lands. A count of one also shows that the earlier drag added nothing, then or later.
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TwoFingersReportBothPositions) {
  Node* canvas = MakeCanvas("canvas");
  auto* left = MakeProbe("left", canvas, {-300, 0}, {200, 200});
  auto* right = MakeProbe("right", canvas, {300, 0}, {200, 200});
  // Both presses are queued before a single frame, so the two fingers begin together.
  Input::InjectPointer(0, PointerPhase::Down, {240, 960});
  Input::InjectPointer(1, PointerPhase::Down, {840, 960});
  Frames(1);
  // An assertion that stops the test, because the lines below read touches by index.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{240, 960}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{840, 960}));
  EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Began);
  EXPECT_EQ(left->last.pointerId, 0);
  EXPECT_EQ(right->last.pointerId, 1);
  // A pinch: both fingers move apart in one frame.
  Input::InjectPointer(0, PointerPhase::Move, {220, 950});
  Input::InjectPointer(1, PointerPhase::Move, {870, 975});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{220, 950}));
  // The delta is counted from the previous frame: 220 - 240 and 950 - 960.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{-20, -10}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{870, 975}));
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, (Vector2{30, 15}));
  EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Moved);
  // A frame without new input: the fingers stay down but their phase and delta are worked out
  // afresh, so nothing is left of the last move.
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
  Input::InjectPointer(0, PointerPhase::Up, {220, 950});
  Frames(1);
  // A lifted finger is still listed for the frame of its release, so that game code can see Ended;
  // the next frame drops it.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  // Index 0 now holds finger 1: the index is a place in the current list, and it takes the
  // fingerId to follow a finger between frames.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  // The right probe has no up, since its finger is still down.
  EXPECT_EQ(Take(), (Events{"left:enter", "left:down", "right:enter", "right:down", "left:up", "left:exit"}));
}

// Each handler destroys its own node (or the event system) at a different point of a tap;
// the rest of the gesture and the frames after it go on.
TEST_F(InputTest, HandlerThatDestroysItsOwnButtonDoesNotCrash) {
  struct Case {
    const char* when;
    bool destroyEventSystem;
  };
  // Covers each event a tap sends to the probe; the event system itself is destroyed once in
  // mid-press and once at the click.
  const Case cases[] = {{"enter", false}, {"down", false}, {"up", false},  {"click", false},
                        {"exit", false},  {"down", true},  {"click", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.when << (c.destroyEventSystem ? " (event system)" : ""));
    // An earlier case may have destroyed the event system, so the fixture's two pointers are set
    // to a new one before they are used again.
    if (!engine::EventSystem::current()) {
      eventSystemNode = Node::Create("EventSystem");
      eventSystem = eventSystemNode->AddComponent<engine::EventSystem>();
    }
    Node* canvas = MakeCanvas("canvas");
    auto* probe = MakeProbe("button", canvas, {0, 0}, {200, 200});
    // A Ref tests false once its node is destroyed, whereas a raw pointer would dangle; that makes
    // the check after the tap possible.
    engine::Ref<Node> node(probe->node());
    Node* es = eventSystemNode;
    probe->onEvent = [&](Probe& p, const char* what) {
      if (std::string(what) == c.when) Node::Destroy(c.destroyEventSystem ? es : p.node());
    };
    engine::LogCapture logs;
    Down({540, 960});
    // Five pixels is below the drag threshold, so the gesture still ends in a click and the
    // "click" cases are reached.
    MoveTo({545, 960});
    Up({545, 960});
    Frames(2);
    // The button's node outlives the gesture just when the event system was the one destroyed.
    EXPECT_EQ(static_cast<bool>(node), c.destroyEventSystem);
    // An exception inside a handler would show up as a log line, so the absence of a crash alone
    // is not enough.
    for (const auto& line : logs.Lines()) EXPECT_NE(line.level, engine::LogLevel::Exception) << line.text;
    Node::Destroy(canvas);
    Frames(1);
    // Empties the shared list, so events do not pile up from case to case.
    Take();
  }
}

TEST_F(InputTest, ButtonClickListenerMayDestroyTheButton) {
  Node* canvas = MakeCanvas("canvas");
  Node* node = MakeImage("button", canvas, {0, 0}, {200, 200})->node();
  auto* button = node->AddComponent<engine::Button>();
  int calls = 0;
  button->onClick.Add([&] {
    ++calls;
    Node::Destroy(node);
  });
  button->onClick.Add([&] { ++calls; });  // still runs: listeners are called from a snapshot
  engine::Ref<Node> ref(node);
  Tap({540, 960});
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(ref);
  // The button is gone, so the same spot gives no further call and the count stays at 2.
  Tap({540, 960});
  EXPECT_EQ(calls, 2);
}

TEST_F(InputTest, BackKeyIsDownForTheFrameItWasPressed) {
  struct Watch : engine::Component {
    std::vector<bool>* seen = nullptr;
    // Sampled in Update, once a frame, which is how a component would see the key.
    void Update() override { seen->push_back(Input::GetKeyDown(KeyCode::Escape)); }
  };
  std::vector<bool> seen;
  Node::Create("watch")->AddComponent<Watch>()->seen = &seen;
  Frames(1);
  Input::InjectBackKey();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));  // queued until the next frame
  // The first of these frames delivers the key and the second shows it gone, after the plain frame
  // above: false, true, false.
  Frames(2);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  // No release was injected, yet the key is not held either: the back key ends by itself.
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputTest, WheelStepsLastOneFrame) {
  Input::InjectWheel(1);
  // Steps queued in the same frame add up, 1 + 2 = 3, and are reported on the y axis.
  Input::InjectWheel(2);
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 3}));
  Frames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputTest, OnlyOneEventSystemHandlesInput) {
  Node* canvas = MakeCanvas("canvas");
  MakeProbe("p", canvas, {0, 0}, {200, 200});
  // The capture has to exist before the second system is added, because the message is logged at
  // that moment.
  engine::LogCapture logs;
  Node* second = Node::Create("EventSystem2");
  auto* extra = second->AddComponent<engine::EventSystem>();
  EXPECT_TRUE(logs.Contains("only one event system handles input"));
  EXPECT_EQ(engine::EventSystem::current(), eventSystem);
  // The list includes the idle system too, with the earlier one first.
  EXPECT_EQ(engine::EventSystem::FindAll(), (std::vector<engine::EventSystem*>{eventSystem, extra}));
  Tap({540, 960});
  // One set of events: had both systems handled the tap, they would come twice.
  EXPECT_EQ(Take(), (Events{"p:enter", "p:down", "p:up", "p:click", "p:exit"}));
  // Switching extras off as the game does; then the first one off: the other takes over.
  for (auto* es : engine::EventSystem::FindAll())
    if (es != engine::EventSystem::current()) es->SetEnabled(false);
  EXPECT_EQ(engine::EventSystem::current(), eventSystem);
  eventSystem->SetEnabled(false);
  // The extra system was switched off in the loop above, so none is left, and the tap below
  // reaches no handler until it is enabled again.
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  Tap({540, 960});
  EXPECT_TRUE(Take().empty());
  extra->SetEnabled(true);
  EXPECT_EQ(engine::EventSystem::current(), extra);
  Tap({540, 960});
  // The same five events of a tap as before, now sent by the other system.
  EXPECT_EQ(Take().size(), 5u);
}

TEST_F(InputTest, DisablingTheEventSystemMidPressReleasesThePress) {
  Node* canvas = MakeCanvas("canvas");
  auto* probe = MakeProbe<DragProbe>("p", canvas, {0, 0}, {400, 400});
  Down({540, 960});
  MoveTo({540, 990});
  eventSystem->SetEnabled(false);
  // Checked with no frame in between: switching the system off sends the up, the end of the drag
  // and the exit at once, so the probe is not left in mid-drag. There is no click.
  EXPECT_EQ(Take(), (Events{"p:enter", "p:down", "p:begin", "p:drag", "p:up", "p:end", "p:exit"}));
  // The real release comes after the press was already ended, and must not be reported again.
  Up({540, 990});
  EXPECT_TRUE(Take().empty());
  // `last` is the copy from the exit event, so the dragging flag was already cleared when that
  // event was sent.
  EXPECT_FALSE(probe->last.dragging);
}

}  // namespace
}  // namespace widgettest
