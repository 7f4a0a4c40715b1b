#pragma once
// The context of the level-preparation cover (LoadingGameView) shown in the play scene while
// a level is being set up.

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class LoadingGameContext : public BaseContext {
public:
  explicit LoadingGameContext(const UIType& viewType = UIType::LoadingGameView) : BaseContext(viewType) {}

  // Pushes a LoadingGameContext for LoadingGameView.
  static void PushTip();
  // Pops LoadingGameView with resume.
  static void Pop();
};
