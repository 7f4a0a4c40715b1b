#pragma once
// Nodes: the objects of a scene. A node has a name, an active flag, an object layer, a tag,
// ordered children, a layout rectangle and components. The tree owns nodes (a scene owns
// its roots, a node its children and components); everything else holds a Ref.
//
// Destroy hides the node (and its components' callbacks stop) at once and deletes it at the
// end of the frame, so a handler may destroy anything, its own button included.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Owner.h"
#include "platform/scene/Component.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Ref.h"

namespace engine {

class Scene;

class Node : public Owner {
public:
  // A new node under `parent`, or a root of the active scene.
  static Node* Create(std::string name, Node* parent = nullptr);
  static void Destroy(Node* node);
  static void Destroy(Component* component);
  // Deletes now. Not for use from inside the node's own callbacks.
  static void DestroyImmediate(Node* node);
  // Moves a root node (or the root of the node's tree) into the scene kept across loads.
  static void DontDestroyOnLoad(Node* node);

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  Node* parent() const { return parent_; }
  void SetParent(Node* parent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  Node* GetChild(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A direct child by name, or a path of names separated by '/'; skips destroyed nodes.
  Node* Find(std::string_view path) const;
  bool IsChildOf(const Node* ancestor) const;
  Node* root();
  Scene* scene() const;

  RectTransform& rect() { return rect_; }
  const RectTransform& rect() const { return rect_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  // Adds a component made elsewhere (templates make them by registered name).
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth-first, this node first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This node, then each ancestor in turn.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Path of names from the root, "a/b/c"; for messages.
  std::string Path() const;

private:
  friend class Scene;
  friend class SceneRuntime;
  explicit Node(std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  std::unique_ptr<Node> Detach();
  void MarkDestroyed();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // for roots
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform rect_;
};

template <class T>
T* Component::GetComponent() const {
  return node_ ? node_->GetComponent<T>() : nullptr;
}

}  // namespace engine
