/*
 * Keeps the node tree and drives the lifecycle of components from it. SetActive, SetParent and the
 * destruction of a node go through UpdateActiveInHierarchy, which compares the new state with the
 * cached one, calls the hooks of the node's components and then descends to the children. Destroy
 * ends callbacks and handles at once and queues the deletion; OnDestroy runs later, from the
 * destructor. Changes to the tree's shape also mark the layout dirty, because cached rectangles
 * depend on the parents.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRuntime.h"

namespace engine {

// Runs the protected lifecycle hooks of components, guarded.
class SceneRuntimeAccess {
public:
  static void Awake(Component* c) {
    // Set before the hook runs, so an activation change made inside Awake does not run Awake
    // again.
    c->awoken_ = true;
    Guarded("Awake", [&] { c->Awake(); });
  }
  static void Enable(Component* c) {
    c->live_ = true;
    Guarded("OnEnable", [&] { c->OnEnable(); });
  }
  static void Disable(Component* c) {
    c->live_ = false;
    Guarded("OnDisable", [&] { c->OnDisable(); });
  }
};

Node::Node(std::string name) : name_(std::move(name)), rect_(this) {}

Node::~Node() {
  SceneRuntime::Forget(this);
  // Components first, then the children; each OnDestroy once, for awoken components.
  for (auto& c : components_) {
    SceneRuntime::Unregister(c.get());
    if (c->awoken_) {
      c->awoken_ = false;
      Guarded("OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  components_.clear();
  // The children are still there while this node's OnDestroy hooks run; their own hooks follow
  // from here, so the order is parent before child.
  children_.clear();
  RectTransform::MarkDirty();
}

Node* Node::Create(std::string name, Node* parent) {
  SceneRuntime::EnsureHooked();
  std::unique_ptr<Node> node(new Node(std::move(name)));
  Node* raw = node.get();
  // A null or destroyed parent makes the node a root of the active scene.
  if (parent && !parent->destroyed_) {
    node->parent_ = parent;
    parent->children_.push_back(std::move(node));
    // Copied without callbacks, since a new node has no components yet.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    SceneManager::GetActiveScene().AddRoot(std::move(node));
  }
  RectTransform::MarkDirty();
  return raw;
}

void Node::MarkDestroyed() {
  destroyed_ = true;
  EndOwnership();
  for (auto& c : components_) {
    c->destroyed_ = true;
    c->EndLife();
  }
  for (auto& child : children_) child->MarkDestroyed();
}

void Node::Destroy(Node* node) {
  if (!node || node->destroyed_) return;
  // Disable first (callbacks still see a live node), then end every handle and task.
  bool wasActive = node->activeInHierarchy_;
  // Set first, so the update below comes out inactive whatever the parent's state, and a second
  // Destroy from an OnDisable hook returns at once. The descendants are marked only afterwards, in
  // MarkDestroyed.
  node->destroyed_ = true;
  if (wasActive) node->UpdateActiveInHierarchy(node->parent_ ? node->parent_->activeInHierarchy_ : true);
  node->MarkDestroyed();
  SceneRuntime::QueueDestroy(node);
  RectTransform::MarkDirty();
}

void Node::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  if (component->live_) SceneRuntimeAccess::Disable(component);
  component->destroyed_ = true;
  component->EndLife();
  SceneRuntime::QueueDestroy(component);
}

void Node::DestroyImmediate(Node* node) {
  if (!node) return;
  // A node that Destroy has already marked has had its OnDisable calls and goes straight to
  // deletion.
  if (!node->destroyed_) {
    bool wasActive = node->activeInHierarchy_;
    node->destroyed_ = true;
    if (wasActive) node->UpdateActiveInHierarchy(false);
    node->MarkDestroyed();
  }
  node->Detach();  // deleted here
}

void Node::DontDestroyOnLoad(Node* node) {
  if (!node || node->destroyed_) return;
  Node* top = node->root();
  Scene* from = top->scene_;
  Scene& kept = SceneManager::DontDestroyOnLoadScene();
  if (from == &kept) return;
  std::unique_ptr<Node> owned = from ? from->RemoveRoot(top) : nullptr;
  if (owned) kept.AddRoot(std::move(owned));
}

// Unlinks the node and returns the pointer that owns it, empty when it has neither parent nor
// scene. A caller that drops the result deletes the node and its subtree.
std::unique_ptr<Node> Node::Detach() {
  std::unique_ptr<Node> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == this; });
    if (it != siblings.end()) {
      // Move the pointer out before erasing, or the erase would delete the node.
      self = std::move(*it);
      siblings.erase(it);
    }
    parent_ = nullptr;
  } else if (scene_) {
    self = scene_->RemoveRoot(this);
  }
  RectTransform::MarkDirty();
  return self;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  RectTransform::MarkDirty();
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !destroyed_;
  // The children's state derives from this flag, so when it stays the same the whole subtree can
  // be skipped.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops over the sizes as they stand: callbacks may add components or children,
  // which then join in with the state they were made in.
  std::size_t count = components_.size();
  for (std::size_t i = 0; i < count && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (now) {
      if (c->destroyed_) continue;
      if (!c->awoken_) SceneRuntimeAccess::Awake(c);
      // Every condition is read again here because Awake may have disabled or destroyed the
      // component or deactivated the node.
      if (c->enabled_ && !c->live_ && activeInHierarchy_ && !c->destroyed_) SceneRuntimeAccess::Enable(c);
    } else if (c->live_) {
      SceneRuntimeAccess::Disable(c);
    }
  }
  std::size_t kids = children_.size();
  // Passes the member, not `now`, since a hook above may have switched the node back. The second
  // bound keeps the index valid when a callback moves a child away.
  for (std::size_t i = 0; i < kids && i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->node_ = this;
  components_.push_back(std::move(component));
  SceneRuntime::Register(c);
  // A component added to a destroyed node gets no callbacks, not even OnDestroy, because it is
  // never awoken.
  if (destroyed_) {
    c->destroyed_ = true;
    return;
  }
  if (activeInHierarchy_) {
    SceneRuntimeAccess::Awake(c);
    if (c->enabled_ && !c->destroyed_ && activeInHierarchy_) SceneRuntimeAccess::Enable(c);
  }
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  if (raw) Attach(std::move(component));
  return raw;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_ && (parent || scene_)) return;
  if (destroyed_) return;
  // Such a move would make the node own itself through its children, and loops that climb parent_
  // would never end.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("SetParent: " + Path() + " cannot become a child of its own descendant " + parent->Path());
    return;
  }
  // Read the world matrix and the scene before Detach, which clears the parent link both are found
  // through.
  Affine2D world = rect_.localToWorld();
  Scene* home = scene();
  std::unique_ptr<Node> self = Detach();
  if (!self) return;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
  } else {
    (home ? *home : SceneManager::GetActiveScene()).AddRoot(std::move(self));
  }
  RectTransform::MarkDirty();
  if (worldPositionStays) {
    Affine2D parentWorld = parent_ ? parent_->rect_.localToWorld() : Affine2D{};
    // Solves parentWorld * local = world, then splits local into scale, rotation and position.
    // With a=0, b=2, c=-3, d=0 the determinant is 6, so sx is 2, sy is 3 and the angle is 90
    // degrees. A mirrored matrix gives a negative sy. Shear cannot be expressed this way and is
    // lost.
    Affine2D local = parentWorld.Inverse() * world;
    float sx = std::sqrt(local.a * local.a + local.b * local.b);
    float sy = local.Determinant() / (sx == 0 ? 1 : sx);
    float degrees = std::atan2(local.b, local.a) * 180.0f / 3.14159265358979323846f;
    rect_.SetLocalRotation(degrees);
    rect_.SetLocalScale({sx, sy});
    rect_.SetLocalPosition({local.tx, local.ty});
  }
  // Comes last so that the hooks see the node in its new place.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

int Node::GetSiblingIndex() const {
  const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  int current = GetSiblingIndex();
  int last = static_cast<int>(list->size()) - 1;
  // Clamping lets callers pass any index; SetAsLastSibling relies on it with its huge value.
  index = std::clamp(index, 0, last);
  if (index == current) return;
  auto owned = std::move((*list)[current]);
  list->erase(list->begin() + current);
  // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
  list->insert(list->begin() + index, std::move(owned));
  RectTransform::MarkDirty();
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Node* Node::Find(std::string_view path) const {
  const Node* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& child : at->children_) {
      if (!child->destroyed_ && child->name_ == part) {
        next = child.get();
        break;
      }
    }
    at = next;
    // For "a/b" the first round looks up "a" and leaves "b". A trailing slash leaves an empty
    // path, so "a/" finds the same node as "a".
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this node and yields nullptr, not the node itself.
  return const_cast<Node*>(at == this ? nullptr : at);
}

// A node counts as a child of itself, since the climb starts at this node.
bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

std::string Node::Path() const {
  std::string path = name_;
  for (const Node* n = parent_; n; n = n->parent_) path = n->name_ + "/" + path;
  return path;
}

}  // namespace engine
