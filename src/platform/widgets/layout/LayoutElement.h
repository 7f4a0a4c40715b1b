#pragma once
// LayoutElement: sizes set by hand for the layout group above, overriding what the node's
// other elements (Image, Text, a nested group) report. A negative value leaves that size to
// the others. ignoreLayout takes the node out of its parent's layout altogether.
//
// Template settings: "ignoreLayout" (bool), "minWidth", "minHeight", "preferredWidth",
// "preferredHeight", "flexibleWidth", "flexibleHeight" (numbers, -1 = unset),
// "layoutPriority" (int, default 1).

#include "platform/scene/Component.h"
#include "platform/widgets/layout/LayoutInterfaces.h"

namespace engine {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
  bool ignoreLayout() const override { return ignoreLayout_; }
  void SetIgnoreLayout(bool v) { ignoreLayout_ = v; Changed(); }
  float minWidth() const override { return minWidth_; }
  void SetMinWidth(float v) { minWidth_ = v; Changed(); }
  float minHeight() const override { return minHeight_; }
  void SetMinHeight(float v) { minHeight_ = v; Changed(); }
  float preferredWidth() const override { return preferredWidth_; }
  void SetPreferredWidth(float v) { preferredWidth_ = v; Changed(); }
  float preferredHeight() const override { return preferredHeight_; }
  void SetPreferredHeight(float v) { preferredHeight_ = v; Changed(); }
  float flexibleWidth() const override { return flexibleWidth_; }
  void SetFlexibleWidth(float v) { flexibleWidth_ = v; Changed(); }
  float flexibleHeight() const override { return flexibleHeight_; }
  void SetFlexibleHeight(float v) { flexibleHeight_ = v; Changed(); }
  int layoutPriority() const override { return layoutPriority_; }
  void SetLayoutPriority(int v) { layoutPriority_ = v; Changed(); }

  std::string TypeName() const override { return "LayoutElement"; }

protected:
  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }

private:
  void Changed();

  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1, preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

}  // namespace engine
