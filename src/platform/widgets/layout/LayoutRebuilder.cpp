/*
 * Collects the roots of changed layouts and rebuilds each once per layout pass. Marks and
 * registered watchers live in one shared state. RunLayoutPass lets watchers turn changed inputs
 * into marks, takes the marked roots through four sweeps (measure widths, set widths, measure
 * heights, set heights), then has the watchers capture the result. LayoutUtility settles which
 * element's size counts when a node has several.
 */
#include "platform/widgets/layout/LayoutRebuilder.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/widgets/ComponentCast.h"
#include "platform/widgets/WidgetRuntime.h"

namespace engine {
namespace {

struct Watch {
  Component* component;
  LayoutWatcher* watcher;
};

struct RebuildState {
  std::vector<Ref<Node>> dirty;
  std::vector<Watch> watchers;
};

// Allocated once and not deleted, so no destructor runs at exit and the lists stay usable while
// other statics are torn down.
RebuildState& state() {
  static auto* s = new RebuildState();
  return *s;
}

template <class T>
std::vector<T*> live(const Node* node) {
  std::vector<T*> out;
  for (const auto& c : node->components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  return out;
}

int depth(const Node* n) {
  int d = 0;
  for (; n; n = n->parent()) ++d;
  return d;
}

// A node with neither an element nor a group ends the descent, so elements below it are not
// measured from this root. Children go first because a group's size can depend on theirs.
void calculate(Node* node, bool horizontal) {
  if (node->IsDestroyed() || !node->activeInHierarchy()) return;
  auto elements = live<ILayoutElement>(node);
  if (elements.empty() && !LayoutUtility::HasLayoutGroup(node)) return;
  for (std::size_t i = 0; i < node->childCount(); ++i) calculate(node->GetChild(i), horizontal);
  for (ILayoutElement* e : elements) {
    if (horizontal) e->CalculateLayoutInputHorizontal();
    else e->CalculateLayoutInputVertical();
  }
}

void control(Node* node, bool horizontal) {
  if (node->IsDestroyed() || !node->activeInHierarchy()) return;
  auto controllers = live<ILayoutController>(node);
  if (controllers.empty()) return;
  auto run = [&](ILayoutController* c) {
    if (horizontal) c->SetLayoutHorizontal();
    else c->SetLayoutVertical();
  };
  // Self controllers may resize this node, so they run before the groups that place children
  // inside its rectangle.
  for (ILayoutController* c : controllers)
    if (dynamic_cast<ILayoutSelfController*>(c)) run(c);
  for (ILayoutController* c : controllers)
    if (!dynamic_cast<ILayoutSelfController*>(c)) run(c);
  for (std::size_t i = 0; i < node->childCount(); ++i) control(node->GetChild(i), horizontal);
}

// Widths are set before heights are measured, so a height may depend on the final width, as with
// wrapped text.
void rebuild(Node* root) {
  calculate(root, true);
  control(root, true);
  calculate(root, false);
  control(root, false);
}

// Runs after a rebuild so that sizes the rebuild itself set do not look like changed inputs in the
// next pass. It walks the live list, so a capture must not add or remove watchers.
void captureAll() {
  for (const Watch& w : state().watchers)
    if (w.component->isActiveAndEnabled()) w.watcher->CaptureLayoutInputs();
}

Node* layoutRoot(Node* node) {
  Node* root = node;
  while (root->parent() && LayoutUtility::HasLayoutGroup(root->parent())) root = root->parent();
  return root;
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(Node* node) {
  if (!node || node->IsDestroyed()) return;
  Node* root = layoutRoot(node);
  // With no group above and no controller on the node itself, a rebuild would set nothing.
  if (root == node && !LayoutUtility::HasLayoutController(node)) return;
  WidgetRuntime::EnsureHooked();
  auto& dirty = state().dirty;
  for (const auto& d : dirty)
    if (d == root) return;
  dirty.push_back(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(Node* root) {
  if (!root || root->IsDestroyed()) return;
  rebuild(root);
  captureAll();
}

void LayoutRebuilder::RunLayoutPass() {
  auto& s = state();
  // Works on a copy, since a check may add or remove watchers; the search below skips those
  // removed meanwhile before their pointers are used.
  auto watchers = s.watchers;
  for (const Watch& w : watchers) {
    bool stillThere = std::any_of(s.watchers.begin(), s.watchers.end(), [&](const Watch& x) { return x.component == w.component; });
    if (stillThere && w.component->isActiveAndEnabled() && w.watcher->LayoutInputsChanged())
      MarkLayoutForRebuild(w.component->node());
  }
  if (s.dirty.empty()) return;
  std::vector<Ref<Node>> roots;
  // Swapped out first, so marks made during the rebuilds collect in the emptied list and wait for
  // the next pass.
  roots.swap(s.dirty);
  std::erase_if(roots, [](const Ref<Node>& r) { return !r; });
  // Outer roots go first, since their rebuild can change the rectangle an inner root works with;
  // equal depths keep the order of marking.
  std::stable_sort(roots.begin(), roots.end(), [](const Ref<Node>& a, const Ref<Node>& b) { return depth(a.get()) < depth(b.get()); });
  for (const auto& r : roots)
    if (Node* n = r.get(); n && n->activeInHierarchy()) rebuild(n);
  captureAll();
}

void LayoutRebuilder::AddWatcher(Component* component, LayoutWatcher* watcher) {
  auto& list = state().watchers;
  for (const Watch& w : list)
    if (w.component == component) return;
  list.push_back({component, watcher});
}

void LayoutRebuilder::RemoveWatcher(Component* component) {
  std::erase_if(state().watchers, [&](const Watch& w) { return w.component == component; });
}

void LayoutRebuilder::Reset() { state().dirty.clear(); }

float LayoutUtility::GetLayoutProperty(const Node* node, const std::function<float(const ILayoutElement&)>& property,
                                       float fallback) {
  if (!node) return fallback;
  float best = fallback;
  // The lowest int lets the first opinion replace the fallback. Elements given as (priority,
  // value) of (0, 50), (1, -1) and (0, 80) yield 80, as the second has no opinion; had it reported
  // 30, the result would be 30.
  int bestPriority = std::numeric_limits<int>::min();
  for (ILayoutElement* e : live<ILayoutElement>(node)) {
    int priority = e->layoutPriority();
    if (priority < bestPriority) continue;
    float value = property(*e);
    if (value < 0) continue;
    if (priority > bestPriority) {
      best = value;
      bestPriority = priority;
    } else if (value > best) {
      best = value;
    }
  }
  return best;
}

float LayoutUtility::GetMinSize(const Node* node, int axis) {
  return axis == 0 ? GetLayoutProperty(node, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                   : GetLayoutProperty(node, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const Node* node, int axis) {
  float preferred = axis == 0 ? GetLayoutProperty(node, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                              : GetLayoutProperty(node, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
  // The minimum is a floor: minimum 100 and preferred 60 give 100.
  return std::max(GetMinSize(node, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const Node* node, int axis) {
  return axis == 0 ? GetLayoutProperty(node, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                   : GetLayoutProperty(node, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

bool LayoutUtility::IgnoresLayout(const Node* node) {
  if (!node || node->IsDestroyed() || !node->activeInHierarchy()) return true;
  for (ILayoutIgnorer* i : live<ILayoutIgnorer>(node))
    if (i->ignoreLayout()) return true;
  return false;
}

bool LayoutUtility::HasLayoutGroup(const Node* node) { return node && !live<ILayoutGroup>(node).empty(); }

bool LayoutUtility::HasLayoutController(const Node* node) { return node && !live<ILayoutController>(node).empty(); }

}  // namespace engine
