#pragma once
// The layout system's roles. A layout element reports the sizes it wants along each axis
// (a negative value means "no opinion" and lets another element on the node decide); a
// layout controller sets rectangles (a group sets its children's, a self controller such as
// ContentSizeFitter its own). A component takes a role by deriving from the interface.

namespace engine {

class ILayoutElement {
public:
  virtual ~ILayoutElement() = default;
  // Called children first before the sizes are read, horizontal then vertical.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  // Among the elements of one node, the highest priority with an opinion wins.
  virtual int layoutPriority() const { return 0; }
};

class ILayoutController {
public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// Controls the children of its node.
class ILayoutGroup : public ILayoutController {};
// Controls its own node's rectangle; runs before the groups of the same node.
class ILayoutSelfController : public ILayoutController {};

// A node whose element says so is left out of its parent group's layout.
class ILayoutIgnorer {
public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
