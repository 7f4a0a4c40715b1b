#pragma once
// The contexts of the battle screens. They form one family (BattleBaseContext) so that the
// back key can pop any battle screen with resume.
//
// The battle screens are not built yet and their views have no templates,
// so a pushed battle context is refused by the view stack (taken off again at once, the view
// below resumed).

#include "ui/BaseContext.h"
#include "ui/UIType.h"

class BattleBaseContext : public BaseContext {
public:
  using BaseContext::BaseContext;
};

class BattleMainContext : public BattleBaseContext {
public:
  explicit BattleMainContext(int openPage = 0) : BattleBaseContext(UIType::BattleMainView), page(openPage) {}
  int page;  // 0 = fight page, 1 = revenge page
};

class BattleGameContext : public BattleBaseContext {
public:
  BattleGameContext() : BattleBaseContext(UIType::BattleGameView) {}
};

class BattleHistoryContext : public BattleBaseContext {
public:
  BattleHistoryContext() : BattleBaseContext(UIType::BattleHistoryView) {}
};
