#pragma once
// The layout pass. Layout runs in the frame's layout phase for dirty layouts only: a node is
// marked by MarkLayoutForRebuild (widgets do it when their content or settings change), or
// by a layout group or fitter that finds its inputs changed (children added, removed,
// activated or resized by hand, its own rectangle resized). A mark goes to the topmost node
// of the chain of layout groups above it; rebuilding that root computes the sizes children
// first and sets the rectangles parents first, the horizontal axis before the vertical.
//
// LayoutUtility reads the sizes a node's layout elements report, the way groups and fitters
// do.

#include <functional>

#include "platform/widgets/layout/LayoutInterfaces.h"

namespace engine {

class Component;
class Node;

// A layout controller that checks its own inputs each layout pass.
class LayoutWatcher {
public:
  virtual ~LayoutWatcher() = default;
  // Whether the inputs differ from the last capture.
  virtual bool LayoutInputsChanged() const = 0;
  virtual void CaptureLayoutInputs() = 0;
};

class LayoutRebuilder {
public:
  static void MarkLayoutForRebuild(Node* node);
  // Rebuilds the layout of this subtree now.
  static void ForceRebuildLayoutImmediate(Node* root);
  // The layout phase: watchers whose inputs changed mark themselves; dirty roots rebuild.
  static void RunLayoutPass();

  static void AddWatcher(Component* component, LayoutWatcher* watcher);
  static void RemoveWatcher(Component* component);
  static void Reset();
};

class LayoutUtility {
public:
  static float GetMinSize(const Node* node, int axis);
  static float GetPreferredSize(const Node* node, int axis);
  static float GetFlexibleSize(const Node* node, int axis);
  // The value of the highest-priority enabled element with an opinion (>= 0); among equal
  // priorities the largest value; `fallback` when no element has one.
  static float GetLayoutProperty(const Node* node, const std::function<float(const ILayoutElement&)>& property,
                                 float fallback);
  // Whether the node is left out of its parent's layout group (inactive, or an element says so).
  static bool IgnoresLayout(const Node* node);
  // Whether the node has an enabled layout group / any enabled layout controller.
  static bool HasLayoutGroup(const Node* node);
  static bool HasLayoutController(const Node* node);
};

}  // namespace engine
