#pragma once
// LoadingTipContext: the small covering view (LoadingTipView) shown while a world's content
// versions are compared.

#include <memory>

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class LoadingTipContext : public BaseContext {
public:
  explicit LoadingTipContext(const UIType& uiType = UIType::LoadingTipView) : BaseContext(uiType) {}

  // Pushes a LoadingTipContext for LoadingTipView.
  static std::shared_ptr<LoadingTipContext> PushTip();
  // Pops LoadingTipView with resume.
  static void Pop();
};
