#pragma once
// CanvasGroup: settings for a whole subtree. Its alpha multiplies down onto every graphic
// below it (and onto nested groups); interactable false switches off the selectables below;
// blocksRaycasts false lets taps pass through everything below. A group with
// ignoreParentGroups does not inherit from the groups above it. Graphics under a group
// whose alpha comes to 0 are not hit either.
//
// Template settings: "alpha" (number 0..1, default 1), "interactable" (bool, true),
// "blocksRaycasts" (bool, true), "ignoreParentGroups" (bool, false).

#include "platform/scene/Component.h"

namespace engine {

class Node;

class CanvasGroup : public Component {
public:
  ~CanvasGroup() override;

  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool value) { ignoreParentGroups_ = value; }

  // What the groups on `node` and above make of it (each walk stops after a group that
  // ignores its parents).
  static bool AllowsInteraction(const Node* node);

  std::string TypeName() const override { return "CanvasGroup"; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
