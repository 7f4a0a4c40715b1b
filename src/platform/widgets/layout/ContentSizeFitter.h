#pragma once
// ContentSizeFitter: sizes its own node to what the node's layout elements want along each
// axis: the minimum or the preferred size (a layout group's content, a text's measured
// size), keeping the anchors. It runs in the layout pass before the node's own group.
//
// Template settings: "horizontalFit", "verticalFit" ("Unconstrained" | "MinSize" |
// "PreferredSize").

#include <vector>

#include "platform/scene/Component.h"
#include "platform/widgets/layout/LayoutInterfaces.h"
#include "platform/widgets/layout/LayoutRebuilder.h"

namespace engine {

class ContentSizeFitter : public Component, public ILayoutSelfController, public LayoutWatcher {
public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  ContentSizeFitter();
  ~ContentSizeFitter() override;

  FitMode horizontalFit() const { return fit_[0]; }
  void SetHorizontalFit(FitMode mode);
  FitMode verticalFit() const { return fit_[1]; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { HandleSelfFitting(0); }
  void SetLayoutVertical() override { HandleSelfFitting(1); }

  bool LayoutInputsChanged() const override;
  void CaptureLayoutInputs() override;

  std::string TypeName() const override { return "ContentSizeFitter"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  void HandleSelfFitting(int axis);
  std::vector<double> InputSignature() const;
  void SetDirty();

  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
  std::vector<double> captured_;
};

}  // namespace engine
