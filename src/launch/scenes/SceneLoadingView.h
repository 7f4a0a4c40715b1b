#pragma once
// SceneLoadingView: the full-screen cover on the stack while a scene loads. It shows itself
// on enter and hides itself on exit, without animation.

#include <memory>
#include <string>

#include "ui/BaseView.h"

class SceneLoadingView : public BaseView {
public:
  void OnEnter(const std::shared_ptr<BaseContext>& context) override;
  void OnExit(const std::shared_ptr<BaseContext>& context) override;

  std::string TypeName() const override { return "SceneLoadingView"; }
};
