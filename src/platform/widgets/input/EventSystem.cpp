/*
 * Tracks each pressed finger as a shared PointerEventData in pointers_ and turns its events into
 * handler calls. ProcessPointer sends a down to Press, which picks the nodes for the press and the
 * drag, a move to Move and on to ProcessDrag, and an up or cancel to Release, which removes the
 * entry. Handlers may disable or destroy the event system in the middle of this, so the steps
 * check Holds or a Ref to the event system before they go on. A registry of instances in enable
 * order decides which one is current.
 */
#include "platform/widgets/input/EventSystem.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Node.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/WidgetRuntime.h"
#include "platform/widgets/input/EventHandlers.h"
#include "platform/widgets/input/ExecuteEvents.h"

namespace engine {
namespace {

struct Registry {
  std::vector<EventSystem*> all;      // creation order
  std::vector<EventSystem*> enabled;  // enable order
};

// Never freed, so an EventSystem destroyed during program exit can still take itself out of the
// lists.
Registry& registry() {
  static auto* r = new Registry();
  return *r;
}

// Climbs from a, starting with a itself, to the first node that b is a child of; null when either
// is null or they share none. EnterExit leaves that node and those above it alone.
Node* commonRoot(Node* a, Node* b) {
  for (Node* x = a; x; x = x->parent())
    if (b && b->IsChildOf(x)) return x;
  return nullptr;
}

// Goes up to but not including stop, innermost first. The Refs are collected before handlers run,
// since a handler may move or destroy nodes on the way up.
std::vector<Ref<Node>> chain(Node* from, Node* stop) {
  std::vector<Ref<Node>> out;
  for (Node* n = from; n && n != stop; n = n->parent()) out.push_back(n);
  return out;
}

}  // namespace

EventSystem::EventSystem() {
  WidgetRuntime::EnsureHooked();
  registry().all.push_back(this);
}

EventSystem::~EventSystem() {
  std::erase(registry().all, this);
  std::erase(registry().enabled, this);
}

// Nothing is cached: when the current one is disabled, the next call finds the next in enable
// order.
EventSystem* EventSystem::current() {
  for (EventSystem* es : registry().enabled)
    if (es->isActiveAndEnabled()) return es;
  return nullptr;
}

std::vector<EventSystem*> EventSystem::FindAll() {
  std::vector<EventSystem*> out;
  for (EventSystem* es : registry().all)
    if (!es->IsDestroyed()) out.push_back(es);
  return out;
}

void EventSystem::OnEnable() {
  auto& enabled = registry().enabled;
  if (std::find(enabled.begin(), enabled.end(), this) == enabled.end()) enabled.push_back(this);
  EventSystem* cur = current();
  if (cur && cur != this)
    Log::Warning("EventSystem: " + node()->Path() + " is enabled while " + cur->node()->Path() +
                 " is current; only one event system handles input");
}

void EventSystem::OnDisable() {
  // Fingers still down are cancelled, so pressed and dragged nodes get their closing events but no
  // click.
  ReleaseAll();
  std::erase(registry().enabled, this);
}

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& results) const {
  CanvasRenderer::RaycastAll(screen, results);
}

bool EventSystem::Holds(const DataPtr& data) const {
  if (!IsOwnerAlive() || IsDestroyed()) return false;
  auto it = pointers_.find(data->pointerId);
  // Compares the object and not just the id: if a handler caused a release and a new press under
  // the same id, the entry holds other data and the older call must stop.
  return it != pointers_.end() && it->second == data;
}

