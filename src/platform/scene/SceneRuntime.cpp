/*
 * Runs component callbacks each frame and deletes what was queued for destruction. Components
 * register into one list in creation order; a removed one leaves a null hole instead of shifting
 * the rest, so indices keep their meaning while callbacks run. RunDestroy drains the two queues
 * and closes the holes when there are many. EnsureHooked must have run for the frame loop to reach
 * these passes.
 */
#include "platform/scene/SceneRuntime.h"

#include <algorithm>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Guard.h"
#include "platform/core/Host.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"

namespace engine {
namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

struct RuntimeState {
  std::vector<Component*> components;  // creation order; nullptr where one was deleted
  std::size_t holes = 0;
  std::vector<Node*> doomedNodes;
  std::vector<Component*> doomedComponents;
  bool hooked = false;
};

RuntimeState& state() {
  static RuntimeState s;
  return s;
}

struct ResetHook {
  ResetHook() { OnHostReset([] { SceneRuntime::Reset(); }); }
} resetHook;

}  // namespace

class SceneRuntimeCalls {
public:
  static void Start(Component* c) {
    // Set before the call, so the component counts as started whatever Start does.
    c->started_ = true;
    Guarded("Start", [&] { c->Start(); });
  }
  static void Update(Component* c) {
    Guarded("Update", [&] { c->Update(); });
  }
  static void LateUpdate(Component* c) {
    Guarded("LateUpdate", [&] { c->LateUpdate(); });
  }
};

void SceneRuntime::Register(Component* component) {
  auto& s = state();
  component->updateSlot_ = s.components.size();
  s.components.push_back(component);
}

void SceneRuntime::Unregister(Component* component) {
  auto& s = state();
  std::size_t slot = component->updateSlot_;
  // The slot must still hold this component, so a second call adds no hole.
  if (slot != kNoSlot && slot < s.components.size() && s.components[slot] == component) {
    s.components[slot] = nullptr;
    ++s.holes;
  }
  component->updateSlot_ = kNoSlot;
  std::erase(s.doomedComponents, component);
}

void SceneRuntime::QueueDestroy(Node* node) { state().doomedNodes.push_back(node); }
void SceneRuntime::QueueDestroy(Component* component) { state().doomedComponents.push_back(component); }

void SceneRuntime::RunUpdate() {
  auto& s = state();
  std::size_t count = s.components.size();  // components added now start next frame
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = s.components[i];
    if (!c || !c->live_ || c->destroyed_) continue;
    if (!c->started_) {
      SceneRuntimeCalls::Start(c);
      // Start may have removed or disabled the component. The slot is tested first because `c`
      // must not be read once its slot is empty.
      if (!s.components[i] || !c->live_ || c->destroyed_) continue;
    }
    SceneRuntimeCalls::Update(c);
  }
}

void SceneRuntime::RunLateUpdate() {
  auto& s = state();
  std::size_t count = s.components.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = s.components[i];
    // A component added during this frame's Update has not started, so it gets no LateUpdate
    // before its first Start.
    if (c && c->live_ && !c->destroyed_ && c->started_) SceneRuntimeCalls::LateUpdate(c);
  }
}

void SceneRuntime::RunDestroy() {
  auto& s = state();
  // One at a time from the live lists: deleting a node takes its subtree and its components
  // out of both lists (see Forget), and OnDestroy may queue more.
  while (!s.doomedComponents.empty() || !s.doomedNodes.empty()) {
    if (!s.doomedComponents.empty()) {
      Component* c = s.doomedComponents.back();
      s.doomedComponents.pop_back();
      Node* n = c->node_;
      auto& list = n->components_;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it == list.end()) continue;
      // Off the node's list first, but owned here so it lives through OnDestroy and is deleted at
      // the end of the pass. One that never woke gets no OnDestroy.
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
      Unregister(c);
      if (c->awoken_) {
        c->awoken_ = false;
        Guarded("OnDestroy", [&] { c->OnDestroy(); });
      }
      continue;
    }
    Node* n = s.doomedNodes.back();
    s.doomedNodes.pop_back();
    // Climbs to the highest destroyed ancestor: with A, its child B and B's child C all destroyed,
    // popping C detaches A, and one deletion covers the three.
    Node* top = n;
    while (top->parent_ && top->parent_->destroyed_) top = top->parent_;
    top->Detach();  // deletes it and everything below
  }
  // Closes the holes only when there are more than 256 and they fill over half the list: 301 holes
  // in 600 slots are closed, 300 are not. Slots are renumbered because Unregister looks components
  // up by them.
  if (s.holes > 256 && s.holes * 2 > s.components.size()) {
    std::erase(s.components, nullptr);
    for (std::size_t i = 0; i < s.components.size(); ++i) s.components[i]->updateSlot_ = i;
    s.holes = 0;
  }
}

void SceneRuntime::Forget(Node* node) { std::erase(state().doomedNodes, node); }

std::size_t SceneRuntime::ComponentCount() { return state().components.size() - state().holes; }

void SceneRuntime::EnsureHooked() {
  auto& s = state();
  if (s.hooked) return;
  // Stops the handlers from being added twice; Reset clears it, so the next call adds them again.
  s.hooked = true;
  FrameLoop::AddHandler(FramePhase::Update, "components", [] { RunUpdate(); });
  FrameLoop::AddHandler(FramePhase::LateUpdate, "late components", [] { RunLateUpdate(); });
  FrameLoop::AddHandler(FramePhase::SceneSwitch, "scene switch", [] { SceneManager::RunSceneSwitch(); });
  FrameLoop::AddHandler(FramePhase::Destroy, "destroy", [] { RunDestroy(); });
}

void SceneRuntime::Reset() {
  // Comes first because nodes being deleted take themselves out of the lists cleared below.
  SceneManager::Reset();  // deletes every scene and node
  auto& s = state();
  s.components.clear();
  s.holes = 0;
  s.doomedNodes.clear();
  s.doomedComponents.clear();
  s.hooked = false;
}

}  // namespace engine