void EventSystem::ProcessPointer(int pointerId, PointerPhase phase, Vector2 position) {
  Ref<EventSystem> self(this);
  auto it = pointers_.find(pointerId);
  // This copy keeps the data alive for the whole call, even when a handler leads to its entry
  // being erased.
  DataPtr data = it == pointers_.end() ? nullptr : it->second;
  switch (phase) {
    case PointerPhase::Down: {
      if (data) {  // a press without a release: the old one is cancelled
        Release(data, true);
        if (!self) return;
      }
      data = std::make_shared<PointerEventData>();
      data->pointerId = pointerId;
      data->position = data->pressPosition = position;
      pointers_[pointerId] = data;
      Press(data);
      break;
    }
    case PointerPhase::Move:
      // A finger whose press did not reach this event system has no entry, and its moves are
      // ignored.
      if (data) Move(data, position);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!data) return;
      // The last position goes through Move first, so that hover, drag and click are judged where
      // the finger left: down at (0, 0) and up at (12, 0) passes a threshold of 10 and gives no
      // click.
      if (position.x != data->position.x || position.y != data->position.y) {
        Move(data, position);
        if (!self || !Holds(data)) return;
      }
      Release(data, phase == PointerPhase::Cancel);
      break;
  }
}

void EventSystem::Press(const DataPtr& data) {
  data->delta = {};
  data->eligibleForClick = true;
  data->dragging = false;
  data->useDragThreshold = true;
  data->Reset();
  RaycastResult hit;
  CanvasRenderer::Raycast(data->position, hit);
  data->pointerCurrentRaycast = hit;
  data->pointerPressRaycast = hit;
  Ref<Node> target = hit.node;
  InputField::NotifyPress(target.get());  // a press elsewhere ends the edit of a focused field
  if (!Holds(data)) return;
  // Enter is sent before down, so a node is already hovered when it is pressed.
  EnterExit(data, target.get());
  if (!Holds(data)) return;

  Node* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(target.get(), *data, &IPointerDownHandler::OnPointerDown);
  if (!Holds(data)) return;
  // A node with only a click handler must be remembered as pressed too, or Release would have
  // nothing to click.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target.get());
  double now = Time::unscaledTime();
  if (pressed && data->lastPress == pressed && now - data->clickTime < 0.3) ++data->clickCount;
  else data->clickCount = 1;
  data->clickTime = now;
  data->pointerPress = pressed;
  data->rawPointerPress = target;
  data->pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target.get());
  // The handler may clear useDragThreshold here; the drag then starts with the first move, however
  // short.
  if (data->pointerDrag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(data->pointerDrag.get(), *data,
                                                            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(const DataPtr& data, Vector2 position) {
  data->delta = position - data->position;
  data->position = position;
  RaycastResult hit;
  CanvasRenderer::Raycast(position, hit);
  data->pointerCurrentRaycast = hit;
  EnterExit(data, hit.node.get());
  if (!Holds(data)) return;
  ProcessDrag(data);
}

void EventSystem::ProcessDrag(const DataPtr& data) {
  Vector2 moved = data->position - data->pressPosition;
  float threshold = static_cast<float>(pixelDragThreshold_);
  // Compared as squares, which saves a root: a move of (6, 8) gives 36 + 64 = 100 and just meets a
  // threshold of 10.
  bool pastThreshold = moved.x * moved.x + moved.y * moved.y >= threshold * threshold;
  // Not set back during this press, so returning to the start point does not bring the click back.
  // This holds without a drag handler too.
  if (pastThreshold) data->eligibleForClick = false;
  if (!data->pointerDrag) return;
  if (!data->dragging && (pastThreshold || !data->useDragThreshold)) {
    ExecuteEvents::Execute<IBeginDragHandler>(data->pointerDrag.get(), *data, &IBeginDragHandler::OnBeginDrag);
    if (!Holds(data)) return;
    // Set only after OnBeginDrag: if that handler ends the pointer, Release sends no OnEndDrag.
    data->dragging = true;
  }
  if (!data->dragging) return;
  // Later moves of a taken-over drag come in here again, but pointerPress is null by then and no
  // second OnPointerUp is sent.
  if (data->pointerPress != data->pointerDrag) {
    // The drag takes over: the press ends without a click.
    Ref<Node> press = data->pointerPress;
    data->eligibleForClick = false;
    data->pointerPress.reset();
    data->rawPointerPress.reset();
    if (press) ExecuteEvents::Execute<IPointerUpHandler>(press.get(), *data, &IPointerUpHandler::OnPointerUp);
    if (!Holds(data)) return;
  }
  ExecuteEvents::Execute<IDragHandler>(data->pointerDrag.get(), *data, &IDragHandler::OnDrag);
}

void EventSystem::Release(const DataPtr& data, bool cancelled) {
  Ref<EventSystem> self(this);
  // Taken before any handler runs, because the fields are cleared between the calls below.
  Ref<Node> press = data->pointerPress;
  Ref<Node> drag = data->pointerDrag;
  Ref<Node> over = data->pointerCurrentRaycast.node;
  bool click = !cancelled && data->eligibleForClick;
  bool wasDragging = data->dragging;
  if (press) ExecuteEvents::Execute<IPointerUpHandler>(press.get(), *data, &IPointerUpHandler::OnPointerUp);
  if (!self) return;
  // The node under the finger is resolved up to its click handler first, so pressing a button's
  // icon and releasing on its label still clicks the button.
  if (click && press && ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.get()) == press.get())
    ExecuteEvents::Execute<IPointerClickHandler>(press.get(), *data, &IPointerClickHandler::OnPointerClick);
  if (!self) return;
  data->eligibleForClick = false;
  data->pointerPress.reset();
  data->rawPointerPress.reset();
  data->lastPress = press;
  if (drag && wasDragging) ExecuteEvents::Execute<IEndDragHandler>(drag.get(), *data, &IEndDragHandler::OnEndDrag);
  if (!self) return;
  data->dragging = false;
  data->pointerDrag.reset();
  EnterExit(data, nullptr);
  if (!self) return;
  // Looked up again and compared, because a handler may have removed the entry or replaced it with
  // a new press.
  auto it = pointers_.find(data->pointerId);
  if (it != pointers_.end() && it->second == data) pointers_.erase(it);
}

// Moving between two buttons of one panel sends exit to the first and enter to the second, while
// the panel and its ancestors hear nothing.
void EventSystem::EnterExit(const DataPtr& data, Node* target) {
  Ref<Node> newTarget(target);
  if (!target) {
    // The list is taken out before the calls, so the exit handlers already see a pointer that is
    // over nothing.
    auto hovered = std::move(data->hovered);
    data->hovered.clear();
    data->pointerEnter.reset();
    for (const auto& n : hovered)
      if (n) ExecuteEvents::Execute<IPointerExitHandler>(n.get(), *data, &IPointerExitHandler::OnPointerExit);
    return;
  }
  if (data->pointerEnter == target) return;
  Node* root = commonRoot(data->pointerEnter.get(), target);
  if (data->pointerEnter) {
    for (const auto& n : chain(data->pointerEnter.get(), root)) {
      std::erase_if(data->hovered, [&](const Ref<Node>& h) { return !h || h == n; });
      if (n) ExecuteEvents::Execute<IPointerExitHandler>(n.get(), *data, &IPointerExitHandler::OnPointerExit);
    }
  }
  // An exit handler may have destroyed the target.
  if (!newTarget) return;
  data->pointerEnter = newTarget;
  for (const auto& n : chain(newTarget.get(), root)) {
    if (!n) continue;
    data->hovered.push_back(n);
    ExecuteEvents::Execute<IPointerEnterHandler>(n.get(), *data, &IPointerEnterHandler::OnPointerEnter);
  }
}

void EventSystem::ReleaseAll() {
  // Loops over a copy, because Release erases entries from pointers_.
  auto pointers = pointers_;
  for (auto& [id, data] : pointers) {
    if (!IsOwnerAlive()) return;
    if (Holds(data)) Release(data, true);
  }
  pointers_.clear();
}

}  // namespace engine

